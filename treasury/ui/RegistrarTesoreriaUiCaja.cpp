#include "RegistrarTesoreriaUiCaja.h"

#include "Acciones.h"
#include "CajaCierreExterno.h"
#include "CajaInicio.h"
#include "CajaMovimientoCajas.h"
#include "CajaMuestra.h"
#include "CajaRetiroMoneda.h"
#include "CajaRptCierre.h"
#include "DatosCajaOpciones.h"
#include "DtModComprobantes.h"
#include "GanchosOperaciones.h"
#include "Registros.h"
#include "qmkMensajes.h"

void RegistrarTesoreriaUiCaja()
{
    // "&Estado de Caja" (mode 0) and "C&ierre" (mode 1).
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaMuestra"), [](const QVariant& modo) {
        AbrirCajaMuestra(modo.toInt() == 1);
        return false;
    });
    // The open movements; a recorded closing comes through the window's pick of the closing.
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaRptCierre"), [](const QVariant&) {
        AbrirCajaRptCierre(TRComprobante {});
        return false;
    });
    GanchosOperaciones::AbrirCajaRptCierre = [](int idComprobante) {
        TRComprobante c;
        if (idComprobante != 0 && LeerComprobante(idComprobante, c))
            AbrirCajaRptCierre(c);
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaRetiroMoneda"), [](const QVariant& modo) {
        const int m = modo.toInt();
        return AbrirCajaRetiroMoneda(m >= CajaOperAporte && m <= CajaOperAporteChqEnCartera ? TOperCaja(m) : CajaOperAporte);
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaInicio"), [](const QVariant&) { return AbrirCajaInicio(); });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirCajaMovimientoCajas"), [](const QVariant&) { return AbrirCajaMovimientoCajas(); });
    RegistroPantallas::Registrar(QStringLiteral("RegistrarCierreZExterno"), [](const QVariant&) {
        RegistrarCierreZExterno();
        return false;
    });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirDatosCajaOpciones"), [](const QVariant&) { return AbrirDatosCajaOpciones() == mrOk; });
}
