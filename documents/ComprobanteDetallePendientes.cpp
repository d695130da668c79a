/*
 * Reads the lines of a document with their delivered and pending quantities, and lets the pending
 * quantity of one line be changed by hand. DetalleConPendientes says whether a document type works
 * with pending quantities. SqlRenglonesComprobante builds the query from the flags in
 * TConsultaRenglones, and AbrirRenglonesComprobante runs it into a model. CambiaPendienteRenglon
 * writes the new quantity and carries its effect from the line up to the document's state.
 */
#include "ComprobanteDetallePendientes.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "TiposComprobantes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("frmComprobanteDetalle");
constexpr int kOrdenCompra = 10;
constexpr int kOrdenTrabajo = 126;
constexpr int kPresupuestoCompra = 95;
constexpr int kRemitoCompra = 114;
constexpr quint8 kEstadoFinalizado = 42;
constexpr quint8 kEstadoNoFacturado = 8;

// Unit price as shown: price plus tax for collection documents, the discounted price for the
// others. The line total multiplies this same expression, so the two columns agree: with price
// 100, tax 21 and quantity 2, a collection document gives 121 and 242.
const QString kPrecioUnitario = QStringLiteral(
    "IF(EsComprobanteDeCobro(V.TipoComprobante), V.Precio+V.ImporteIva,"
    " AplicarDescuentosVenta(V.Precio,V.Descuento,V.DescuentoTotal))");

} // namespace

// Types outside 1 to 255 are refused before the sets are consulted. Types 95 and 114 are accepted
// at once when lines are being picked; sales invoices depend on the branch setting that leaves
// stock movements to the delivery note, and without DtMod they give false.
bool DetalleConPendientes(int tipo, bool seleccion)
{
    if (tipo <= 0 || tipo > 255)
        return false;
    if (tipo == kOrdenCompra || tipo == kOrdenTrabajo || SCPedidosPresupuestos.contiene(tipo)
        || SCRemitos.contiene(tipo))
        return true;
    if (seleccion && (tipo == kPresupuestoCompra || tipo == kRemitoCompra))
        return true;
    return SCFacturasVenta.contiene(tipo) && DtMod
        && DtMod->SucursalBool(QStringLiteral("BajaStockSoloConRemito"));
}

