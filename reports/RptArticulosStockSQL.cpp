/*
 * Builds the SELECT texts and titles for the article reports on critical stock, valued stock,
 * articles with their insumos and price changes. The builders assemble a single statement as a
 * list of text pieces from the user's choices and touch no data; AbrirRptArticulosStock then runs
 * such a list and hands the open query to the caller. The small helpers at the top supply shared
 * fragments, which expect the enclosing query to name Articulos as A. LeerTipoPrecioArticulos does
 * query the database, turning a price type into a name and a column, and EntidadStockSesion reads
 * the session to decide whose stock counts.
 */
#include "RptArticulosStockSQL.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "PreciosArticulos.h"
#include "Registros.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlQuery>

namespace {

// An empty list becomes NULL, because IN () is a syntax error while IN (NULL) is valid and matches
// no row. A report with no category chosen therefore comes out empty instead of failing.
QString lista(const QString& ids)
{
    const QString l = ListaIds(ids);
    return l.isEmpty() ? QStringLiteral("NULL") : l;
}

// Zero means no entity filter, so the stock of all entities is added up.
QString entidad(qint64 idEntidad)
{
    return idEntidad ? QStringLiteral(" AND SI.Id_Entidad = %1").arg(SqlInt64(idEntidad)) : QString();
}

// The stock of the row's article, state 20, in one warehouse or in all.
QString stock(qint64 idEntidad, int idDep, const QString& entidadArticulo = {})
{
    // When entidadArticulo is given it replaces idEntidad: the stock is limited to the entity
    // named by that column of the article's row, or left unlimited where the column holds 0.
    const QString ent = entidadArticulo.isEmpty()
        ? entidad(idEntidad)
        : QStringLiteral(" AND (%1 = 0 OR SI.Id_Entidad = %1)").arg(entidadArticulo);
    // A correlated subquery rather than a join, so adding up stock cannot multiply the article's
    // rows. SUM over no rows gives NULL, and IFNULL turns it into 0 so that later comparisons
    // still work.
    return QStringLiteral(
        "(SELECT IFNULL(SUM(SI.Stock), 0) FROM StockInx AS SI WHERE SI.Id_Articulo = A.Id_Articulo%1%2"
        " AND SI.Estado = 20)")
        .arg(ent, idDep ? QStringLiteral(" AND SI.Id_Deposito = %1").arg(SqlInt(idDep)) : QString());
}

// The Marca column is present in both cases, so the readers of the result find the same columns.
// The true case refers to AM and needs kJoinMarca in the same query; the text ends with a comma,
// so another column has to follow it.
QString marca(bool usaMarcas)
{
    return usaMarcas ? QStringLiteral("AM.Marca AS Marca,") : QStringLiteral("'' AS Marca,");
}

const QString kJoinMarca = QStringLiteral("  LEFT JOIN Articulos_Marcas AS AM ON AM.Id_Marca = A.Id_Marca");

// The fragment starts with AND, so it must be placed after an existing WHERE condition.
QString scopeArticulos()
{
    return QStringLiteral("AND ") + GetFiltroPtoVtaDenegados(0x81, QStringLiteral("A."));
}

} // namespace

qint64 EntidadStockSesion()
{
    return UsuarioActivo.FiltraSisXEntActiva ? GetIdEntidadActiva() : 0;
}

