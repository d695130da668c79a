/*
 * Fills the hook slots through which other subsystems reach logistics, and registers four screens
 * under the names they are opened by. The shipment and inventory routines go into the slots, while
 * the screen entries are lambdas that ignore their argument and report success as a bool.
 */
#include "RegistrarLogistica.h"

#include "Acciones.h"
#include "ComprobantesABM.h"
#include "ComprobantesFEPendientes.h"
#include "DtModComprobantesAnulacion.h"
#include "Expedicion.h"
#include "ExpedicionEstado.h"
#include "ExpedicionPpal.h"
#include "GanchosFacturacion.h"
#include "HojaDeRuta.h"
#include "InventariosABM.h"
#include "RepartosPpal.h"
#include "qmkMensajes.h"

void RegistrarLogistica()
{
    GanchosAnulacion::BajaExpedicionComprobante = BajaExpedicionComprobante;
    // The save routine and the pending-authorisations browser decide by the user's action; the
    // record is made in their transaction when one is open.
    GanchosFacturacion::insertarExpedicionComprobante = [](const TRComprobante& c) { InsertarExpedicionComprobante(c); };
    GanchosFE::insertarExpedicionComprobante = [](const TRComprobante& c) { InsertarExpedicionComprobante(c); };
    GanchosComprobantesABM::expedicion = AbrirExpedicionComprobante;
    GanchosComprobantesABM::imprimirInventario = ImprimirInventario;

    RegistroPantallas::Registrar(QStringLiteral("AbrirExpedicionPpal"), [](const QVariant&) {
        // The tables are checked at the moment of opening, not at registration, so a database
        // without them gets a message and false instead of a failing screen.
        if (!ExisteExpedicion()) {
            MsjInfo(QStringLiteral("La base de datos no tiene las tablas de Expedición."));
            return false;
        }
        AbrirExpedicionPpal();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirRepartosPpal"), [](const QVariant&) {
        AbrirRepartosPpal();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirHojaDeRuta"), [](const QVariant&) {
        AbrirHojaDeRuta();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirInventariosABM"), [](const QVariant&) {
        // Unlike its neighbours, this entry reports the dialog's own result: true only for mrOk.
        return AbrirInventariosABM() == mrOk;
    });
}
