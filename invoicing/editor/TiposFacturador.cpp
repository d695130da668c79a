#include "TiposFacturador.h"

#include <array>

namespace {

// Type by letter class (0 none, A, B, C, E, M) for each family of kinds.
using TFilaLetras = std::array<quint8, 6>;
constexpr TFilaLetras kFacturas { 1, 12, 13, 14, 44, 123 };
// A credit note without letter is still a credit note: there is no generic one.
constexpr TFilaLetras kNotasCredito { 18, 18, 19, 20, 46, 125 };
constexpr TFilaLetras kNotasDebito { 7, 15, 16, 17, 45, 124 };
constexpr TFilaLetras kCompras { 3, 26, 27, 28, 47, 0 };
constexpr TFilaLetras kNCreCompras { 38, 34, 35, 36, 50, 0 };
constexpr TFilaLetras kNDebCompras { 37, 31, 32, 33, 49, 0 };

// Foreign supplier.
constexpr int kCondIVAProveedorExterior = 10;
constexpr quint8 kTipoCompraExterior = 53;

quint8 porLetra(const TFilaLetras& fila, quint8 clase)
{
    return clase < fila.size() ? fila[clase] : 0;
}

} // namespace

QString TituloFacturador(TFacturador tipo, const QString& nombreTipoRemito)
{
    switch (tipo) {
    case TFFactArticulos:
        return QStringLiteral("Facturador de Artículos");
    case TFFactConcepto:
        return QStringLiteral("Facturador de Servicios");
    case TFNCreArticulos:
        return QStringLiteral("Nota de Crédito con devolución de Artículos");
    case TFNCreConcepto:
        return QStringLiteral("Nota de Crédito de Servicios");
    case TFNDebArticulos:
    case TFNDebConcepto:
        return QStringLiteral("Editor de Nota de Débito");
    case TFRemitoArticulos:
        return QStringLiteral("Editor de ") + nombreTipoRemito + u's';
    case TFPresupuestoArticulos:
        return QStringLiteral("Editor Presupuestos de Artículos");
    case TFPresupuestoConcepto:
        return QStringLiteral("Editor Presupuestos de Servicios");
    case TFNPedidoArticulos:
        return QStringLiteral("Editor Nota de Pedido de Artículos");
    case TFNPedidoArticulosExpress:
        return QStringLiteral("Editor Nota de Pedido Express");
    case TFNPedidoConcepto:
        return QStringLiteral("Editor Nota de Pedido de Servicios");
    case TFFCompraArticulos:
        return QStringLiteral("Editor Factura de Compra de Artículos");
    case TFFCompraConcepto:
        return QStringLiteral("Editor Factura de Compra de Servicios");
    case TFNCreCompraArticulos:
        return QStringLiteral("Editor Nota de Crédito Compra de Artículos");
    case TFNCreCompraConcepto:
        return QStringLiteral("Editor Nota de Crédito Compra de Servicios");
    case TFNDebCompraArticulos:
        return QStringLiteral("Editor Nota de Débito Compra de Artículos");
    case TFNDebCompraConcepto:
        return QStringLiteral("Editor Nota de Débito Compra de Servicios");
    case TFNOrdenCompraArticulos:
        return QStringLiteral("Editor Orden Compra de Artículos");
    case TFNOrdenCompraConcepto:
        return QStringLiteral("Editor Orden Compra de Servicios");
    case TFNDebChequesRech:
        return QStringLiteral("Editor de Nota de Débito por rechazo de cheques");
    case TFNDebCompraChequesRech:
        return QStringLiteral("Editor Nota de Débito Compra por rechazo de cheques");
    case TFDespachoAPlaza:
        return QStringLiteral("Editor Depacho a Plaza");
    case TFIngresoStock:
        return QStringLiteral("Movimiento Interno de Stock - Alta");
    case TFEgresoStock:
        return QStringLiteral("Movimiento Interno de Stock - Baja");
    case TFOrdenTrabajo:
        return QStringLiteral("Editor Orden de Trabajo");
    case TFGastoBancario:
        return QStringLiteral("Gastos Bancarios");
    case TFPresupuestoCompraArticulos:
        return QStringLiteral("Presupuesto de Compra");
    case TFRemitoCompraArticulos:
        return QStringLiteral("Remito de Compra");
    }
    return QString();
}

