/*
 * Edits a production order on temporary copies of its five tables and writes the result back.
 * Preparar has to run first, since it builds the copies the other members of TProduccionEdicion
 * read and change. Adding an article or assigning a customer order fills the article rows, and
 * explotar derives the input rows from them. Rows taken out are marked with state 22, which the
 * reads skip, instead of being deleted. Guardar stores the copies, and ConfirmarArticulo, which
 * needs the document a saved order has, moves the stock. Temporary tables belong to one
 * connection, so everything has to run on the same one.
 */
#include "Produccion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "FiltroSis.h"
#include "InsumosArticulos.h"
#include "StockArticulos.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlDriver>
#include <QSqlField>

namespace GanchosProduccion {
// Every hook may be empty. A new order cannot be saved without the first three, and
// ConfirmarArticulo fails without leerComprobante, while a missing nombreAbrevYNro or nroLegal
// only leaves that part of a text blank.
std::function<bool(quint8, TRComprobante&)> proxNroComprobante;
std::function<bool(TRComprobante&)> insertaComprobante;
std::function<bool(const TRComprobante&, TARCompDetalle&)> insertaRenglones;
std::function<bool(int, TRComprobante&)> leerComprobante;
std::function<QString(int)> nombreAbrevYNro;
std::function<QString(int)> nroLegal;
std::function<bool(const QString&, TRCompDetalle&)> elegirRenglon;
std::function<bool(const QString&, int&)> elegirPedido;
std::function<void(int)> verComprobante;
std::function<void(int)> imprimeOrdenProduccion;
} // namespace GanchosProduccion

namespace G = GanchosProduccion;

namespace {

const QString kPropietario = QStringLiteral("FrmProduccionABM");
const SentenciasSQL kSql(kPropietario);

// A table with its key column. Positions in kTablas matter: guardarNueva takes entry 0 as the
// order and stores the entries from 1 on as its children, and guardarExistente takes entry 1 as
// the articles.
struct TTablaProduccion {
    const char* tabla;
    const char* clave;
};

// The order first, then its children, as the copies are made.
constexpr TTablaProduccion kTablas[] = {
    { "Produccion", "Id_Produccion" },
    { "ProduccionArticulos", "Id_ProduccionArts" },
    { "ProduccionArticulosInsumos", "Id_ProduccionArtsIns" },
    { "ProduccionArticulosCostosIndirectos", "Id_ProdArtsCostosIndirectos" },
    { "ProduccionTareas", "Id_ProduccionTareas" },
};

bool ejecuta(const QString& componente, const QString& sql)
{
    return kSql.ejecuta(componente, sql);
}

QVariant valor(const QString& componente, const QString& sql)
{
    return kSql.valor(componente, sql);
}

// The stored table's columns but its key, for copies that take new keys.
QString columnasSinClave(const TTablaProduccion& t)
{
    // The columns are read from the server when needed, so a column added to the table is copied
    // without a change here. Id_Produccion is the key of Produccion only; in the child tables it
    // stays in the list and has to hold the right value before the copy.
    const QSqlRecord r = Ganchos::Conexion().record(QLatin1String(t.tabla));
    QStringList columnas;
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(QLatin1String(t.clave), Qt::CaseInsensitive) != 0)
            columnas << r.fieldName(i);
    return columnas.join(QStringLiteral(", "));
}

QString tmp(const TTablaProduccion& t)
{
    // Produccion becomes ProduccionTMP. Many statements below spell these names out, so the suffix
    // cannot be changed here alone.
    return QLatin1String(t.tabla) + QStringLiteral("TMP");
}

// Copies rows of the copy into the stored table, with new keys.
bool insertaDesdeCopia(const TTablaProduccion& t, const QString& condicion)
{
    const QString columnas = columnasSinClave(t);
    // The same column list stands on both sides, so values land in their own columns whatever
    // their order. The condition follows the table name directly and has to begin with a space.
    return ejecuta(QStringLiteral("MyQInsert"),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3%4")
            .arg(QLatin1String(t.tabla), columnas, tmp(t), condicion));
}

// An article row of the copy, with only what the limit check and the pending list need.
struct TArticuloCopia {
    int idArticulo = 0;
    double cantidad = 0;
    quint8 estado = 0;
};

QList<TArticuloCopia> articulosCopia()
{
    // A failed read gives the same empty list as an order without articles.
    QList<TArticuloCopia> lista;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQArticulos"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Articulo, Cantidad, Estado FROM ProduccionArticulosTMP "
                                   "WHERE NOT(Estado = 22) ORDER BY Orden, Id_Articulo")))
        return lista;
    while (q.siguiente())
        lista.append({ q.valor(0).toInt(), q.valor(1).toDouble(), quint8(q.valor(2).toUInt()) });
    return lista;
}

} // namespace

QString SqlProduccionesDisponibles(quint8 estado)
{
    // Finalidad is NULL for a TipoFinalidad other than 1 or 2.
    QString sql = QStringLiteral("SELECT *, GetNombreEstado(Estado)AS EstadoStr, (SELECT CASE TipoFinalidad "
                                 "WHEN 1 THEN 'Stock' WHEN 2 "
                                 "THEN 'Pedido' END)AS Finalidad FROM Produccion\nWHERE ")
        + GetFiltroSis(99, QString());
    // State 0 means no filter by state.
    if (estado != 0)
        sql += QStringLiteral("\n      AND(Estado = %1)").arg(estado);
    return sql + QStringLiteral("\nORDER BY FechaHoraAlta DESC;");
}

