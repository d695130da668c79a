/*
 * Checks typed category ranges against the user's permission, fills the category and set lists,
 * and prepares rows of the set table for saving. The list functions build a statement, run it and
 * hand the result to the caller's model; if the query fails, the model keeps what it had. Scope
 * filters come from GetFiltroSis, where 33 limits rows to the active own company and 32 does not.
 * The set functions change only the model's row, so submitting it is left to the caller.
 */
#include "ArticulosRubros.h"

#include "ConjuntosArticulos.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TablasSimples.h"
#include "qmkGanchos.h"
#include "qmkPermisos.h"
#include "qmkRConj.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <utility>

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosRubros");

// The SELECT part shared by the category lists. Both forms give the same columns, so a model can
// switch between them; a count of 42 comes as 13 blanks and "42". Without the count no subquery
// runs over the articles.
QString consultaCantidad(bool conCantidad)
{
    if (!conCantidad)
        return QStringLiteral(
            "SELECT AR.CodRubro,AR.Nombre,AR.Activo,\n  LPAD('0',15,' ') AS CantArtEnRubro\n");
    return QStringLiteral(
               "SELECT AR.CodRubro,AR.Nombre,AR.Activo,\n  LPAD((SELECT COUNT(*)FROM Articulos AS A\n"
               "        WHERE (A.Rubro = AR.CodRubro)\n        AND")
        + GetFiltroSis(33, QStringLiteral("A")) + QStringLiteral("),15,' ') AS CantArtEnRubro\n");
}

} // namespace

// The empty check comes first, so a range naming no category is refused even for a user without
// restrictions. The message is filled only when the range is not accepted.
TVerificaRangoRubros VerificaRangoRubros(const QString& rango, QString& mensaje)
{
    mensaje.clear();
    if (rango.trimmed().isEmpty() || ExpandirRangos(rango).isEmpty()) {
        mensaje = kDebeAsignarRubro;
        return TVerificaRangoRubros::Vacio;
    }
    QString permitidos;
    if (!PermisoConValor(kPermisoRubrosPermitidos, false, permitidos) || permitidos.isEmpty())
        return TVerificaRangoRubros::Aceptado;
    TConjunto2048 pedidos;
    TConjunto2048 autorizados;
    ConjuntoDesdeTexto(rango, pedidos);
    ConjuntoDesdeTexto(permitidos, autorizados);
    // One category outside is enough to refuse the whole range: with 10 to 20 permitted, asking
    // for 12 and 25 fails because of 25.
    if (ConjuntoIncluido(autorizados, pedidos))
        return TVerificaRangoRubros::Aceptado;
    mensaje = QStringLiteral("El Usuario \"") + Ganchos::UsuarioActivo()
        + QStringLiteral("\", no posee permisos para relizar esta consulta.");
    return TVerificaRangoRubros::NoPermitido;
}

void AbrirConjuntosActivos(QSqlQueryModel* modelo)
{
    if (!modelo || !HayConexionPrograma())
        return;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQConjuntos"));
    if (q.ejecutar(QStringLiteral(
                       "SELECT *,CONCAT(CodConjunto,' - ',Nombre) AS CodNom\nFROM Articulos_Conjuntos\nWHERE")
            + GetFiltroSis(32, QString()) + QStringLiteral("\n  AND Activo\nORDER BY CodConjunto")))
        modelo->setQuery(q.tomar());
}

// A search returns before the switch, so the list kind only matters without one. The two kinds
// that keep categories in use filter on the count column and need conCantidad: with the fixed zero
// they would list nothing.
void AbrirListaRubros(
    QSqlQueryModel* modelo, TListaRubros lista, bool conCantidad, const QString& busca, bool soloActivos)
{
    if (!modelo || !HayConexionPrograma())
        return;
    QString sql = consultaCantidad(conCantidad) + QStringLiteral("FROM Articulos_Rubros AS AR\n");
    ConsultaSQL q(kPropietario, QStringLiteral("MyQRubros"));
    if (!busca.isEmpty()) {
        sql += QStringLiteral("WHERE (AR.Nombre LIKE CONCAT('%', ?, '%'))\n");
        if (soloActivos)
            sql += QStringLiteral("AND AR.Activo\n");
        sql += QStringLiteral("ORDER BY AR.CodRubro");
        // The search text is a value: % and _ in it are taken as they stand.
        QString patron = busca;
        // The backslash is escaped first; done later, it would double the ones added for % and _.
        // The text 5%_a becomes 5\%\_a, while the outer wildcards stay in the statement's CONCAT.
        patron.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        if (!q.preparar(sql))
            return;
        q.enlazar(0, patron);
        if (q.ejecutarPreparada())
            modelo->setQuery(q.tomar());
        return;
    }
    switch (lista) {
    case TListaRubros::Activos:
        sql += QStringLiteral("WHERE AR.Activo\n");
        break;
    case TListaRubros::EnUso:
        // HAVING, because a WHERE clause cannot use the alias CantArtEnRubro. The padded text is
        // compared as a number, so its blanks do not matter.
        sql += QStringLiteral("HAVING NOT(CantArtEnRubro = 0)\n");
        break;
    case TListaRubros::Todos:
        break;
    case TListaRubros::ActivosEnUso:
        sql += QStringLiteral("WHERE AR.Activo\nHAVING NOT(CantArtEnRubro = 0)\n");
        break;
    }
    sql += QStringLiteral("ORDER BY AR.CodRubro");
    if (q.ejecutar(sql))
        modelo->setQuery(q.tomar());
}