QStringList SqlStockCritico(const TParamStockCritico& p)
{
    QStringList sql;
    // With a warehouse, the minimum comes from Depositos_Articulos under the alias StockMinimo1,
    // so the HAVING below compares against the same name in both branches. Stock is what that
    // warehouse holds, limited by the article's own entity, while StockGral adds up all warehouses
    // for IdEntidadStock. The inner join drops articles that have no row for the warehouse.
    if (p.IdDep) {
        sql << QStringLiteral(
            "SELECT A.Id_Articulo, A.Codigo, A.Descripcion, DA.StockMinimo AS StockMinimo1, A.Rubro,")
            << QStringLiteral("  ") + marca(p.UsaMarcas)
            << QStringLiteral("  %1 AS Stock,").arg(stock(0, p.IdDep, QStringLiteral("A.Id_Entidad")))
            << QStringLiteral("  %1 AS StockGral, DA.Ubicacion").arg(stock(p.IdEntidadStock, 0))
            << QStringLiteral("FROM Articulos AS A")
            << QStringLiteral("  INNER JOIN Depositos_Articulos AS DA ON (A.Id_Articulo = "
                              "DA.Id_Articulo)AND(DA.Id_Deposito = %1)")
                   .arg(SqlInt(p.IdDep));
    } else {
        sql << QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.StockMinimo1, A.Rubro,")
            << QStringLiteral("  ") + marca(p.UsaMarcas)
            << QStringLiteral("  %1 AS Stock").arg(stock(p.IdEntidadStock, 0))
            << QStringLiteral("FROM Articulos AS A");
    }
    if (p.UsaMarcas)
        sql << kJoinMarca;
    sql << QStringLiteral("WHERE A.EstaEnLista AND A.ManejaStock")
        << QStringLiteral("AND(A.Rubro IN (%1))").arg(lista(p.RubrosIN)) << scopeArticulos();
    if (p.IdMarca)
        sql << QStringLiteral("AND (A.Id_Marca = %1)").arg(SqlInt(p.IdMarca));
    // The stock columns are aliases of subqueries, which MySQL accepts in HAVING but not in WHERE.
    // For example, stock 3 with minimum 5 is listed and stock 6 is not; with a warehouse the
    // article must also have some general stock.
    QString having = p.IdDep ? QStringLiteral("HAVING (StockGral > 0)AND(Stock <= StockMinimo1)")
                             : QStringLiteral("HAVING (Stock <= StockMinimo1)");
    // This removes negative stock as well as zero.
    if (!p.IncluyeStockCero)
        having += QStringLiteral(" AND(Stock > 0)");
    sql << having
        << QStringLiteral("ORDER BY ")
            + (p.OrdenPorDescripcion ? QStringLiteral("A.Descripcion") : QStringLiteral("A.Codigo"));
    return sql;
}

TTitulosRpt TitulosStockCritico(const TParamStockCritico& p)
{
    QString resto = (p.OrdenPorDescripcion ? QStringLiteral("Descripción") : QStringLiteral("Código"))
        + QStringLiteral(" de los Rubros (") + p.RubrosTexto + u')';
    if (p.IdDep)
        resto += QStringLiteral(" en depósito : ") + p.CodDep + QStringLiteral(" - ") + p.NomDep;
    return { QStringLiteral("Reporte de Articulos con Stock Critico por ") + resto,
        QStringLiteral("Articulos con Stock Critico por ") + resto };
}