bool EliminaProduccion(qint64 idProduccion)
{
    if (idProduccion <= 0)
        return false;
    // Nothing is deleted: the order and its children are marked with state 22 in one transaction.
    // The loop works for all five tables because each of them carries Id_Produccion, the column
    // Preparar filters by as well.
    return EjecutaTransaccion(kPropietario, [&] {
        for (const TTablaProduccion& t : kTablas)
            if (!ejecuta(QStringLiteral("MyQElimina"),
                    QStringLiteral("UPDATE %1 SET Estado:= 22 WHERE (Id_Produccion = %2);")
                        .arg(QLatin1String(t.tabla))
                        .arg(idProduccion)))
                return false;
        return true;
    });
}

// ---- The order on the editor --------------------------------------------------------------------

bool TProduccionEdicion::Preparar(qint64 idProduccion)
{
    m_idProduccion = idProduccion;
    m_modificado = false;
    for (const TTablaProduccion& t : kTablas) {
        const QString copia = tmp(t);
        // For a new order the condition FALSE gives empty copies that still have the columns of
        // the stored tables.
        const QString filtro = idProduccion > 0 ? QStringLiteral("(Id_Produccion = %1)").arg(idProduccion)
                                                : QStringLiteral("FALSE");
        // The copy keeps no key of its own: rows added here take theirs when they are stored.
        if (!ejecuta(
                QStringLiteral("MySptTMP"), QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(copia))
            || !ejecuta(QStringLiteral("MySptTMP"),
                QStringLiteral("CREATE TEMPORARY TABLE %1 SELECT * FROM %2 WHERE %3;")
                    .arg(copia, QLatin1String(t.tabla), filtro))
            || !ejecuta(QStringLiteral("MySptTMP"),
                QStringLiteral("ALTER TABLE %1 MODIFY %2 BIGINT NOT NULL DEFAULT 0;")
                    .arg(copia, QLatin1String(t.clave))))
            return false;
    }
    // A new order needs its single row at once, because the setters below are plain updates and
    // would change nothing in an empty table.
    if (idProduccion == 0)
        return ejecuta(QStringLiteral("MyQProduccion"),
            QStringLiteral(
                "INSERT INTO ProduccionTMP (Id_Entidad, Id_Sucursal, FechaHoraAlta, TipoFinalidad, "
                "Id_Usuario, Estado) VALUES (%1, %2, NOW(), 1, %3, 5);")
                .arg(GetIdEntidadActiva())
                .arg(GetIdSucursalActiva())
                .arg(GetIdUsuarioActivo()));
    return true;
}

QSqlRecord TProduccionEdicion::Orden() const
{
    // Without a row the record is empty, and a field read from it by name converts to 0 or empty
    // text. Callers therefore see the deposit or the document as 0.
    ConsultaSQL q(kPropietario, QStringLiteral("MyQProduccion"));
    if (q.ejecutar(QStringLiteral("SELECT * FROM ProduccionTMP LIMIT 1")) && q.siguiente())
        return q.registro();
    return {};
}

QString TProduccionEdicion::SqlArticulos()
{
    return QStringLiteral(
        "SELECT *, GetCodArticulo(Id_Articulo)AS CodArt, GetDescripcionArticulo(Id_Articulo)AS CodDesc, "
        "zttables.GetDescripcionUnidadDeMedida(Id_Unidad)AS UnidadStr, GetNombreEstado(Estado)AS EstadoStr "
        "FROM ProduccionArticulosTMP WHERE NOT(Estado = 22) ORDER BY Orden");
}

QString TProduccionEdicion::SqlInsumos(int idArticulo)
{
    // Plus signs show the depth in the tree: an input of level 1 gets none, one of level 3 gets
    // "++".
    return QStringLiteral(
        "SELECT *, CONCAT(REPEAT('+', (Nivel - 1)),' ', GetCodArticulo(Id_ArtInsumo), ' - ', "
        "GetDescripcionArticulo(Id_ArtInsumo))AS CodDescInsumo, "
        "zttables.GetDescripcionUnidadDeMedida(Id_Unidad)AS UnidadStr FROM ProduccionArticulosInsumosTMP "
        "WHERE (Id_Articulo = %1)AND NOT(Estado = 22) ORDER BY Orden;")
        .arg(idArticulo);
}

void TProduccionEdicion::SetFinalidad(quint8 finalidad)
{
    // Any value other than 2 is stored as 1. No WHERE is needed, since the copy holds one order,
    // and the order counts as modified only when the update succeeded.
    if (ejecuta(QStringLiteral("MyQProduccion"),
            QStringLiteral("UPDATE ProduccionTMP SET TipoFinalidad:= %1").arg(finalidad == 2 ? 2 : 1)))
        m_modificado = true;
}

void TProduccionEdicion::SetDeposito(int idDeposito)
{
    // With deposit 0, FaltantesStock compares against the general stock instead of one deposit.
    if (ejecuta(QStringLiteral("MyQProduccion"),
            QStringLiteral("UPDATE ProduccionTMP SET Id_DepositoStock:= %1;").arg(idDeposito)))
        m_modificado = true;
}

