#include "RegistrarComprobantes.h"

#include "ArticulosABM.h"
#include "ArticulosLotesSeriesABM.h"
#include "VehiculosMuestra.h"
#include "ArticulosMuestra.h"
#include "BasesYTablas.h"
#include "DlgComprobanteDetalle.h"
#include "NotasCreditosPorDiferencia.h"
#include "qmkPermisos.h"
#include "Acciones.h"
#include "ComprobantesABM.h"
#include "ComprobantesUi.h"
#include "DtMod.h"
#include "FrmConsultaSQL.h"
#include "SucursalesABM.h"
#include "RegistrarComprobantesABMLIva.h"
#include "FrmPrincipal.h"
#include "ListaDePreciosFormatos.h"
#include "MovimientosArticulo.h"
#include "MovimientosEmpresa.h"
#include "PreciosArticulos.h"
#include "RegistrarComprobantesEstado.h"
#include "RegistrarEnvioMail.h"
#include "RegistrarInformesComprobantes.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ArticulosArchivo.h"
#include "DlgTasaIVA.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkScanner.h"

void RegistrarComprobantes()
{
    RegistrarTiposComprobantes();
    RegistrarComprobantesUi();
    RegistrarComprobantesABMLIva();
    RegistrarComprobantesEstado();
    RegistrarInformesComprobantes();
    RegistrarEnvioMail();
    GanchosPreciosArticulos::facturasCompra = [] { return SCFacturasCompra; };
    // The single VAT rate of an articles import.
    GanchosArticulosArchivo::elegirTasaIva = [](quint8& tasa) { return AbrirDlgTasaIVA(QString(), tasa); };
    GanchosMovimientosArticulo::ingresanStock = [] { return SCIngresanStock; };
    GanchosMovimientosArticulo::egresanStock = [] { return SCEgresanStock; };
    GanchosMovimientosArticulo::abrirComprobante = [](qint64 id) { AbrirComprobantesABM(int(id)); };
    GanchosLotesSeries::abrirComprobante = [](qint64 id) { AbrirComprobantesABM(int(id)); };
    GanchosVehiculos::abrirComprobante = [](qint64 id) { AbrirComprobantesABM(int(id)); };
    GanchosMovimientosEmpresa::tiposVisibles = [] {
        SetOfTipoComprobante tipos = SCPedidosPresupuestos;
        tipos += SCRemitos;
        tipos += SCCompras;
        tipos += SCVentas;
        return tipos;
    };
    GanchosMovimientosEmpresa::abrirComprobante = [](qint64 id) { AbrirComprobantesABM(int(id)); };
    GanchosComprobantesABM::escanear = [](const QString& titulo, QByteArray& jpeg) {
        QImage imagen;
        if (AbrirQmkScanner(titulo, imagen) != mrOk || imagen.isNull())
            return false;
        jpeg = BitmapAJPEGStream(imagen);
        return true;
    };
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
    // The article browser in the line dialog and the credit notes by difference.
    GanchosDlgComprobanteDetalle::elegirArticulo = [](QString& codigo) {
        TRArticulo a;
        LimpiaRArticulo(a);
        if (AbrirArticulosMuestra(ArtOrdXDescripcion, 2, GetListaRubrosPermitidos(), TSOBTiposArticulos {}, true, true,
                false, a)
                != mrOk
            || a.IdArticulo == 0)
            return false;
        codigo = a.Codigo;
        return true;
    };
    GanchosComprobantesABM::abrirArticulo = [](int idArticulo) { AbrirArticulosABM(idArticulo); };
    // Price labels of the document's articles, one per unit of each line.
    GanchosComprobantesABM::imprimirEtiquetas = [](int idComprobante) {
        int idLista = 0;
        AbrirListaDePreciosFormatos(false, ArtOrdXCodigo, 2, idComprobante, idLista);
    };
    GanchosNotasCreditosPorDiferencia::elegirArticulo = [](TRArticulo& articulo) {
        return AbrirArticulosMuestra(
            ArtOrdXDescripcion, 2, QString(), TSOBTiposArticulos {}, true, true, false, articulo);
    };
    GanchosPrincipal::GetNombreTipoComp = [](int tipo) { return GetNombreTipoComp(tipo); };
}