quint8 TipoComprobanteFacturador(TFacturador tipo, quint8 claseVenta, quint8 claseCompra, int condIVAEmpresa)
{
    // Types that do not depend on the letter, and the foreign supplier, come first.
    switch (tipo) {
    case TFDespachoAPlaza:
        return 81;
    case TFGastoBancario:
        return 127;
    case TFPresupuestoCompraArticulos:
        return 95;
    case TFRemitoCompraArticulos:
        return 114;
    default:
        break;
    }
    if (SFCompras.contiene(tipo) && condIVAEmpresa == kCondIVAProveedorExterior)
        return kTipoCompraExterior;
    switch (tipo) {
    case TFFactArticulos:
    case TFFactConcepto:
        return porLetra(kFacturas, claseVenta);
    case TFNCreArticulos:
    case TFNCreConcepto:
        return porLetra(kNotasCredito, claseVenta);
    case TFNDebArticulos:
    case TFNDebConcepto:
    case TFNDebChequesRech:
        return porLetra(kNotasDebito, claseVenta);
    case TFFCompraArticulos:
    case TFFCompraConcepto:
        return porLetra(kCompras, claseCompra);
    case TFNCreCompraArticulos:
    case TFNCreCompraConcepto:
        return porLetra(kNCreCompras, claseCompra);
    case TFNDebCompraArticulos:
    case TFNDebCompraConcepto:
    case TFNDebCompraChequesRech:
        return porLetra(kNDebCompras, claseCompra);
    case TFRemitoArticulos:
        return 25;
    case TFPresupuestoArticulos:
    case TFPresupuestoConcepto:
        return 22;
    case TFNPedidoArticulos:
    case TFNPedidoArticulosExpress:
    case TFNPedidoConcepto:
        return 6;
    case TFNOrdenCompraArticulos:
    case TFNOrdenCompraConcepto:
        return 10;
    case TFIngresoStock:
        return 84;
    case TFEgresoStock:
        return 85;
    case TFOrdenTrabajo:
        return 126;
    default:
        return 0;
    }
}

quint8 TipoComprobanteMiPyME(quint8 tipo)
{
    switch (tipo) {
    case 12:
        return 201;
    case 13:
        return 206;
    case 14:
        return 211;
    case 15:
        return 202;
    case 16:
        return 207;
    case 17:
        return 212;
    case 18:
        return 203;
    case 19:
        return 208;
    case 20:
        return 213;
    default:
        return 0;
    }
}

TRFlagsEmision FlagsEmisionFacturador(
    TFacturador tipo, quint8 tipoComp, const TREmisionFacturador& e, const TConjuntosTiposComprobantes& c)
{
    TRFlagsEmision f;
    const bool venta = SFVentasFE.contiene(tipo);
    f.EsWS = venta && e.ActCompWSFE && c.SCFacturasNotasVenta.contiene(tipoComp)
        && e.ClasePtoVta == kClasePtoVtaElectronico;
    f.ESWSFex = venta && e.ActCompWSFEx && c.SCFacturasNotasExportacion.contiene(tipoComp)
        && e.ClasePtoVtaExportacion == kClasePtoVtaExportacion;
    f.EsFiscal = e.ActFiscal && SFFiscales.contiene(tipo) && c.SCVentas.contiene(tipoComp)
        && e.ClasePtoVta == kClasePtoVtaFiscal;
    return f;
}

int PtoVtaFacturador(TFacturador tipo, quint8 tipoComp, bool esWSFex, const TRPtosVtaFacturador& p,
    const TConjuntosTiposComprobantes& c)
{
    int r = p.Actual;
    if (p.GralSucursal != 0)
        r = p.GralSucursal;
    if (esWSFex || c.SCFacturasNotasExportacion.contiene(tipoComp)
        || (!esWSFex && c.SCExportacion.contiene(tipoComp)))
        r = p.Exportacion;
    if (tipo == TFRemitoArticulos)
        r = p.Remitos;
    if (SFPtoVtaDefault.contiene(tipo))
        r = p.Puesto;
    return r;
}