void TProduccionEdicion::SetResponsable(qint64 idEmpresa)
{
    if (ejecuta(QStringLiteral("MyQProduccion"),
            QStringLiteral("UPDATE ProduccionTMP SET Id_EmpResponsable:= %1;").arg(idEmpresa)))
        m_modificado = true;
}

// Works out the input tree of an article for a quantity and adds it to the copy as new rows. Rows
// already there are not touched, so a caller replacing a tree has to mark the old rows with state
// 22 first; otherwise both sets would count.
bool TProduccionEdicion::explotar(int idArticulo, double cantidad)
{
    double costo = 0;
    TARInsumos insumos;
    if (!CalculaInsumosArbol(idArticulo, costo, insumos, cantidad))
        return false;
    QStringList filas;
    for (const TRInsumo& i : insumos) {
        // Entries without an article are not inputs and give no row.
        if (i.IdArtInsumo == 0)
            continue;
        const QString cant = SqlFloat(i.Cantidad, 9);
        // The values follow the column list of the INSERT below, position by position. The
        // quantity goes in twice, as CantidadOriIns and as Cantidad. In a new order Id_Produccion
        // is still 0 here, and guardarNueva fills it in later.
        const QStringList valores { QString::number(m_idProduccion), QString::number(idArticulo),
            QString::number(i.IdArtInsumo), SqlStr(i.Orden), cant, cant, SqlFloat(i.CostoUnit, 9),
            SqlFloat(i.CostoXCantidad, 9), i.TieneInsumos ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
            QString::number(i.Nivel), QStringLiteral("GetIdUnidadMedidaArticulo(%1)").arg(i.IdArtInsumo),
            QStringLiteral("20") };
        filas << u'(' + valores.join(QStringLiteral(", ")) + u')';
    }
    // An INSERT whose VALUES has no rows is not valid SQL, so an article without inputs answers
    // false.
    if (filas.isEmpty())
        return false;
    return ejecuta(QStringLiteral("MyQInsumos"),
        QStringLiteral(
            "INSERT INTO ProduccionArticulosInsumosTMP (Id_Produccion, Id_Articulo, Id_ArtInsumo, Orden, "
            "CantidadOriIns, Cantidad, CostoUnit, CostoXCantidad, TieneInsumos, Nivel, Id_Unidad, Estado) "
            "VALUES ")
            + filas.join(QStringLiteral(", ")));
}

// Adds one article to the copy after checking it, then explodes its inputs. The tests run in a
// fixed order and the first that fails decides the answer, all before anything is written.
TAgregaArticulo TProduccionEdicion::AgregarArticulo(const TRCompDetalle& linea)
{
    TRArticulo a;
    if (linea.IdArticulo == 0 || !LeerArticulo(LeerArtXId, linea.IdArticulo, a))
        return TAgregaArticulo::Error;
    const QString codigo = a.Codigo.trimmed();
    // An article may have one active row only. The other methods find rows by Id_Articulo, so a
    // second row would be changed, confirmed or moved together with the first. An article removed
    // earlier can be added again, because state 22 does not count.
    if (valor(QStringLiteral("MyQInt"),
            QStringLiteral(
                "SELECT COUNT(*) FROM ProduccionArticulosTMP WHERE (Id_Articulo = %1)AND NOT(Estado = 22)")
                .arg(a.IdArticulo))
            .toInt()
        > 0) {
        MsjError(QStringLiteral("El Artículo (") + codigo + QStringLiteral(") ya se encuentra asignado."));
        return TAgregaArticulo::Repetido;
    }
    if (!a.ManejaStock) {
        MsjInfo(QStringLiteral("El Artículo (") + codigo
            + QStringLiteral(") no maneja Stock, imposible producir."));
        return TAgregaArticulo::SinStock;
    }
    int cantInsumos = 0;
    if (!GetCantInsumosArticulo(a.IdArticulo, cantInsumos) || cantInsumos == 0) {
        MsjInfo(QStringLiteral("El Artículo (") + codigo
            + QStringLiteral(") no posee Insumos, imposible producir."));
        return TAgregaArticulo::SinInsumos;
    }
    // guardarNueva refuses an order with more articles than this limit, so the limit is enforced
    // as they are added.
    if (articulosCopia().size() >= kMaxArticulosProduccion) {
        MsjError(QStringLiteral("La Producción ya contiene %1 Artículos, no pueden agregarse más.")
                     .arg(kMaxArticulosProduccion));
        return TAgregaArticulo::Completa;
    }
    // Rounded once, so that the article row and its inputs are worked out from the same quantity.
    const double cantidad = RedondearStr(2, linea.Cantidad);
    // The new row goes last: with positions 1, 2 and 5 it gets 6. In an empty list MAX is NULL and
    // IFNULL makes the position 1; the aggregate still returns one row, so the insert takes place.
    if (!ejecuta(QStringLiteral("MyQArticulos"),
            QStringLiteral(
                "INSERT INTO ProduccionArticulosTMP (Id_Produccion, Id_Articulo, Cantidad, Id_Unidad, "
                "Id_Usuario, Orden, Estado) SELECT %1, %2, %3, %4, %5, IFNULL(MAX(Orden), 0) + 1, 5 "
                "FROM ProduccionArticulosTMP WHERE NOT(Estado = 22)")
                .arg(m_idProduccion)
                .arg(a.IdArticulo)
                .arg(SqlFloat(cantidad, 2))
                .arg(linea.IdUnidadMedida != 0 ? int(linea.IdUnidadMedida) : 7)
                .arg(GetIdUsuarioActivo())))
        return TAgregaArticulo::Error;
    // Set before the explosion, because the article row is already in the copy.
    m_modificado = true;
    explotar(a.IdArticulo, cantidad);
    return TAgregaArticulo::Agregado;
}