QStringList SqlStockValorizado(const TParamStockValorizado& p)
{
    QString s;
    const QString ids = ListaIds(p.IdsDepositos);
    // IdDep and IdsDepositos count only if XDeposito is set, and a single IdDep wins over the
    // list. With neither, stock() receives 0 and adds up all warehouses. The list case accepts any
    // non-null state other than 22, whereas stock() accepts only state 20.
    if (p.XDeposito && !p.IdDep && !ids.isEmpty())
        // Several warehouses: their rows that are not deleted.
        s = QStringLiteral(
            "(SELECT IFNULL(SUM(SI.Stock), 0) FROM StockInx AS SI WHERE SI.Id_Articulo = A.Id_Articulo"
            " AND SI.Id_Deposito IN (%1)%2 AND NOT(SI.Estado = 22))")
                .arg(ids, entidad(p.IdEntidadStock));
    else
        s = stock(p.IdEntidadStock, p.XDeposito ? p.IdDep : 0);
    // ColumnaPrecio enters the statement as an identifier, so it must be the bare name of a column
    // of Articulos. Without one the price is NULL, and so is StockValorizado, but the article's
    // row and its stock are still returned.
    const QString precio
        = p.ColumnaPrecio.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("A.") + p.ColumnaPrecio;
    // The inner query works out stock and price once per article, because a SELECT list cannot
    // reuse its own aliases; the outer one then multiplies and divides them. Stock 30 at price 10
    // with 12 per package gives a value of 300 and 2.5 packages. NULLIF makes Paquetes NULL when
    // the package quantity is 0, avoiding a division by zero.
    QStringList sql {
        QStringLiteral("SELECT X.Id_Articulo, X.Codigo, X.Descripcion, X.Rubro, X.Marca, X.Stock,"),
        QStringLiteral("  (X.Stock * X.PrecioSelec)AS StockValorizado,"),
        QStringLiteral("  (X.Stock / NULLIF(X.CantidadXPaquete, 0))AS Paquetes, X.PrecioSelec"),
        QStringLiteral("FROM (SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.Rubro, %1")
            .arg(marca(p.UsaMarcas)),
        QStringLiteral("    A.CantidadXPaquete, %1 AS PrecioSelec, %2 AS Stock").arg(precio, s),
        QStringLiteral("  FROM Articulos AS A"),
    };
    if (p.UsaMarcas)
        sql << kJoinMarca;
    sql << QStringLiteral("  WHERE A.ManejaStock")
        << QStringLiteral("  AND(A.Rubro IN (%1))").arg(lista(p.RubrosIN));
    if (p.IdProveedor)
        sql << QStringLiteral("  AND(A.Id_UltProveedor = %1)").arg(SqlInt(p.IdProveedor));
    if (p.IdMarca)
        sql << QStringLiteral("  AND(A.Id_Marca = %1)").arg(SqlInt(p.IdMarca));
    if (p.XDeposito && !p.Ubicacion.trimmed().isEmpty()) {
        // The location begins with the text typed, in the chosen warehouse or in any of those chosen.
        const QString deps = p.IdDep ? SqlInt(p.IdDep) : lista(p.IdsDepositos);
        // EXISTS keeps one row per article even if several of the warehouses match. The null-safe
        // <=> also lets through rows whose Estado is NULL, which a plain = inside NOT would
        // discard.
        sql << QStringLiteral(
            "  AND EXISTS(SELECT 1 FROM Depositos_Articulos AS DA WHERE DA.Id_Articulo = A.Id_Articulo")
            << QStringLiteral(
                   "      AND DA.Id_Deposito IN (%1) AND NOT(DA.Estado <=> 22) AND DA.Ubicacion %2)")
                   .arg(deps, SqlLikeComienza(p.Ubicacion));
    }
    sql << QStringLiteral("  ") + scopeArticulos() << QStringLiteral(") AS X");
    // The filter sits outside the derived table, where Stock is an ordinary column. Negative stock
    // stays in the report, unlike in SqlStockCritico.
    if (!p.IncluyeStockCero)
        sql << QStringLiteral("WHERE NOT(X.Stock = 0)");
    // Any other value leaves the rows without a defined order.
    switch (p.Orden) {
    case 1:
        sql << QStringLiteral("ORDER BY X.Codigo");
        break;
    case 2:
        sql << QStringLiteral("ORDER BY X.Descripcion");
        break;
    case 3:
        sql << QStringLiteral("ORDER BY StockValorizado ASC");
        break;
    case 4:
        sql << QStringLiteral("ORDER BY StockValorizado DESC");
        break;
    default:
        break;
    }
    return sql;
}

