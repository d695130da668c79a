/*
 * Lists the stock and price movements of an article between two dates, either across companies or
 * for a single one. SqlMovimientosArticulo builds the query, and LeerMovimientosArticulo runs it,
 * turns each row into a record and accumulates totals and a running balance in the same pass.
 * Which document kinds count as incoming or outgoing comes from the hooks, both in the SQL and in
 * the check that decides whether a row's document can be viewed. The reader takes columns by
 * position and the balance relies on row order, so the SELECT list, the ORDER BY and the reading
 * loop must change together.
 */
#include "MovimientosArticulo.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkString.h"

namespace GanchosMovimientosArticulo {
std::function<SetOfTipoComprobante()> ingresanStock;
std::function<SetOfTipoComprobante()> egresanStock;
std::function<void(qint64 idComprobante)> abrirComprobante;
} // namespace GanchosMovimientosArticulo

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosMuestraMovDeArticulo");

// Kinds that order and quote: the company view prices every line as a sale when the edited
// document is one of these, and every line as a purchase for a purchase quotation.
constexpr quint8 kPedido = 6;
constexpr quint8 kPresupuesto = 22;
constexpr quint8 kPresupuestoCompra = 95;

// An unfilled hook yields an empty set, so no kind counts as incoming and the Ingreso column stays
// NULL.
SetOfTipoComprobante ingresan()
{
    return GanchosMovimientosArticulo::ingresanStock ? GanchosMovimientosArticulo::ingresanStock()
                                                     : SetOfTipoComprobante {};
}

SetOfTipoComprobante egresan()
{
    return GanchosMovimientosArticulo::egresanStock ? GanchosMovimientosArticulo::egresanStock()
                                                    : SetOfTipoComprobante {};
}

// "V.TipoComprobante IN (…)", or a condition that never holds for an empty set.
QString enConjunto(const SetOfTipoComprobante& conjunto)
{
    // An empty list would produce "IN ()", which MySQL rejects as a syntax error.
    const QString lista = ConjuntoBytesATexto(conjunto);
    if (lista.isEmpty())
        return QStringLiteral("FALSE");
    return QStringLiteral("V.TipoComprobante IN (") + lista + u')';
}

// Keeps NULL apart from a real 0: a line that is no purchase has no cost, which differs from a
// cost of zero.
std::optional<double> opcional(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

} // namespace

// Average weighted by quantity: with a rate of 1, 10 units at 5 and 30 at 7 give 260 / 40 = 6.5,
// not the plain mean of 6.
double TTotalesMovArticulo::PromedioCosto() const
{
    return DividirSeguro(TotalCosto, TotalCantIngresos);
}

double TTotalesMovArticulo::PromedioPrecio() const
{
    return DividirSeguro(TotalPrecio, TotalCantEgresos);
}

