#include "ListaPorPaginas.h"

#include "ConsultaPorPaginas.h"
#include "ConsultaSQL.h"

namespace {

bool ejecutar(ConsultaSQL& q, const QString& sql, const QVariantList& valores)
{
    if (valores.isEmpty())
        return q.ejecutar(sql);
    if (!q.preparar(sql))
        return false;
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    return q.ejecutarPreparada();
}

} // namespace

bool AbrirListaPorPaginas(TConsultaPorPaginas* modelo, QSqlDatabase db, const QString& propietario,
    const QString& componente, TSqlPagina sqlPagina, const QString& sqlTotal, int filasPorPagina,
    const QVariantList& valores)
{
    if (!modelo || !sqlPagina)
        return false;
    auto lector = [=](int desde, int cuantas, QSqlQuery& filas) {
        QString limite;
        if (cuantas >= 0)
            limite = QStringLiteral("LIMIT %1 OFFSET %2").arg(cuantas).arg(desde);
        else if (desde > 0)
            // The server has no "every row from here on" but the largest row count it takes.
            limite = QStringLiteral("LIMIT 18446744073709551615 OFFSET %1").arg(desde);
        ConsultaSQL q(db, propietario, componente);
        if (!ejecutar(q, sqlPagina(limite), valores))
            return false;
        filas = q.tomar();
        return true;
    };
    TConsultaPorPaginas::LectorTotal total;
    if (!sqlTotal.isEmpty())
        total = [=] {
            ConsultaSQL q(db, propietario, componente + QStringLiteral("Total"));
            if (!ejecutar(q, sqlTotal, valores) || !q.siguiente())
                return -1;
            return q.valor(0).toInt();
        };
    return modelo->abrir(std::move(lector), filasPorPagina, std::move(total));
}

TSqlPagina SqlPaginaAlFinal(const QString& sql)
{
    return [sql](const QString& limite) { return limite.isEmpty() ? sql : sql + u'\n' + limite; };
}
