#include "InteraccionDialogos.h"

#include "ArticulosActPrecios.h"
#include "ComprobanteDetalle.h"
#include "ComprobantesABM.h"
#include "ComprobantesMuestra.h"
#include "ComprobantesTiposEstados.h"
#include "DlgComprobanteDetalle.h"
#include "CtaCteRiesgoFinanciero.h"
#include "DtModArticulos.h"
#include "DtModComprobantes.h"
#include "FactDlgExportacion.h"

#include "ArticuloMensajes.h"
#include "ArticulosABM.h"
#include "ArticulosCodigo.h"
#include "ArticulosImagenes.h"
#include "ArticulosMuestraMovDeArticulo.h"
#include "FactDlgLotesPartidas.h"
#include "GanchosFacturacion.h"
#include "StockArticulos.h"
#include "ArticulosMuestra.h"
#include "ArticulosCompras3Fechas.h"
#include "ArticulosProveedores.h"
#include "DepositosABM.h"
#include "DlgFecha.h"
#include "DlgNroCompLegal.h"
#include "FactDlgPreciosCompras.h"
#include "FactDlgVerificadorCompras.h"
#include "EmpresasMuestra.h"
#include "PuntosDeVentasMuestra.h"
#include "Registros.h"
#include "DtMod.h"
#include "qmkMensajes.h"
#include "FloatDlg.h"
#include "Linea.h"
#include "TiposDePrecios.h"

#include "CondicionesPagosABM.h"
#include "DtModComprobantesEstado.h"
#include "MemoDlg.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

bool TInteraccionDialogos::pedirNumero(const QString& titulo, int decimales, double& valor)
{
    return AbrirFloatDlg(titulo, false, decimales, valor) == QDialog::Accepted;
}

bool TInteraccionDialogos::pedirTexto(const QString& titulo, int largo, QString& texto)
{
    return AbrirLineaConLargo(titulo, texto, largo, false) == QDialog::Accepted;
}

bool TInteraccionDialogos::elegirArticulo(quint8 modo, quint8 tipoPrecio, const QString& rubros,
    const Conjunto256& tipos, bool esParaVenta, bool esParaCompra, int& idArticulo)
{
    TRArticulo art;
    if (AbrirArticulosMuestra(TArticulosOrdenadosX(modo), tipoPrecio, rubros, tipos, esParaVenta, esParaCompra, false,
            art)
            != QDialog::Accepted
        || art.IdArticulo == 0)
        return false;
    idArticulo = art.IdArticulo;
    return true;
}

void TInteraccionDialogos::mostrarNotasArticulo(int idArticulo)
{
    AbrirArticuloMensajes(idArticulo);
}

bool TInteraccionDialogos::elegirCodigoProveedor(int idArticulo, QString& codigo)
{
    return AbrirArticulosCodigoProveedorMuestra(idArticulo, codigo) == QDialog::Accepted;
}

bool TInteraccionDialogos::elegirTipoPrecio(quint8& tipoPrecio)
{
    return AbrirTiposDePrecios(tipoPrecio) == QDialog::Accepted;
}

bool TInteraccionDialogos::elegirPtoVta(int& idPtoVta)
{
    quint16 id = 0;
    if (AbrirPuntosDeVentasMuestra({}, id, GetIdEntidadActiva()) != mrOk || id == 0)
        return false;
    idPtoVta = id;
    return true;
}

bool TInteraccionDialogos::elegirEmpresa(const QString& titulo, QChar clase, int& idEmpresa)
{
    TREmpresa e;
    if (AbrirEmpresasMuestra(titulo, EmpOrdXNombre, false, e, SetOfClasesEmpresas { quint8(clase.unicode()) }) != mrOk
        || e.IdEmpresa == 0)
        return false;
    idEmpresa = e.IdEmpresa;
    return true;
}

bool TInteraccionDialogos::pedirNroComprobante(const QString& titulo, QString& nroPtoVta, QString& numero)
{
    return AbrirDlgNroCompLegal(titulo, true, nroPtoVta, numero);
}

