/*
 * Answers small questions about article sets and categories, and adds the set with code 0 to a
 * company that lacks it. Each function builds its statement and asks the server anew; nothing is
 * kept between calls. Category ranges are stored as text, so they are expanded or parsed here
 * before a category can be matched.
 */
#include "ConjuntosArticulos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkRConj.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("DtModArticulos");

const SentenciasSQL kSql(kPropietario);

// Used both to check for the set and to fetch its id, so the two agree on which row counts as the
// set with code 0.
QString condicionConjuntoTodos(qint64 idEntidad)
{
    return QStringLiteral("WHERE (Id_Entidad = ") + SqlInt64(idEntidad)
        + QStringLiteral(")AND(CodConjunto = 0)\n") + QStringLiteral("     AND ")
        + GetFiltroSis(96, QString());
}

} // namespace

void CreaConjuntoTodosLosArticulos(qint64 idEntidad)
{
    if (!HayConexionPrograma())
        return;
    bool ok = false;
    const int cantidad = ValorSQL(QStringLiteral("SELECT COUNT(*) AS Result\nFROM Articulos_Conjuntos\n")
            + condicionConjuntoTodos(idEntidad),
        kPropietario, QStringLiteral("MyQInt"), &ok)
                             .toInt();
    // A failed count must not be taken for "none", or a database error could lead to a second set
    // with code 0.
    if (!ok || cantidad > 0)
        return;
    EjecutaSQL(kPropietario, QStringLiteral("MyQExec"),
        QStringLiteral(
            "INSERT INTO Articulos_Conjuntos(Id_Entidad, CodConjunto, Nombre, ConjuntoRubros)VALUES\n(")
            + SqlInt64(idEntidad) + QStringLiteral(", 0, ") + SqlStr(kNombreConjuntoTodos)
            + QStringLiteral(", ") + SqlStr(kRangoTodosLosRubros) + QStringLiteral(");"));
}

int GetIdConjuntoTodos(qint64 idEntidad)
{
    return kSql
        .valor(QStringLiteral("MyQInt"),
            QStringLiteral("SELECT Id_Conjunto AS Result\nFROM Articulos_Conjuntos\n")
                + condicionConjuntoTodos(idEntidad) + QStringLiteral("\nLIMIT 1"))
        .toInt();
}

int GetIdConjuntoXRubro(quint16 rubro)
{
    if (rubro == 0 || !HayConexionPrograma())
        return 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTMP"));
    // The values are read by position below, so the order of these columns must stay as it is.
    if (!q.ejecutar(
            QStringLiteral("SELECT Id_Conjunto, CodConjunto, ConjuntoRubros\nFROM Articulos_Conjuntos\n"
                           "WHERE (Id_Entidad = ")
            + SqlInt64(GetIdEntidadActiva()) + QStringLiteral(")AND(Estado = 20)")))
        return 0;
    while (q.siguiente()) {
        // The set with code 0 holds every category and would hide the specific set being looked
        // for.
        if (q.valor(1).toInt() == 0)
            continue;
        const QString rangos = q.valor(2).toString();
        // Compared as text: a set that spells the full range in another way is still tested like
        // the others.
        if (rangos.trimmed() == kRangoTodosLosRubros)
            continue;
        TConjunto2048 rubros;
        // A range text that cannot be parsed only rules out its own set; the search goes on. For
        // category 15, a set with "10-20" ends it.
        if (ConjuntoDesdeTexto(rangos, rubros) && rubros.contiene(rubro))
            return q.valor(0).toInt();
    }
    return 0;
}

// A result of 0 is ambiguous: it is given for a set that does not exist and also for the set whose
// code is 0.
int GetCodConjunto(qint64 idConjunto)
{
    return kSql
        .valor(QStringLiteral("MyQString"),
            QStringLiteral("SELECT CAST(CodConjunto AS CHAR(20))AS RESULT\nFROM Articulos_Conjuntos\nWHERE "
                           "(Id_Conjunto = ")
                + SqlInt64(idConjunto) + u')')
        .toString()
        .toInt();
}

void GetNombreConjunto(qint64 idConjunto, QString& nombre)
{
    // Cleared before the test, so id 0 gives an empty name without a query and never the caller's
    // old text.
    nombre.clear();
    if (idConjunto == 0)
        return;
    nombre
        = kSql.valor(QStringLiteral("MyQString"),
                  QStringLiteral("SELECT Nombre AS Result\nFROM Articulos_Conjuntos\nWHERE (Id_Conjunto = ")
                      + SqlInt64(idConjunto) + QStringLiteral(")LIMIT 1;"))
              .toString();
}

// The name comes from a function stored on the server, not from a table read here.
void GetNombreRubro(int rubro, QString& nombre)
{
    nombre = kSql.valor(QStringLiteral("MyQString"),
                     QStringLiteral("SELECT GetNombreRubroArticulo(") + QString::number(rubro)
                         + QStringLiteral(")AS Result"))
                 .toString();
}

int GetCantArticulosEnRubros(const QString& rangos)
{
    // A text that names no category would give "IN ()", which the server refuses.
    const QString lista = ExpandirRangos(rangos);
    if (lista.isEmpty())
        return 0;
    return kSql
        .valor(QStringLiteral("MyQInt"),
            QStringLiteral("SELECT COUNT(Id_Articulo)AS Result\nFROM Articulos\nWHERE ")
                + GetFiltroSis(96, QString()) + QStringLiteral("\n     AND(Rubro IN (") + lista
                + QStringLiteral("))"))
        .toInt();
}
