/*
 * Turns a statement builder and its values into the two readers a TConsultaPorPaginas is opened
 * with, one for a range of rows and one for the total. Both hold copies of what they need, since
 * later pages are read after AbrirListaPorPaginas has returned.
 */
#include "ListaPorPaginas.h"

#include "ConsultaPorPaginas.h"
#include "ConsultaSQL.h"
#include "qmkGanchos.h"

#include <QSqlQueryModel>

bool AbrirListaPorPaginas(TConsultaPorPaginas* modelo, const QString& propietario, const QString& componente,
    TSqlPagina sqlPagina, const QString& sqlTotal, int filasPorPagina, const QVariantList& valores)
{
    if (!modelo || !sqlPagina)
        return false;
    auto lector = [=](int desde, int cuantas, QSqlQueryModel& filas) {
        QString limite;
        // 50 rows from row 100 give "LIMIT 50 OFFSET 100"; a negative cuantas asks for all the
        // remaining rows, and from row 0 that needs no clause.
        if (cuantas >= 0)
            limite = QStringLiteral("LIMIT %1 OFFSET %2").arg(cuantas).arg(desde);
        else if (desde > 0)
            // The server has no "every row from here on" but the largest row count it takes.
            limite = QStringLiteral("LIMIT 18446744073709551615 OFFSET %1").arg(desde);
        const QString sql = sqlPagina(limite);
        if (!valores.isEmpty())
            return AbrirModeloConValores(&filas, sql, valores, propietario, componente);
        ConsultaSQL q(propietario, componente);
        if (!q.ejecutar(sql))
            return false;
        filas.setQuery(q.tomar());
        return true;
    };
    TConsultaPorPaginas::LectorTotal total;
    if (!sqlTotal.isEmpty())
        total = [=] {
            bool ok = false;
            const QVariant n = valores.isEmpty()
                ? ValorSQL(sqlTotal, propietario, componente + QStringLiteral("Total"), &ok)
                : ValorSQL(Ganchos::Conexion(), sqlTotal, valores, propietario,
                    componente + QStringLiteral("Total"), &ok);
            // -1 tells a failed count from a list with 0 rows.
            return ok ? n.toInt() : -1;
        };
    return modelo->abrir(std::move(lector), filasPorPagina, std::move(total));
}

TSqlPagina SqlPaginaAlFinal(const QString& sql)
{
    // The line break keeps the clause effective even if the statement ends in a "--" comment.
    return [sql](const QString& limite) { return limite.isEmpty() ? sql : sql + u'\n' + limite; };
}