bool TInteraccionDialogos::pedirFecha(const QString& titulo, QDate& fecha)
{
    return AbrirDlgFecha(titulo, fecha) == mrOk;
}

bool TInteraccionDialogos::pedirFechasCompra(QDate& fecha, QDate& fechaLibroIVA, QDate& vence)
{
    return AbrirArticulosCompras3Fechas(fecha, fechaLibroIVA, vence) == mrOk;
}

bool TInteraccionDialogos::preguntar(const QString& texto)
{
    return ConfirmaSiNo(texto);
}

bool TInteraccionDialogos::elegirDeposito(const QString& titulo, int& idDeposito)
{
    return AbrirDepositosABM(titulo, false, idDeposito) == mrOk;
}

// ---- Lines of the document ----

bool TInteraccionDialogos::pedirCodigoCantidad(const QString& titulo, QString& codigo, double& cantidad)
{
    return AbrirArticulosCodigoCant(titulo, codigo, cantidad) == mrOk;
}

bool TInteraccionDialogos::elegirReemplazo(int idArticulo, int& idReemplazo)
{
    return GanchosFacturacion::elegirReemplazoArticulo
        && GanchosFacturacion::elegirReemplazoArticulo(idArticulo, idReemplazo);
}

bool TInteraccionDialogos::elegirVehiculos(int idArticulo, bool compra, const Conjunto256& estados, QString& ids)
{
    return GanchosFacturacion::elegirVehiculos && GanchosFacturacion::elegirVehiculos(idArticulo, compra, estados, ids);
}

bool TInteraccionDialogos::elegirDespacho(int idArticulo, int& idDespacho)
{
    return GanchosFacturacion::elegirDespacho && GanchosFacturacion::elegirDespacho(idArticulo, idDespacho);
}

bool TInteraccionDialogos::elegirLotesSeries(int idArticulo, int unidades, const Conjunto256& estados,
    bool permiteAlta, QString& idsLotes, QString& idsSeries)
{
    return GanchosFacturacion::elegirLotesSeries
        && GanchosFacturacion::elegirLotesSeries(idArticulo, unidades, estados, permiteAlta, idsLotes, idsSeries);
}

bool TInteraccionDialogos::pedirLotePartida(
    const QString& titulo, QString& lote, QDate& fVtoLote, QString& partida, QDate& fVtoPartida)
{
    return AbrirFactDlgLotesPartidas(titulo, lote, fVtoLote, partida, fVtoPartida);
}

void TInteraccionDialogos::abrirArticulo(int idArticulo)
{
    AbrirArticulosABM(idArticulo);
}

void TInteraccionDialogos::movimientosArticulo(int idArticulo, quint8 tipoComprobante, int idEmpresa)
{
    AbrirArticulosMuestraMovDeArticuloEmpresa(tipoComprobante, idArticulo, idEmpresa);
}

void TInteraccionDialogos::imagenesArticulo(int idArticulo)
{
    AbrirArticulosImagenesMuestra(idArticulo);
}

void TInteraccionDialogos::stockArticulo(int idArticulo)
{
    MostrarStockPorDeposito(idArticulo);
}

void TInteraccionDialogos::movimientosArticulosEmpresa(int idEmpresa)
{
    if (GanchosFacturacion::movimientosArticulosEmpresa)
        GanchosFacturacion::movimientosArticulosEmpresa(idEmpresa);
}

// Purchase totals and price updates

bool TInteraccionDialogos::verificarTotalesCompra(qint64 idCompTmp)
{
    return AbrirFactDlgVerificadorCompras(idCompTmp);
}

bool TInteraccionDialogos::elegirActualizarPrecios(bool& compra, bool& ponderando, bool& ventas)
{
    return AbrirFactDlgPreciosCompras(compra, ponderando, ventas) == mrOk;
}

// ---- Saving a document ----

bool TInteraccionDialogos::elegirModoPago(const QList<quint8>& permitidos, quint8& modo)
{
    const quint8 elegido = GanchosFacturacion::abrirModoPago ? GanchosFacturacion::abrirModoPago(permitidos) : 0;
    if (elegido == 0)
        return false;
    modo = elegido;
    return true;
}

