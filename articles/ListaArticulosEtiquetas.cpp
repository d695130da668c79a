/*
 * Keeps the temporary list of articles whose labels are to be printed, and hands it to the label
 * printing hook. The list is created empty, changed by adding, removing and setting quantities,
 * and then shown through a model or printed. Removed rows stay in the table with Estado 22, and
 * the reading functions skip them. The table must have been created on the same connection before
 * the other functions are used.
 */
#include "ListaArticulosEtiquetas.h"

#include "ConsultaSQL.h"
#include "ListasPrecios.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DtModEtiquetasArticulos");
// Built from kPropietario, so it must stay below it: objects of one source file are initialised in
// the order they are defined.
const SentenciasSQL kSql(kPropietario);
const QString kLista = QStringLiteral("ListArtsTMP");

// Shared by the table's creation, the insert's column list and its SELECT, which keeps the three
// in the same order.
const QString kColumnas = QStringLiteral(
    "Id_Articulo, Codigo, CodigoExtenso, Descripcion, Rubro, CantidadXPaquete, Peso,\n"
    "       PrecioVenta1, PrecioVenta2, PrecioVenta3, PrecioVenta4, PrecioVenta5, PrecioVenta6");

bool ejecutar(const QString& sql)
{
    return kSql.ejecuta(QStringLiteral("MyQExec"), sql);
}

} // namespace

bool CrearListaEtiquetasArticulos()
{
    // LIMIT 0 copies the column types from Articulos without any row, and the CAST makes Cantidad
    // an integer column. If the drop fails, the creation is not tried.
    return ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ListArtsTMP;"))
        && ejecutar(QStringLiteral("CREATE TEMPORARY TABLE ListArtsTMP\nSELECT ") + kColumnas
            + QStringLiteral(",\n       GetMarcaArticulo(Id_Articulo)AS Marca, Estado, CAST(1 AS SIGNED)AS Cantidad\n"
                             "FROM Articulos\nLIMIT 0;"));
}

bool AgregarListaEtiquetasArticulos(const QString& ids)
{
    // Only a list of whole numbers reaches the statement.
    const QString elegidos = ListaIds(ids);
    // An empty result is a success only when the given text was blank too; otherwise the text was
    // rejected.
    if (elegidos.isEmpty())
        return ids.trimmed().isEmpty();
    QString sql = QStringLiteral("INSERT INTO ListArtsTMP(") + kColumnas
        + QStringLiteral(", Marca, Estado, Cantidad)\nSELECT ") + kColumnas
        + QStringLiteral(",\n       GetMarcaArticulo(Id_Articulo), 20, 1\nFROM Articulos\nWHERE (Id_Articulo IN (")
        + elegidos + QStringLiteral("))");
    // With 5 listed and 7 removed, adding "5,7,9" inserts 7 and 9, since removed rows are not
    // among these ids. An empty list adds no condition because IN () is not valid SQL.
    const QString listados = IdsListaEtiquetasArticulos();
    if (!listados.isEmpty())
        sql += QStringLiteral("AND NOT(Id_Articulo IN (") + listados + QStringLiteral("))");
    return ejecutar(sql + u';');
}

bool QuitarListaEtiquetasArticulos(qint64 idArticulo)
{
    // Marked removed; adding the article again lists it as a new row.
    return ejecutar(QStringLiteral("UPDATE ListArtsTMP\n  SET Estado:= 22\nWHERE (Id_Articulo = ")
        + SqlInt64(idArticulo) + QStringLiteral(");"));
}

bool CantidadListaEtiquetasArticulos(qint64 idArticulo, int cantidad)
{
    // A negative quantity is stored as 0. Rows marked removed are left alone, so an article added
    // again changes only its current row.
    return ejecutar(QStringLiteral("UPDATE ListArtsTMP\n  SET Cantidad:= ") + SqlInt(qMax(0, cantidad))
        + QStringLiteral("\nWHERE (Id_Articulo = ") + SqlInt64(idArticulo) + QStringLiteral(")AND NOT(Estado = 22);"));
}

bool AbrirListaEtiquetasArticulos(QSqlQueryModel* modelo)
{
    ConsultaSQL q(kPropietario, QStringLiteral("QArtsTMP"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Articulo, Codigo, Descripcion, Rubro, Marca, Cantidad\n"
                                   "FROM ListArtsTMP\nWHERE NOT(Estado = 22)")))
        return false;
    // The model receives the query itself, and keeps its previous contents when the query fails.
    modelo->setQuery(q.tomar());
    return true;
}

QString IdsListaEtiquetasArticulos()
{
    QStringList ids;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTMP"));
    // A failed query gives the same empty text as an empty list.
    if (!q.ejecutar(QStringLiteral("SELECT Id_Articulo\nFROM ListArtsTMP\nWHERE NOT(Estado = 22)")))
        return QString();
    while (q.siguiente())
        ids << QString::number(q.valor(0).toLongLong());
    return ids.join(u',');
}

bool ImprimirListaEtiquetasArticulos(quint8 formulario)
{
    namespace G = GanchosEtiquetasPrecios;
    const QString ids = IdsListaEtiquetasArticulos();
    // The hooks are optional and are checked before the form is loaded, so nothing is loaded when
    // there is nothing to print or no way to print it.
    if (ids.isEmpty() || !G::cargaFormularioEtiqueta || !G::imprimeEtiquetasArticulos)
        return false;
    if (!G::cargaFormularioEtiqueta(formulario))
        return false;
    G::imprimeEtiquetasArticulos(QStringLiteral("EtiArticulos"), kLista, ids);
    return true;
}