// Replaces the articles of the copy with those of a customer order that can be produced. The tests
// on the order come before the first update, so a refused one leaves the copy as it was.
// TipoFinalidad is not changed here, and DescripcionPropuesta mentions the customer order only
// when it is 2.
TAsignaPedido TProduccionEdicion::AsignarPedido(int idPedido)
{
    if (idPedido <= 0)
        return TAsignaPedido::Error;
    // Leaving out the current order lets the same customer order be assigned to it again. Orders
    // in state 3 or 22 do not hold a customer order either.
    const int usados = valor(QStringLiteral("MyQInt"),
        QStringLiteral("SELECT COUNT(*) FROM Produccion WHERE (Id_CompPedido = %1)AND NOT(Estado IN(3,22))"
                       "AND NOT(Id_Produccion = %2)")
            .arg(idPedido)
            .arg(m_idProduccion))
                           .toInt();
    if (usados > 0) {
        MsjError(QStringLiteral("El Pedido ") + (G::nroLegal ? G::nroLegal(idPedido) : QString())
            + QStringLiteral(", ya se encuentra asignado a otra Producion"));
        return TAsignaPedido::YaAsignado;
    }
    QList<std::pair<int, double>> lineas;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQPedido"));
        // The two server functions ask what AgregarArticulo checks for a single article: stock
        // handling and inputs. Grouping keeps one row per article, so lines of 3 and 4.5 of the
        // same article become one of 7.5.
        if (!q.ejecutar(QStringLiteral("SELECT Id_Articulo, SUM(Cantidad)AS Cantidad FROM Ventas WHERE "
                                       "(Id_Comprobante = %1)AND NOT(Estado "
                                       "IN(3,22)) AND ArticuloManejaStock(Id_Articulo) AND "
                                       "ArticuloPoseeInsumos(Id_Articulo) GROUP BY "
                                       "Id_Articulo;")
                            .arg(idPedido)))
            return TAsignaPedido::Error;
        while (q.siguiente())
            lineas.append({ q.valor(0).toInt(), q.valor(1).toDouble() });
    }
    if (lineas.isEmpty()) {
        MsjError(QStringLiteral("El comprobante : ")
            + (G::nombreAbrevYNro ? G::nombreAbrevYNro(idPedido) : QString()) + u'\n'
            + QStringLiteral("no posee Artículos aptos para la producción,")
            + QStringLiteral(
                " como pueden ser Artículos con no manejen Stock o Artículos que no posean Insumos."));
        return TAsignaPedido::SinArticulosAptos;
    }
    if (lineas.size() > kMaxArticulosProduccion) {
        MsjError(QStringLiteral(
            "El Pedido tiene más de %1 Artículos aptos para la producción, no puede asignarse.")
                     .arg(kMaxArticulosProduccion));
        return TAsignaPedido::Excedido;
    }
    // All current rows are retired, not only those the new order brings again, so nothing from an
    // earlier selection stays active.
    if (!ejecuta(QStringLiteral("MySptTMP"), QStringLiteral("UPDATE ProduccionArticulosTMP SET Estado:= 22;"))
        || !ejecuta(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE ProduccionArticulosInsumosTMP SET Estado:= 22;")))
        return TAsignaPedido::Error;
    QStringList filas;
    // Positions are numbered from 1 in the order the rows were read, and the quantity is rounded
    // as in AgregarArticulo.
    for (int i = 0; i < lineas.size(); ++i)
        filas << QStringLiteral("(%1, %2, %3, GetIdUnidadMedidaArticulo(%2), %4, %5, 5)")
                     .arg(m_idProduccion)
                     .arg(lineas.at(i).first)
                     .arg(SqlFloat(RedondearStr(2, lineas.at(i).second), 2))
                     .arg(GetIdUsuarioActivo())
                     .arg(i + 1);
    if (!ejecuta(QStringLiteral("MySptTMP"),
            QStringLiteral(
                "INSERT INTO ProduccionArticulosTMP (Id_Produccion, Id_Articulo, Cantidad, Id_Unidad, "
                "Id_Usuario, Orden, Estado) VALUES ")
                + filas.join(QStringLiteral(", ")))
        || !ejecuta(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE ProduccionTMP SET Id_CompPedido:= %1;").arg(idPedido)))
        return TAsignaPedido::Error;
    // The rows and the link to the customer order are in the copy by now, so the order counts as
    // modified whatever the explosions below answer.
    m_modificado = true;
    // Several lines of one article are produced together: the explosion takes their sum.
    for (const auto& l : lineas)
        explotar(l.first, RedondearStr(2, l.second));
    return TAsignaPedido::Asignado;
}

bool TProduccionEdicion::CambiarCantidad(int idArticulo, double cantidad)
{
    // The old input rows are retired and a new tree is worked out for the rounded quantity,
    // instead of scaling the rows already there.
    const double c = RedondearStr(2, cantidad);
    if (!ejecuta(QStringLiteral("MyQArticulos"),
            QStringLiteral("UPDATE ProduccionArticulosTMP SET Cantidad:= %1 WHERE (Id_Articulo = %2)AND "
                           "NOT(Estado = 22)")
                .arg(SqlFloat(c, 2))
                .arg(idArticulo))
        || !ejecuta(QStringLiteral("MyQInsumos"),
            QStringLiteral("UPDATE ProduccionArticulosInsumosTMP SET Estado:= 22 WHERE (Id_Articulo = %1)")
                .arg(idArticulo)))
        return false;
    m_modificado = true;
    explotar(idArticulo, c);
    return true;
}

bool TProduccionEdicion::EliminarArticulo(int idArticulo)
{
    // Marking keeps the row's Id_ProduccionArts, through which guardarExistente carries state 22
    // to the stored article. A row deleted from the copy would leave the stored one active.
    if (!ejecuta(QStringLiteral("MyQArticulos"),
            QStringLiteral("UPDATE ProduccionArticulosTMP SET Estado:= 22 WHERE (Id_Articulo = %1)")
                .arg(idArticulo))
        || !ejecuta(QStringLiteral("MyQInsumos"),
            QStringLiteral("UPDATE ProduccionArticulosInsumosTMP SET Estado:= 22 WHERE (Id_Articulo = %1)")
                .arg(idArticulo)))
        return false;
    m_modificado = true;
    return true;
}

bool TProduccionEdicion::RefrescarInsumos(int idArticulo)
{
    // Only the inputs are retired. The article row stays active, so its quantity can still be read
    // for the new explosion.
    if (!ejecuta(QStringLiteral("MyQInsumos"),
            QStringLiteral("UPDATE ProduccionArticulosInsumosTMP SET Estado:= 22 WHERE (Id_Articulo = %1)")
                .arg(idArticulo)))
        return false;
    m_modificado = true;
    return explotar(idArticulo, CantidadArticulo(idArticulo));
}

// Moves an article one place by exchanging positions with its neighbour: up for a negative
// sentido, down for 0 or more.
bool TProduccionEdicion::Mover(int idArticulo, int sentido)
{
    QList<std::pair<int, int>> filas; // article, position
    ConsultaSQL q(kPropietario, QStringLiteral("MyQArticulos"));
    if (!q.ejecutar(
            QStringLiteral("SELECT Id_Articulo, Orden FROM ProduccionArticulosTMP WHERE NOT(Estado = 22) "
                           "ORDER BY Orden, Id_Articulo")))
        return false;
    while (q.siguiente())
        filas.append({ q.valor(0).toInt(), q.valor(1).toInt() });
    // Ends at filas.size() when the article is not in the list, which the test below catches.
    int i = 0;
    while (i < filas.size() && filas.at(i).first != idArticulo)
        ++i;
    const int j = i + (sentido < 0 ? -1 : 1);
    // Refuses a list with fewer than two rows, an unknown article, moving the first one up and
    // moving the last one down.
    if (filas.size() < 2 || i >= filas.size() || j < 0 || j >= filas.size())
        return false;
    // Positions that tie are told apart by the list's own order.
    const int a = filas.at(i).second == filas.at(j).second ? j + 1 : filas.at(j).second;
    // With positions 1, 2 and 3, moving the second article up gives it 1 and its neighbour 2. If
    // both had position 0, their places in the list serve instead: j + 1 is 1 and i + 1 is 2,
    // which gives the same result.
    const int b = filas.at(i).second == filas.at(j).second ? i + 1 : filas.at(i).second;
    // Rows are found by article and not by position, so the first update does not affect which row
    // the second one changes.
    return ejecuta(QStringLiteral("MyQArticulos"),
               QStringLiteral("UPDATE ProduccionArticulosTMP SET Orden:= %1 WHERE (Id_Articulo = %2)AND "
                              "NOT(Estado = 22)")
                   .arg(a)
                   .arg(idArticulo))
        && ejecuta(QStringLiteral("MyQArticulos"),
            QStringLiteral(
                "UPDATE ProduccionArticulosTMP SET Orden:= %1 WHERE (Id_Articulo = %2)AND NOT(Estado = 22)")
                .arg(b)
                .arg(filas.at(j).first));
}

double TProduccionEdicion::CostoInsumos(int idArticulo) const
{
    // Only level 1 is summed, because deeper rows break those inputs down further. Without rows
    // the grouped query returns nothing and the cost is 0.
    return valor(QStringLiteral("MyQCosto"),
        QStringLiteral(
            "SELECT SUM(CostoXCantidad)AS Result FROM ProduccionArticulosInsumosTMP WHERE (Id_Articulo = "
            "%1)AND NOT(Estado = 22)AND(Nivel = 1) GROUP BY Nivel;")
            .arg(idArticulo))
        .toDouble();
}

double TProduccionEdicion::CantidadArticulo(int idArticulo) const
{
    // 0 when the article has no active row.
    return valor(QStringLiteral("MyQArticulos"),
        QStringLiteral("SELECT Cantidad FROM ProduccionArticulosTMP WHERE (Id_Articulo = %1)AND NOT(Estado = "
                       "22) LIMIT 1")
            .arg(idArticulo))
        .toDouble();
}

quint8 TProduccionEdicion::EstadoArticulo(int idArticulo) const
{
    // State 0 stands for an article that is not active in the copy.
    return quint8(valor(QStringLiteral("MyQArticulos"),
        QStringLiteral(
            "SELECT Estado FROM ProduccionArticulosTMP WHERE (Id_Articulo = %1)AND NOT(Estado = 22) LIMIT 1")
            .arg(idArticulo))
                      .toUInt());
}

QList<int> TProduccionEdicion::ArticulosPendientes() const
{
    QList<int> ids;
    // Every active article not yet produced counts, in the order of the list.
    for (const TArticuloCopia& a : articulosCopia())
        if (a.estado != kEstadoProdProducido)
            ids << a.idArticulo;
    return ids;
}

// Describes the level 1 inputs whose stock does not cover the quantity needed, the same inputs
// ConfirmarArticulo takes out. It only builds text and stops nothing by itself; the text is empty
// when nothing is short or when the inputs could not be read.
QString TProduccionEdicion::FaltantesStock(int idArticulo) const
{
    const int deposito = Orden().value(QStringLiteral("Id_DepositoStock")).toInt();
    const QString formato = GetFormatoImporte();
    QString texto;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQInsumos"));
    if (!q.ejecutar(
            QStringLiteral("SELECT Id_ArtInsumo, Cantidad, GetCodArticulo(Id_ArtInsumo), "
                           "GetDescripcionArticulo(Id_ArtInsumo) FROM ProduccionArticulosInsumosTMP WHERE "
                           "(Id_Articulo = %1)AND(Nivel = 1)AND NOT(Estado = 22) ORDER BY Orden")
                .arg(idArticulo)))
        return texto;
    while (q.siguiente()) {
        const int insumo = q.valor(0).toInt();
        const double requerido = q.valor(1).toDouble();
        // A deposit on the order limits the comparison to that deposit; without one the general
        // stock counts.
        const double disponible
            = deposito != 0 ? GetStockDepositoArticulo(insumo, deposito) : GetStockGralArticulo(insumo);
        // Exactly enough is enough: needing 10 with 10 available adds nothing, while 7.5 available
        // adds the message with both amounts.
        if (requerido <= disponible)
            continue;
        texto += QStringLiteral("No hay Stock suficiente de ") + q.valor(2).toString().trimmed() + u' '
            + q.valor(3).toString().trimmed() + QStringLiteral(", para Realizar la operación.") + u'\n'
            + QStringLiteral(" • Stock requerido : ") + FormatFloat(formato, requerido) + u'\n'
            + QStringLiteral(" • Stock disponible : ") + FormatFloat(formato, disponible) + u'\n';
    }
    return texto;
}

// Records an article as produced: its inputs leave the stock, the product enters, and the state
// changes in the copy, the stored article and the document line. The order needs its document,
// which guardarNueva creates, so a new order has to be saved before this can succeed.
bool TProduccionEdicion::ConfirmarArticulo(int idArticulo)
{
    const QSqlRecord orden = Orden();
    const int idComp = orden.value(QStringLiteral("Id_Comprobante")).toInt();
    TRComprobante doc;
    if (idArticulo == 0 || idComp == 0 || !G::leerComprobante || !G::leerComprobante(idComp, doc))
        return false;
    const int deposito = orden.value(QStringLiteral("Id_DepositoStock")).toInt();
    const double cantidad = CantidadArticulo(idArticulo);
    // The key of the stored article row. It is 0 for a row added in the editor, and then there is
    // no stored row to update below.
    const qint64 idFila = valor(QStringLiteral("MyQArticulos"),
        QStringLiteral("SELECT Id_ProduccionArts FROM ProduccionArticulosTMP WHERE (Id_Articulo = %1)AND "
                       "NOT(Estado = 22) "
                       "LIMIT 1")
            .arg(idArticulo))
                              .toLongLong();
    // The inputs are read into a list first, so the query is closed before the transaction starts
    // to write.
    QList<std::pair<int, double>> insumos;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQInsumos"));
        if (!q.ejecutar(
                QStringLiteral("SELECT Id_ArtInsumo, Cantidad FROM ProduccionArticulosInsumosTMP WHERE "
                               "(Id_Articulo = %1)AND(Nivel = 1)AND NOT(Estado = 22) ORDER BY Orden;")
                    .arg(idArticulo)))
            return false;
        while (q.siguiente())
            insumos.append({ q.valor(0).toInt(), q.valor(1).toDouble() });
    }
    // The inputs out, the product in and its state move together or not at all.
    return EjecutaTransaccion(kPropietario, [&] {
        // The sign gives the direction. For a product of quantity 1 with inputs of 2 and 0.5, the
        // movements are -2, -0.5 and +1, all against the order's document.
        for (const auto& i : insumos)
            if (!InsertarStock(deposito, idComp, i.first, doc.IdEntidad, 0, 0, -i.second))
                return false;
        // The && chain stops at the first step that fails, and the false it gives becomes the
        // result of the transaction's function.
        return InsertarStock(deposito, idComp, idArticulo, doc.IdEntidad, 0, 0, RedondearStr(2, cantidad))
            && ejecuta(QStringLiteral("MyQEstado"),
                QStringLiteral("UPDATE ProduccionArticulosTMP SET Estado:= 11 WHERE (Id_Articulo = %1)AND "
                               "NOT(Estado = 22)")
                    .arg(idArticulo))
            && (idFila == 0
                || ejecuta(QStringLiteral("MyQEstado"),
                    QStringLiteral(
                        "UPDATE ProduccionArticulos SET Estado:= 11 WHERE (Id_ProduccionArts = %1)")
                        .arg(idFila)))
            && ejecuta(QStringLiteral("MyQEstado"),
                QStringLiteral(
                    "UPDATE Ventas SET Estado:= 11 WHERE (Id_Comprobante = %1)AND(Id_Articulo = %2)AND "
                    "NOT(Estado IN(3,22))")
                    .arg(idComp)
                    .arg(idArticulo));
    });
}

bool TProduccionEdicion::Finalizar()
{
    // Counts state 5, the one AgregarArticulo and AsignarPedido give to new rows. Removed articles
    // have state 22 and do not hold the order back.
    const int pendientes = valor(QStringLiteral("MyQInt"),
        QStringLiteral("SELECT COUNT(*) FROM ProduccionArticulosTMP WHERE (Estado = 5)"))
                               .toInt();
    if (pendientes > 0) {
        MsjError(QStringLiteral("La producción aun contiene Productos en Estado Pendiente."));
        return false;
    }
    // The copy is updated too, because guardarExistente writes its state over the stored one. With
    // id 0 there is no stored order yet, and guardarNueva later inserts the row with the state set
    // here.
    return ejecuta(QStringLiteral("MyQProduccion"), QStringLiteral("UPDATE ProduccionTMP SET Estado:= 42;"))
        && (m_idProduccion == 0
            || ejecuta(QStringLiteral("MyQProduccion"),
                QStringLiteral("UPDATE Produccion SET Estado:= 42 WHERE (Id_Produccion = %1);")
                    .arg(m_idProduccion)));
}

bool TProduccionEdicion::Guardar()
{
    // Id 0 marks an order that has never been stored. A failed save leaves the modified flag as it
    // was, so the changes still count as unsaved.
    const bool ok = m_idProduccion == 0 ? guardarNueva() : guardarExistente();
    if (ok)
        m_modificado = false;
    return ok;
}

// Stores a new order in one transaction: the document and its lines first, then the order row, and
// last the children once they carry the new ids.
bool TProduccionEdicion::guardarNueva()
{
    if (!G::proxNroComprobante || !G::insertaComprobante || !G::insertaRenglones)
        return false;
    // What a document line takes from an article row, gathered before the transaction. Code and
    // description are cut to 20 and 120 characters when read.
    struct TLinea {
        int idArticulo;
        QString codigo;
        QString descripcion;
        double cantidad;
        quint8 estado;
    };
    QList<TLinea> lineas;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQArticulos"));
        if (!q.ejecutar(QStringLiteral(
                "SELECT Id_Articulo, GetCodArticulo(Id_Articulo), GetDescripcionArticulo(Id_Articulo), "
                "Cantidad, Estado FROM ProduccionArticulosTMP WHERE NOT(Estado = 22) ORDER BY Orden")))
            return false;
        while (q.siguiente())
            lineas.append({ q.valor(0).toInt(), q.valor(1).toString().left(20),
                q.valor(2).toString().left(120), q.valor(3).toDouble(), quint8(q.valor(4).toUInt()) });
    }
    // The lines are written into detalle by index, so their number is checked before the
    // transaction begins.
    if (lineas.size() > kMaxArticulosProduccion)
        return false;
    const TTablaProduccion& orden = kTablas[0];
    const QString columnas = columnasSinClave(orden);
    qint64 id = 0;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        TRComprobante c;
        // Fills the new document with the next number of the production kind; the rest of the
        // record is completed before it is inserted.
        if (!G::proxNroComprobante(kTipoComprobanteProduccion, c))
            return false;
        c.Estado = 20;
        // A document without an id cannot be linked to the order, so it counts as a failure even
        // when the insert answers true.
        if (!G::insertaComprobante(c) || c.IdComprobante == 0)
            return false;
        if (!lineas.isEmpty()) {
            // The braces set every entry to its defaults, so those after the last article stay
            // blank. An order without articles gets a document without lines.
            TARCompDetalle detalle {};
            for (int i = 0; i < lineas.size(); ++i) {
                TRCompDetalle& d = detalle[i];
                d.IdArticulo = lineas.at(i).idArticulo;
                d.CodigoArticulo = lineas.at(i).codigo;
                d.DescripcionArticulo = lineas.at(i).descripcion;
                d.Cantidad = lineas.at(i).cantidad;
                d.Estado = lineas.at(i).estado;
            }
            if (!G::insertaRenglones(c, detalle))
                return false;
        }
        // A query object of its own instead of ejecuta, because the key given to the inserted row
        // has to be read from it.
        ConsultaSQL q(kPropietario, QStringLiteral("MyQInsert"));
        if (!q.ejecutar(
                QStringLiteral("INSERT INTO Produccion (%1) SELECT %1 FROM ProduccionTMP;").arg(columnas)))
            return false;
        id = q.idInsertado();
        if (id == 0)
            return false;
        const QString idc = QString::number(c.IdComprobante);
        const QString idp = QString::number(id);
        // The new ids go into the copies before the children are stored, since insertaDesdeCopia
        // copies Id_Produccion as it finds it. If the order gets 57 and the document 812, the
        // article rows carry both numbers when they are inserted; without this step they would be
        // stored under order 0.
        const QStringList script {
            QStringLiteral("UPDATE Produccion SET Id_Comprobante:= %1 WHERE (Id_Produccion = %2);")
                .arg(idc, idp),
            QStringLiteral("UPDATE ProduccionTMP SET Id_Produccion:= %1, Id_Comprobante:= %2;").arg(idp, idc),
            QStringLiteral("UPDATE ProduccionArticulosTMP SET Id_Produccion:= %1, Id_Comprobante:= %2;")
                .arg(idp, idc),
            QStringLiteral("UPDATE ProduccionArticulosInsumosTMP SET Id_Produccion:= %1;").arg(idp),
            QStringLiteral("UPDATE ProduccionArticulosCostosIndirectosTMP SET Id_Produccion:= %1;").arg(idp),
            QStringLiteral("UPDATE ProduccionTareasTMP SET Id_Produccion:= %1;").arg(idp),
        };
        for (const QString& s : script)
            if (!ejecuta(QStringLiteral("MyQSave"), s))
                return false;
        // Starts at 1 because entry 0, the order, is already stored. Rows in state 22 were removed
        // before the first save and are left out.
        for (int t = 1; t < int(std::size(kTablas)); ++t)
            if (!insertaDesdeCopia(kTablas[t], QStringLiteral(" WHERE NOT(Estado = 22)")))
                return false;
        return true;
    });
    if (!ok)
        return false;
    // Taken over only once the transaction has succeeded, so after a failure the next Guardar
    // still treats the order as new.
    m_idProduccion = id;
    return true;
}

