#pragma once
// A query model that reads a long list a page at a time: the first page when the list opens, the
// next ones as the grid scrolls to its last row (fetchMore), and the rest at once when a screen
// needs every row (the last row, a sort by title, printing). Opened any other way (setQuery) it
// is a plain QSqlQueryModel.
//
// The model runs no SQL of its own: the caller's reader runs the page's statement through the
// program's query wrapper and hands the rows over. The pages of one list must come in one total
// order, so that the page after the rows read is the same whenever it is read.

#include <QList>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>
#include <functional>

class TConsultaPorPaginas : public QSqlQueryModel {
public:
    // Reads `cuantas` rows from row `desde` (0 first) into `filas` (setQuery); cuantas < 0: every
    // row from desde on. False when the statement failed (the reader reports it).
    using LectorPagina = std::function<bool(int desde, int cuantas, QSqlQueryModel& filas)>;
    // Every row of the list, read apart; -1 when it failed.
    using LectorTotal = std::function<int()>;

    explicit TConsultaPorPaginas(QObject* padre = nullptr);

    // Shows the first page; false (and no rows) when it could not be read.
    bool abrir(LectorPagina lector, int filasPorPagina, LectorTotal total = {});
    // Whether rows of the list are still unread.
    bool quedanFilas() const { return m_quedan; }
    // Reads every row not read yet in one statement; false when it failed.
    bool cargarTodo();
    // The rows of the whole list, read or not (read apart, once, only while rows remain).
    int total();

    // The row as the query would give it, whichever page brought it.
    QSqlRecord record(int fila) const;
    QSqlRecord record() const { return QSqlQueryModel::record(); }

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre = QModelIndex()) const override;
    void fetchMore(const QModelIndex& padre = QModelIndex()) override;

private:
    void olvidar();
    bool agregar(int cuantas);

    LectorPagina m_lector;
    LectorTotal m_lectorTotal;
    int m_porPagina = 0;
    int m_total = -1;
    bool m_quedan = false;
    // Rows of the pages after the first (the first lives in the model's own query).
    QList<QVector<QVariant>> m_filas;
};
