#include "ConsultaPorPaginas.h"

#include <algorithm>

TConsultaPorPaginas::TConsultaPorPaginas(QObject* padre)
    : QSqlQueryModel(padre)
{
    // Whatever resets the model (a new page list, setQuery, clear) drops the pages read.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { olvidar(); });
}

void TConsultaPorPaginas::olvidar()
{
    m_filas.clear();
    m_lector = {};
    m_lectorTotal = {};
    m_porPagina = 0;
    m_total = -1;
    m_quedan = false;
}

bool TConsultaPorPaginas::abrir(LectorPagina lector, int filasPorPagina, LectorTotal total)
{
    // The first page is this model's own query (the reset it brings drops the pages before).
    if (!lector || filasPorPagina <= 0 || !lector(0, filasPorPagina, *this)) {
        clear();
        return false;
    }
    // A driver that does not give the size at once brings the page through the base's own fetch.
    while (QSqlQueryModel::canFetchMore())
        QSqlQueryModel::fetchMore();
    m_lector = std::move(lector);
    m_lectorTotal = std::move(total);
    m_porPagina = filasPorPagina;
    m_quedan = QSqlQueryModel::rowCount() >= filasPorPagina;
    return true;
}

bool TConsultaPorPaginas::agregar(int cuantas)
{
    const int desde = rowCount();
    QSqlQueryModel filas;
    if (!m_lector(desde, cuantas, filas)) {
        m_quedan = false;
        return false;
    }
    while (filas.canFetchMore())
        filas.fetchMore();
    const int columnas = record().count();
    QList<QVector<QVariant>> nuevas;
    for (int f = 0; f < filas.rowCount(); ++f) {
        QVector<QVariant> fila(columnas);
        for (int c = 0; c < columnas; ++c)
            fila[c] = filas.data(filas.index(f, c), Qt::EditRole);
        nuevas << std::move(fila);
    }
    // A short page is the last one; a full one may be followed by more.
    m_quedan = cuantas > 0 && nuevas.size() >= cuantas;
    if (!nuevas.isEmpty()) {
        beginInsertRows(QModelIndex(), desde, desde + int(nuevas.size()) - 1);
        m_filas += std::move(nuevas);
        endInsertRows();
    }
    return true;
}

bool TConsultaPorPaginas::cargarTodo()
{
    return !m_quedan || agregar(-1);
}

int TConsultaPorPaginas::total()
{
    if (!m_quedan)
        return rowCount();
    if (m_total < 0 && m_lectorTotal)
        m_total = m_lectorTotal();
    return std::max(m_total, rowCount());
}

QSqlRecord TConsultaPorPaginas::record(int fila) const
{
    QSqlRecord r = QSqlQueryModel::record();
    if (fila < 0 || fila >= rowCount())
        return r;
    for (int c = 0; c < r.count(); ++c)
        r.setValue(c, data(index(fila, c), Qt::EditRole));
    return r;
}

int TConsultaPorPaginas::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : QSqlQueryModel::rowCount(padre) + int(m_filas.size());
}

QVariant TConsultaPorPaginas::data(const QModelIndex& indice, int rol) const
{
    const int primeras = QSqlQueryModel::rowCount();
    if (!indice.isValid() || indice.row() < primeras)
        return QSqlQueryModel::data(indice, rol);
    if (rol != Qt::DisplayRole && rol != Qt::EditRole)
        return QVariant();
    const int f = indice.row() - primeras;
    return f < m_filas.size() ? m_filas.at(f).value(indice.column()) : QVariant();
}

bool TConsultaPorPaginas::canFetchMore(const QModelIndex& padre) const
{
    return !padre.isValid() && (QSqlQueryModel::canFetchMore(padre) || m_quedan);
}

void TConsultaPorPaginas::fetchMore(const QModelIndex& padre)
{
    if (padre.isValid())
        return;
    if (QSqlQueryModel::canFetchMore(padre))
        QSqlQueryModel::fetchMore(padre);
    else if (m_quedan)
        agregar(m_porPagina);
}