TTitulosRpt TitulosStockValorizado(const TParamStockValorizado& p)
{
    TTitulosRpt t;
    // The price and the categories are named only when ordering by code or description; the orders
    // by value get a fixed title. The supplier, brand and location are appended to either form
    // below.
    if (p.Orden == 1 || p.Orden == 2) {
        const QString resto = QStringLiteral("Stock Valorizado por ")
            + (p.Orden == 1 ? QStringLiteral("Código") : QStringLiteral("Descripción"))
            + QStringLiteral(" con Precio ") + p.NombrePrecio + QStringLiteral(" de los Rubros ")
            + p.RubrosTexto;
        t = { QStringLiteral("Reporte de ") + resto, resto };
    } else {
        t = { QStringLiteral("Articulos Stock Valorizado"), QStringLiteral("Articulos Stock Valorizado") };
    }
    if (p.IdProveedor) {
        const QString x = QStringLiteral(" del Proveedor ") + p.CodProveedor.trimmed() + QStringLiteral(" - ")
            + p.NomProveedor.trimmed();
        t.titulo += x;
        // The label puts the supplier on a line of its own, while the title stays on a single
        // line.
        t.etiqueta += u'\n' + x;
    }
    if (p.IdMarca) {
        const QString x = QStringLiteral(" Marca : ") + p.NomMarca;
        t.titulo += x;
        t.etiqueta += u'\n' + x;
    }
    if (!p.Ubicacion.trimmed().isEmpty()) {
        const QString x = QStringLiteral(" con Ubicacion \"") + p.Ubicacion.trimmed() + u'"';
        t.titulo += x;
        t.etiqueta += x;
    }
    return t;
}

// Both outputs are cleared first, so they are empty whenever this returns false, be it because the
// query failed or because no row has that type.
bool LeerTipoPrecioArticulos(quint8 tipo, QString& nombre, QString& columna)
{
    nombre.clear();
    columna.clear();
    ConsultaSQL c(QStringLiteral("DtMod"), QStringLiteral("MyQTipPrecios"));
    if (!c.ejecutar(QStringLiteral("SELECT Nombre, EqEnTablaArticulos FROM TipoDePrecios WHERE Tipo = %1")
                        .arg(SqlInt(tipo)))
        || !c.siguiente())
        return false;
    nombre = c.valor(0).toString().trimmed();
    columna = ColumnaPrecioArticulo(c.valor(1).toString());
    return true;
}

// Returns one row per article and insumo in state 20, so articles without any are left out. The
// left joins keep the row when the insumo's article or its currency is not found, with those
// columns NULL.
QStringList SqlArticulosConInsumos(const QString& rubrosIN)
{
    // EsPrimera is 1 on the first row of an article and 0 on the rest: three insumos give 1, 0, 0.
    // Its window order must match the end of the final ORDER BY, or the mark would fall on a later
    // row. Id_Articulo in that ORDER BY keeps articles with equal codes from mixing. PoseeInsumos
    // tells whether the insumo has active insumos of its own.
    return {
        QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.CostoUltimaCompra, A.Recargos1, "
                       "A.PrecioVenta1,"),
        QStringLiteral("  A.Divisa, A.Rubro, AI.Codigo AS CodigoInsumo, AI.Descripcion AS DescripcionInsumo, "
                       "I.Cantidad,"),
        QStringLiteral("  DI.Abreviacion AS DivisaInsumo,"),
        QStringLiteral(
            "  IF(EXISTS(SELECT 1 FROM Articulos_Insumos AS I2 WHERE I2.Id_Articulo = I.Id_ArtInsumo"
            " AND I2.Estado = 20), 'SI', ' ') AS PoseeInsumos,"),
        QStringLiteral(
            "  IF(ROW_NUMBER() OVER (PARTITION BY A.Id_Articulo ORDER BY I.Orden, I.Id_Insumo) = 1, 1, 0)"
            " AS EsPrimera"),
        QStringLiteral("FROM Articulos AS A"),
        QStringLiteral(
            "  INNER JOIN Articulos_Insumos AS I ON (I.Id_Articulo = A.Id_Articulo)AND(I.Estado = 20)"),
        QStringLiteral("  LEFT JOIN Articulos AS AI ON AI.Id_Articulo = I.Id_ArtInsumo"),
        QStringLiteral("  LEFT JOIN Divisas AS DI ON DI.Codigo = AI.Divisa"),
        QStringLiteral("WHERE (A.Rubro IN(%1))").arg(lista(rubrosIN)),
        QStringLiteral("ORDER BY CompletarCodigo(A.Codigo), A.Id_Articulo, I.Orden, I.Id_Insumo"),
    };
}