QString SqlMovimientosArticulo(const TConsultaMovArticulo& c)
{
    // A company id other than 0 selects the company view. The currency conversion and the forced
    // sale or purchase pricing below apply only there; the article view ignores both settings.
    const bool porEmpresa = c.IdEmpresa != 0;
    const QString precio = porEmpresa && c.PrecioEnDivisaEQ
        ? QStringLiteral("(V.Precio / GetCotizacionDivisaEQFromComprobante(V.Id_Comprobante))")
        : QStringLiteral("V.Precio");
    // TRUE replaces the test on the line's own kind, so every row gets a cost when the document
    // being edited is a purchase quotation.
    const QString esCompra = porEmpresa && c.TipoComprobante == kPresupuestoCompra
        ? QStringLiteral("TRUE")
        : QStringLiteral("EsComprobanteDeCompra(V.TipoComprobante)");
    const QString esVenta = porEmpresa && (c.TipoComprobante == kPedido || c.TipoComprobante == kPresupuesto)
        ? QStringLiteral("TRUE")
        : QStringLiteral("EsComprobanteDeVenta(V.TipoComprobante)");
    // Discounts are applied to the price after any conversion. PrecioSD uses the same price
    // without this step, so the two columns differ only by the discounts.
    const QString conDescuentos
        = QStringLiteral("AplicarDescuentosVenta(") + precio + QStringLiteral(", V.Descuento, V.DescuentoTotal)");

    // The lines keep no company codes nor the legal number: the codes come by id and the number
    // from the document's header.
    QStringList sql {
        QStringLiteral("SELECT V.Id_Venta AS Idtmp, V.Fecha,"),
        QStringLiteral("  IF(") + enConjunto(ingresan())
            + QStringLiteral(", zttables.PasarAPositivo(V.Cantidad), NULL) AS Ingreso,"),
        QStringLiteral("  IF(") + enConjunto(egresan())
            + QStringLiteral(", zttables.PasarAPositivo(V.Cantidad), NULL) AS Egreso,"),
        QStringLiteral("  IF(") + esCompra + u',' + precio + QStringLiteral(", NULL) AS PCosto,"),
        QStringLiteral("  IF(") + esVenta + u',' + conDescuentos + QStringLiteral(", NULL) AS Precio,"),
        QStringLiteral("  IF(") + esVenta + u',' + precio + QStringLiteral(", NULL) AS PrecioSD,"),
        QStringLiteral("  GetNombreAbrDivisa(V.Divisa) AS Divisa, V.CotizacionDivisa,"),
        QStringLiteral("  GetCodEmpresaXId(IF(EsComprobanteDeCompra(V.TipoComprobante) AND (V.Id_Proveedor > 0),"
                       " V.Id_Proveedor, V.Id_Empresa)) AS CodEmpresa,"),
        QStringLiteral("  GetNombreAbrevComprobante(V.TipoComprobante) AS TipoComprobanteSTR,"),
        QStringLiteral("  zttables.GetNroComprobanteLegalQel(F.NroPtoVta, F.NroComprobante) AS NroComprobanteLegal,"),
        QStringLiteral("  V.Id_Comprobante, V.TipoComprobante, V.DescripcionArticulo, V.Cantidad, V.Descuento,"),
        QStringLiteral("  V.PorcDescuentoStr, V.PrecioCosto, V.AfectoStock, F.NroPtoVta, F.NroComprobante"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("  LEFT JOIN Facturas AS F ON (F.Id_Comprobante = V.Id_Comprobante)"),
        QStringLiteral("WHERE (V.Fecha >= ") + FechaSQL(c.Desde) + QStringLiteral(")AND(V.Fecha <= ")
            + FechaSQL(c.Hasta) + u')',
    };
    // The company view also lists lines that left stock untouched, such as orders or quotations
    // might; the article view keeps only those with AfectoStock set.
    if (porEmpresa)
        sql << QStringLiteral("  AND(V.Id_Empresa  = ") + QString::number(c.IdEmpresa)
                + QStringLiteral(")AND(V.Id_Articulo = ") + QString::number(c.IdArticulo) + u')';
    else
        sql << QStringLiteral("  AND(V.Id_Articulo = ") + QString::number(c.IdArticulo) + u')'
                << QStringLiteral("  AND V.AfectoStock");
    // Id_Venta settles the order of lines sharing a date, so the running balance comes out the
    // same on each reading.
    sql << QStringLiteral("ORDER BY V.Fecha, V.Id_Venta");
    // Neither annulled nor deleted, of the active branch and own company, as far as the user is
    // bound to them.
    AplicaFiltroSisUsuario(0x63, QStringLiteral("V."), sql);
    // Joined last because the filter works on the list of lines, not on the finished text.
    return sql.join(u'\n');
}

bool LeerMovimientosArticulo(
    const TConsultaMovArticulo& consulta, QList<TRMovArticulo>& filas, TTotalesMovArticulo& totales)
{
    // Both outputs are reset before anything can return, so article 0 gives success with no rows
    // and a failed query leaves nothing from an earlier call.
    filas.clear();
    totales = TTotalesMovArticulo {};
    if (consulta.IdArticulo == 0)
        return true;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQMovs"));
    // Has to be set before the query is executed; the rows are read once from first to last, so Qt
    // need not cache them.
    q.query().setForwardOnly(true);
    if (!q.ejecutar(SqlMovimientosArticulo(consulta)))
        return false;
    double saldo = 0;
    while (q.siguiente()) {
        TRMovArticulo f;
        // Indexes 0 to 21 follow the SELECT list exactly; a column inserted in the middle shifts
        // all the later ones.
        f.Idtmp = q.valor(0).toLongLong();
        f.Fecha = q.valor(1).toDate();
        f.Ingreso = opcional(q.valor(2));
        f.Egreso = opcional(q.valor(3));
        f.PCosto = opcional(q.valor(4));
        f.Precio = opcional(q.valor(5));
        f.PrecioSD = opcional(q.valor(6));
        f.Divisa = q.valor(7).toString();
        f.CotizacionDivisa = q.valor(8).toDouble();
        f.CodEmpresa = q.valor(9).toString().trimmed();
        f.TipoComprobanteSTR = q.valor(10).toString();
        f.NroComprobanteLegal = q.valor(11).toString();
        f.IdComprobante = q.valor(12).toLongLong();
        f.TipoComprobante = quint8(q.valor(13).toUInt());
        f.DescripcionArticulo = q.valor(14).toString();
        f.Cantidad = q.valor(15).toDouble();
        f.Descuento = q.valor(16).toDouble();
        f.PorcDescuentoStr = q.valor(17).toString();
        f.PrecioCosto = q.valor(18).toDouble();
        f.AfectoStock = q.valor(19).toBool();
        f.NroPtoVta = q.valor(20).toString();
        f.NroComprobante = q.valor(21).toString();

        // A missing quantity counts as 0 in the sums, while the row itself keeps its empty
        // optional.
        const double ingreso = f.Ingreso.value_or(0);
        const double egreso = f.Egreso.value_or(0);
        totales.TotalCantIngresos += ingreso;
        totales.TotalCantEgresos += egreso;
        // Amounts are brought to a common currency before adding: 3 units at a cost of 5 with a
        // rate of 2 add 30.
        totales.TotalCosto += f.CotizacionDivisa * f.PCosto.value_or(0) * ingreso;
        totales.TotalPrecio += f.CotizacionDivisa * f.Precio.value_or(0) * egreso;
        // The balance starts at 0 with the first row of the period, so it shows the change within
        // the dates and not the stock on hand. Lines that did not affect stock still enter the
        // totals but get no balance: in 10, out 4, a quoted 3, in 2 gives 10, 6, none, 8.
        if (f.AfectoStock) {
            saldo += ingreso - egreso;
            f.Saldo = saldo;
        }
        filas << f;
    }
    return true;
}

bool PuedeVerComprobanteMov(const TRMovArticulo& fila)
{
    // With both hooks unfilled the sets are empty and no row qualifies, whatever its document id.
    return fila.IdComprobante != 0
        && (ingresan().contiene(fila.TipoComprobante) || egresan().contiene(fila.TipoComprobante));
}