QString SqlRenglonesComprobante(const TConsultaRenglones& c)
{
    QStringList sql { QStringLiteral("SELECT V.Id_Venta, V.Id_Articulo, V.Id_Comprobante, V.CodigoEmisor,"),
        QStringLiteral("       V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        QStringLiteral("       ") + kPrecioUnitario + QStringLiteral(" AS PreciounitRenglon,"),
        QStringLiteral("       ") + kPrecioUnitario + QStringLiteral(" * V.Cantidad AS PrecioTotalRenglon,") };
    // Both branches give the same three column names, so whoever reads the model need not know
    // which one ran. The second returns constants and spares two function calls per line.
    if (c.pendientes)
        sql << QStringLiteral("       (SELECT Observacion FROM CompDetallesCalc AS CDC "
                              "WHERE(CDC.Id_CompDetalle = V.Id_Venta)LIMIT 1)AS Observaciones,")
            << QStringLiteral("       GetCantArtEntregadoFromComprobante(V.Id_Venta)AS Entregado,")
            << QStringLiteral("       GetCantArtPendienteFromComprobante(V.Id_Venta)AS Pendiente,");
    else
        sql << QStringLiteral("       CAST('' AS CHAR(80))AS Observaciones,")
            << QStringLiteral("       CAST(0.00 AS DECIMAL(20,9))AS Entregado,")
            << QStringLiteral("       CAST(0.00 AS DECIMAL(20,9))AS Pendiente,");
    sql << QStringLiteral("       GetNombreAbrDivisa(V.Divisa)AS DivisaAbreviacion")
        << QStringLiteral("FROM Ventas AS V")
        // A deleted line is never offered: the picker would copy it into a new document.
        << QStringLiteral("WHERE (V.Id_Comprobante = %1)AND NOT(V.Estado = 22)").arg(c.idComprobante);
    if (c.seleccion) {
        const QString tipos = ConjuntoBytesATexto(c.tiposArticulo);
        // An empty set means no filter by article type; writing it out would give "IN ()", which
        // is not valid SQL.
        if (!tipos.isEmpty())
            sql << QStringLiteral("AND(GetTipoArticulo(V.Id_Articulo) IN (") + tipos + QStringLiteral("))");
        // HAVING is needed because Pendiente is an alias of the select list, which WHERE cannot
        // use. Lines without an article are kept whatever their quantity. Without c.pendientes the
        // column is a constant 0, so those would be the only lines left.
        if (c.soloPendientes)
            sql << QStringLiteral("HAVING (Pendiente > 0)OR((Id_Articulo IS NULL)OR(Id_Articulo = 0))");
    }
    sql << QStringLiteral("ORDER BY V.NroDeRenglon");
    return sql.join(u'\r');
}

bool AbrirRenglonesComprobante(QSqlQueryModel* modelo, const TConsultaRenglones& consulta)
{
    if (!modelo)
        return false;
    // The model is cleared so that it does not go on showing the lines of the document opened
    // before.
    if (!DtMod || !HayConexionPrograma() || consulta.idComprobante == 0) {
        modelo->clear();
        return false;
    }
    return DtMod->AbrirModelo(modelo, SqlRenglonesComprobante(consulta), QStringLiteral("MyQDetalle"));
}

// The order of the statements matters: quantity, line states derived from it, copy of those states
// to Ventas, count of open lines, document state. With two lines pending 0 and 3, they get 42 and
// 8, the count is 1 and the document stays at 8; setting the 3 to 0 makes the count 0 and the
// document 42. The quantity is rounded to two decimals first, so 0.004 finishes the line.
bool CambiaPendienteRenglon(int idComprobante, int idVenta, double pendiente)
{
    if (idComprobante == 0 || idVenta == 0 || !HayConexionPrograma())
        return false;
    const QString comp = QString::number(idComprobante);
    // Deleted lines keep their state: a line taken off the document must not come back as pending
    // nor hold the document open.
    const QStringList guion {
        QStringLiteral("UPDATE CompDetallesCalc\r  SET Pendiente:= %1\rWHERE (Id_CompDetalle = %2);")
            .arg(SqlFloat(RedondearStr(2, pendiente), 2))
            .arg(idVenta),
        QStringLiteral("UPDATE CompDetallesCalc\r  SET Estado:= IF((Pendiente <= 0), %1, %2)\r"
                       "WHERE (Id_Comp = %3)AND NOT(Estado = 22);")
            .arg(kEstadoFinalizado)
            .arg(kEstadoNoFacturado)
            .arg(comp),
        QStringLiteral("UPDATE Ventas AS V, CompDetallesCalc AS CDC \r  SET V.Estado:= CDC.Estado\r"
                       "WHERE (V.Id_Comprobante = %1)AND(V.Id_Venta = CDC.Id_CompDetalle)AND NOT(V.Estado = 22);")
            .arg(comp),
        QStringLiteral("SET @CantPendientes := (SELECT COUNT(*)FROM CompDetallesCalc\r"
                       "WHERE (Id_Comp = %1)AND NOT(Pendiente = 0)AND NOT(Estado = 22));")
            .arg(comp),
        QStringLiteral("UPDATE Facturas\r  SET Estado:= IF((@CantPendientes = 0), %1, %2)\r"
                       "WHERE (Id_Comprobante = %3);")
            .arg(kEstadoFinalizado)
            .arg(kEstadoNoFacturado)
            .arg(comp),
    };
    // Stops at the first statement that fails and returns false to the transaction. The count
    // travels in a session variable, so the statements must run on the same connection.
    return EjecutaTransaccion(kPropietario, [&] {
        for (const QString& sentencia : guion)
            if (!EjecutaSQL(kPropietario, QStringLiteral("MyScpPendiente"), sentencia))
                return false;
        return true;
    });
}