TTitulosRpt TitulosArticulosConInsumos(const QString& rubrosTexto)
{
    return { QStringLiteral("Reporte - Artículos con Insumos"),
        QStringLiteral("Artículos con Insumos de los Rubros (") + rubrosTexto + u')' };
}

// Both dates are included in the range, and articles with a NULL FechaCambioPrecio drop out. The
// six sale prices come back whichever one the user chose, along with the tax columns that
// PrecioConImpuestos takes as arguments.
QStringList SqlPreciosModificados(const TParamPreciosModificados& p)
{
    return {
        QStringLiteral("SELECT A.Codigo, A.CodigoExtenso, A.Descripcion, A.Rubro,A.GravadoIVA, "
                       "A.PorcentajeAlicuotaIVA,"),
        QStringLiteral("A.FechaCambioPrecio,"),
        QStringLiteral("A.CostoUltimaCompra, A.CostoPromedio,"),
        QStringLiteral(
            "A.PrecioVenta1,A.PrecioVenta2,A.PrecioVenta3,A.PrecioVenta4,A.PrecioVenta5,A.PrecioVenta6"),
        QStringLiteral("FROM Articulos AS A"),
        QStringLiteral("WHERE (FechaCambioPrecio >= %1)AND(FechaCambioPrecio <= %2)")
            .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta)),
        QStringLiteral("AND A.EstaEnLista "),
        QStringLiteral("AND(A.Rubro IN (%1))").arg(lista(p.RubrosIN)),
        scopeArticulos(),
        QStringLiteral("ORDER BY ")
            + (p.PorDescripcion ? QStringLiteral("A.Descripcion")
                                : QStringLiteral("CompletarCodigo(A.Codigo)")),
    };
}

TTitulosRpt TitulosPreciosModificados(const TParamPreciosModificados& p)
{
    // With all prices shown there is no single price to name, so the title is fixed and omits the
    // categories too.
    if (p.TodosLosPrecios)
        return { QStringLiteral("Articulos Modificados"), QStringLiteral("Articulos Modificados") };
    const QString resto = (p.PorDescripcion ? QStringLiteral("Articulos Modificados con Precio ")
                                            : QStringLiteral("Articulos Modificados por Código con Precio "))
        + p.NombrePrecio + QStringLiteral(" de los Rubros (") + p.RubrosTexto + u')'
        + (p.ConImpuestos ? QStringLiteral(" con Impuestos") : QString());
    return { QStringLiteral("Reporte de ") + resto, resto };
}

// Both rates are percentages: a price of 200 with gravadoIVA 100 and alicuota 21 gives 200 * 1 *
// 1.21 = 242. The gravadoIVA factor scales the price itself, not just the tax.
double PrecioConImpuestos(double precio, double gravadoIVA, double alicuota)
{
    return precio * DividirSeguro(gravadoIVA, 100) * (1 + DividirSeguro(alicuota, 100));
}

bool AbrirRptArticulosStock(const QString& propietario, const QStringList& sql, QSqlQuery& q)
{
    ConsultaSQL c(propietario, QStringLiteral("MyQArticulos"));
    // Qt needs forward-only mode set before the statement runs. It spares caching the rows already
    // read, and in exchange the caller can only move forward through q.
    c.query().setForwardOnly(true);
    if (!c.ejecutar(sql))
        return false;
    // The query is handed over because c ends with this function; on failure q is left as the
    // caller passed it.
    q = c.tomar();
    return true;
}