bool TProduccionEdicion::guardarExistente()
{
    const QString id = QString::number(m_idProduccion);
    // Stored articles are updated through Id_ProduccionArts, which also carries over state 22 for
    // those removed. Rows with key 0 match no stored row and are inserted by the last step, except
    // those already removed again. The updates name their columns one by one, so a new column has
    // to be added here by hand, unlike in guardarNueva.
    return EjecutaTransaccion(kPropietario, [&] {
        return ejecuta(QStringLiteral("MyQSave"),
                   QStringLiteral("UPDATE Produccion AS P, ProduccionTMP AS T SET P.FechaMaxEntrega = "
                                  "T.FechaMaxEntrega, "
                                  "P.FechaFinalizacion = T.FechaFinalizacion, P.Descripcion = T.Descripcion, "
                                  "P.Id_DepositoStock = "
                                  "T.Id_DepositoStock, P.Id_EmpResponsable = T.Id_EmpResponsable, "
                                  "P.Observacion = T.Observacion, "
                                  "P.Estado = T.Estado WHERE (P.Id_Produccion = %1);")
                       .arg(id))
            && ejecuta(QStringLiteral("MyQSave"),
                QStringLiteral("UPDATE ProduccionArticulos AS P, ProduccionArticulosTMP AS T SET P.Cantidad "
                               "= T.Cantidad, "
                               "P.Id_Unidad = T.Id_Unidad, P.PrecioUnitXInsumos = T.PrecioUnitXInsumos, "
                               "P.PrecioResultado = "
                               "T.PrecioResultado, P.PrecioResultadoUnit = T.PrecioResultadoUnit, "
                               "P.Observacion = T.Observacion, "
                               "P.Orden = T.Orden, P.Estado = T.Estado WHERE (P.Id_ProduccionArts = "
                               "T.Id_ProduccionArts)AND "
                               "(P.Id_Produccion = %1);")
                    .arg(id))
            && insertaDesdeCopia(
                kTablas[1], QStringLiteral(" WHERE (Id_ProduccionArts = 0)AND NOT(Estado = 22)"));
    });
}

