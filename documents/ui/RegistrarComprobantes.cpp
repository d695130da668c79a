#include "RegistrarComprobantes.h"

#include "BasesYTablas.h"
#include "Acciones.h"
#include "ComprobantesABM.h"
#include "ComprobantesUi.h"
#include "DtMod.h"
#include "FrmConsultaSQL.h"
#include "SucursalesABM.h"
#include "RegistrarComprobantesABMLIva.h"
#include "FrmPrincipal.h"
#include "MovimientosArticulo.h"
#include "PreciosArticulos.h"
#include "RegistrarComprobantesEstado.h"
#include "RegistrarInformesComprobantes.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

void RegistrarComprobantes()
{
    RegistrarTiposComprobantes();
    RegistrarComprobantesUi();
    RegistrarComprobantesABMLIva();
    RegistrarComprobantesEstado();
    RegistrarInformesComprobantes();
    GanchosPreciosArticulos::facturasCompra = [] { return SCFacturasCompra; };
    GanchosMovimientosArticulo::ingresanStock = [] { return SCIngresanStock; };
    GanchosMovimientosArticulo::egresanStock = [] { return SCEgresanStock; };
    GanchosMovimientosArticulo::abrirComprobante = [](qint64 id) { AbrirComprobantesABM(int(id)); };
    GanchosBasesYTablas::tiposCompra = [] { return SCCompras; };
    GanchosRegistroEntidad::listaTiposComprobantes
        = [](std::array<quint8, 255>& lista) { return GetListaTiposComprobantes(lista); };
    GanchosRegistroEntidad::tiposImprimibles = [] { return SCImprimibles; };
    RegistroPantallas::Registrar(QStringLiteral("AbrirConsultaSQL"), [](const QVariant&) {
        AbrirConsultaSQL();
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirSucursalesABM"), [](const QVariant&) {
        int idSucursal = GetIdSucursalActiva();
        return AbrirSucursalesABM(idSucursal, GetIdEntidadActiva()) == mrOk;
    });
    GanchosPrincipal::GetNombreTipoComp = [](int tipo) { return GetNombreTipoComp(tipo); };
}
