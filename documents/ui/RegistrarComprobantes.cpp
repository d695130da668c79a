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
#include "MovimientoDepositos.h"
#include "Produccion.h"
#include "ComprobantesMuestra.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesDetalle.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesNumeracion.h"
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
    GanchosMovimientoDepositos::leerComprobante = [](int id, TRComprobante& c) { return LeerComprobante(id, c); };
    GanchosMovimientoDepositos::proxNroComprobante
        = [](quint8 tipo, TRComprobante& c) { return GetProxNroComprobante(TREmpresa {}, tipo, c); };
    GanchosMovimientoDepositos::insertaComprobante = [](TRComprobante& c) { return InsertaComprobante(c); };
    GanchosMovimientoDepositos::vinculaComprobantes
        = [](int id, int idAfectado) { return InsertaComprobanteAfectadoSaldo(id, 0, idAfectado, 0, 0, 0, 20); };
    GanchosMovimientoDepositos::eliminaComprobante
        = [](int id) { return AnulaOEliminaComprobante(id, true, false, 22); };
    // Production orders: their document of type 43 and its lines, customer orders and the viewer.
    GanchosProduccion::proxNroComprobante
        = [](quint8 tipo, TRComprobante& c) { return GetProxNroComprobante(TREmpresa {}, tipo, c); };
    GanchosProduccion::insertaComprobante = [](TRComprobante& c) { return InsertaComprobante(c); };
    GanchosProduccion::insertaRenglones = [](const TRComprobante& cabecera, TARCompDetalle& lineas) {
        return InsertaVentasDeComprobante(cabecera, lineas);
    };
    GanchosProduccion::leerComprobante = [](int id, TRComprobante& c) { return LeerComprobante(id, c); };
    GanchosProduccion::nombreAbrevYNro = [](int id) { return GetNombreAbrevYNroComprobante(id); };
    GanchosProduccion::nroLegal = [](int id) { return GetNroComprobanteFormateado(id); };
    GanchosProduccion::elegirRenglon = [](const QString& titulo, TRCompDetalle& linea) {
        return AbrirDlgComprobanteDetalle(titulo, 2, linea);
    };
    GanchosProduccion::elegirPedido = [](const QString& titulo, int& id) {
        TRComprobante c;
        c.IdComprobante = id;
        if (AbrirComprobantesMuestra(titulo, false, false, c, SetOfEstadoComprobante { 8 }, SetOfTipoComprobante { 6 }, 0)
            != mrOk)
            return false;
        id = c.IdComprobante;
        return id != 0;
    };
    GanchosProduccion::verComprobante = [](int id) { AbrirComprobantesABM(id); };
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
