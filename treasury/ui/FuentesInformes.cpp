/*
 * Feeds a report with the rows of a loaded query model, which must outlive the source because only
 * a pointer to it is kept.
 */
#include "FuentesInformes.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

std::unique_ptr<TFuenteReporte> FuenteDeModeloSQL(const QSqlQueryModel& modelo)
{
    const QSqlRecord r = modelo.record();
    QStringList columnas;
    for (int c = 0; c < r.count(); ++c)
        columnas << r.fieldName(c);
    // Shared, so that copies of the lambda advance the same row counter.
    auto fila = std::make_shared<int>(0);
    const QSqlQueryModel* m = &modelo;
    return FuenteDeFilas(columnas, [m, fila](QVariantList& valores) {
        if (*fila >= m->rowCount())
            return false;
        const QSqlRecord r = m->record((*fila)++);
        valores.clear();
        for (int c = 0; c < r.count(); ++c)
            valores << r.value(c);
        return true;
    });
}