bool TInteraccionDialogos::elegirCondicionPago(const Conjunto256& clases, int& idCondicion, quint8& clase)
{
    return AbrirCondicionesPagosABMSel(clases, idCondicion, clase) == mrOk;
}

bool TInteraccionDialogos::pedirNota(const QString& titulo, QString& nota)
{
    return AbrirMemoDlg(titulo, false, nota) == mrOk;
}

void TInteraccionDialogos::mostrarRiesgoFinanciero(const TRRiesgoFinanciero& r)
{
    AbrirCtaCteRiesgoFinanciero(r);
}

bool TInteraccionDialogos::elegirComprobante(
    const QString& titulo, const Conjunto256& tipos, const Conjunto256& estados, int idEmpresa, int& idComprobante)
{
    TRComprobante c;
    if (AbrirComprobantesMuestra(titulo, true, true, c, estados, tipos, idEmpresa) != mrOk || c.IdComprobante == 0)
        return false;
    idComprobante = c.IdComprobante;
    return true;
}

namespace {
QList<int> idsDeTexto(const QString& texto)
{
    QList<int> ids;
    QString t = texto;
    t.remove(u'(').remove(u')');
    for (const QString& p : t.split(u',', Qt::SkipEmptyParts))
        if (const int id = p.trimmed().toInt(); id > 0)
            ids << id;
    return ids;
}
} // namespace

bool TInteraccionDialogos::elegirLoteComprobantes(
    const QString& titulo, const Conjunto256& tipos, const Conjunto256& estados, QList<int>& ids)
{
    QString lista;
    if (SeleccionaComprobantesLote(titulo, false, tipos, lista, estados) != mrOk)
        return false;
    ids = idsDeTexto(lista);
    return true;
}

bool TInteraccionDialogos::elegirComprobantesXIds(const QString& titulo, QList<int>& ids)
{
    QStringList l;
    for (const int id : ids)
        l << QString::number(id);
    QString lista = l.join(u',');
    if (SeleccionaComprobantesXIds(titulo, lista) != mrOk)
        return false;
    ids = idsDeTexto(lista);
    return true;
}

bool TInteraccionDialogos::elegirTiposEstados(Conjunto256& tipos, Conjunto256& estados)
{
    return AbrirComprobantesTiposEstados(tipos, estados, true, false, false) == mrOk && !tipos.estaVacio();
}

bool TInteraccionDialogos::elegirItem(const QString& titulo, TRCompDetalle& item)
{
    return AbrirDlgComprobanteDetalle(titulo, 1, item);
}

bool TInteraccionDialogos::elegirRenglones(int idComprobante, bool soloPendientes, QString& ids)
{
    TRComprobante c;
    if (!LeerComprobante(idComprobante, c))
        return false;
    return SeleccionaRenglonesComprobante(c, soloPendientes, ids, TSOBTiposArticulos {}) == mrOk;
}

bool TInteraccionDialogos::elegirChequeRechazado(bool venta, int idEmpresa, const QList<int>& excluidos, TRCheque& cheque)
{
    return GanchosFacturacion::elegirChequeRechazado
        && GanchosFacturacion::elegirChequeRechazado(venta, idEmpresa, excluidos, cheque);
}

bool TInteraccionDialogos::abrirCobroMixto(double importe, double& recargo)
{
    return GanchosFacturacion::abrirCobroMixto && GanchosFacturacion::abrirCobroMixto(importe, recargo);
}

bool TInteraccionDialogos::abrirDatosExportacion()
{
    return AbrirFactDlgExportacion();
}

void TInteraccionDialogos::actualizarPreciosArticulo(int idArticulo, double costo)
{
    TRArticulo art;
    if (LeerArticulo(LeerArtXId, idArticulo, art))
        AbrirArticulosActPrecios(art, false, costo);
}

void TInteraccionDialogos::mostrarComprobante(int idComprobante)
{
    AbrirComprobantesABM(idComprobante);
}