// Proposes a description from the document's short name and the order's purpose, either the
// customer order with its company code or stock. Nothing is stored; FijarDescripcion does that.
QString TProduccionEdicion::DescripcionPropuesta() const
{
    const QSqlRecord o = Orden();
    const int idComp = o.value(QStringLiteral("Id_Comprobante")).toInt();
    QString texto = G::nombreAbrevYNro ? G::nombreAbrevYNro(idComp) : QString();
    if (o.value(QStringLiteral("TipoFinalidad")).toInt() == 2) {
        const int pedido = o.value(QStringLiteral("Id_CompPedido")).toInt();
        // Stays at its defaults when there is no hook to read the document, and the text is built
        // all the same.
        TRComprobante p;
        if (G::leerComprobante)
            G::leerComprobante(pedido, p);
        texto += QStringLiteral(" por pedido ") + (G::nroLegal ? G::nroLegal(pedido) : QString())
            + QStringLiteral(" de ") + p.CodigoEmpresa.trimmed();
    } else {
        texto += QStringLiteral(" para Stock");
    }
    return texto;
}

bool TProduccionEdicion::FijarDescripcion(const QString& descripcion)
{
    // An order not stored yet has no row to update.
    if (m_idProduccion == 0)
        return false;
    // Cut before quoting, so the 80 characters are those of the text itself and the closing quote
    // is kept.
    const QString d = SqlStr(descripcion.left(80));
    // Both the stored order and the copy are written. With the old text left in the copy, the next
    // guardarExistente would put it back.
    return ejecuta(QStringLiteral("MyQSave"),
               QStringLiteral("UPDATE Produccion SET Descripcion:= %1 WHERE (Id_Produccion = %2);")
                   .arg(d)
                   .arg(m_idProduccion))
        && ejecuta(
            QStringLiteral("MyQSave"), QStringLiteral("UPDATE ProduccionTMP SET Descripcion:= %1;").arg(d));
}