// The outputs are cleared first, so a false result leaves an empty name and an inactive flag.
bool LeerRubro(int codRubro, QString& nombre, bool& activo)
{
    nombre.clear();
    activo = false;
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQRubro"));
    if (!q.ejecutar(
            QStringLiteral(
                "SELECT AR.CodRubro,AR.Nombre,AR.Activo\nFROM Articulos_Rubros AS AR\nWHERE (AR.CodRubro = ")
            + QString::number(codRubro) + QStringLiteral(")\nLIMIT 1"))
        || !q.siguiente())
        return false;
    nombre = q.valor(1).toString();
    activo = q.valor(2).toBool();
    return true;
}

// The name is cut before it is made a literal, so the limit of 30 counts typed characters and not
// the quoting.
bool GrabaRubro(int codRubro, const QString& nombre, bool activo)
{
    if (!HayConexionPrograma())
        return false;
    // The names are kept as typed (an empty one stays empty, not NULL).
    return EjecutaSQL(kPropietario, QStringLiteral("MyQRubro"),
        QStringLiteral("UPDATE Articulos_Rubros\n  SET Nombre:= ")
            + SqlStrODefecto(nombre.left(30), QStringLiteral("''")) + QStringLiteral(",\n      Activo:= ")
            + BoolATexto(activo) + QStringLiteral("\nWHERE (CodRubro = ") + QString::number(codRubro)
            + QStringLiteral(");"));
}

// A query model does not follow changes in its table, so the list's last statement is run again. A
// list that was never opened has no statement and stays closed.
void RecargaRubrosCentral()
{
    if (!DtMod || !DtMod->MyQArticulosRubros())
        return;
    QSqlQueryModel* m = DtMod->MyQArticulosRubros();
    const QString sql = m->query().lastQuery();
    if (!sql.isEmpty())
        DtMod->AbrirModelo(m, sql, QStringLiteral("MyQArticulosRubros"));
}

QSqlTableModel* CreaModeloConjuntos(QObject* padre)
{
    return CreaModeloTablaSimple(
        padre, QStringLiteral("Articulos_Conjuntos"), QStringLiteral("CodConjunto"), 33);
}

// Reads the code in descending order and takes the first row: 12 gives 13. Without a connection or
// a value it gives 1.
int ProximoCodConjunto()
{
    if (!HayConexionPrograma())
        return 1;
    const QVariant v = ValorSQL(
        QStringLiteral("SELECT CAST(CodConjunto AS CHAR(20))AS Result\nFROM Articulos_Conjuntos\nWHERE")
            + GetFiltroSis(33, QString()) + QStringLiteral("\nORDER BY CodConjunto DESC\nLIMIT 1"),
        kPropietario, QStringLiteral("MyQInt"));
    return v.isValid() && !v.isNull() ? v.toString().toInt() + 1 : 1;
}

// Fills a row that must already be in the model; an invalid row number changes nothing.
void InicFilaConjunto(QSqlTableModel* modelo, int fila, int codConjunto)
{
    if (!modelo || fila < 0)
        return;
    const auto poner = [&](const char* campo, const QVariant& valor) {
        modelo->setData(modelo->index(fila, modelo->fieldIndex(QLatin1String(campo))), valor);
    };
    poner("Id_Entidad", GetIdEntidadActiva());
    poner("Id_Sucursal", GetIdSucursalActiva());
    poner("Activo", true);
    poner("CodConjunto", codConjunto);
    poner("ConjuntoRubros", kRangoTodosLosRubros);
    poner("Estado", 20);
}

// Cuts Nombre to 80 characters and ConjuntoRubros to 255. Only a text that is too long is written
// back, so the other cells get no edit.
void PreparaConjuntoParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    for (const auto& [campo, largo] : { std::pair { "Nombre", 80 }, std::pair { "ConjuntoRubros", 255 } }) {
        const QModelIndex i = modelo->index(fila, modelo->fieldIndex(QLatin1String(campo)));
        const QString t = modelo->data(i).toString();
        if (t.size() > largo)
            modelo->setData(i, t.left(largo));
    }
}

qint64 IdUltimoConjunto(const QSqlTableModel* modelo)
{
    return IdUltimaAltaTablaSimple(modelo);
}
