#include "ColumnasVisibles.h"

#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

void MostrarColumnas(
    QTableView* grilla, QSqlQueryModel* consulta, std::initializer_list<TColumnaVisible> columnas)
{
    const QSqlRecord r = consulta->record();
    for (int c = 0; c < r.count(); ++c)
        grilla->setColumnHidden(c, true);
    QHeaderView* cabecera = grilla->horizontalHeader();
    int visual = 0;
    for (const TColumnaVisible& col : columnas) {
        const int c = r.indexOf(QLatin1String(col.campo));
        if (c < 0)
            continue;
        grilla->setColumnHidden(c, false);
        consulta->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(col.titulo));
        grilla->setColumnWidth(c, col.ancho);
        cabecera->moveSection(cabecera->visualIndex(c), visual++);
    }
}
