// A list read a page at a time, on a small SQLite table of 25 rows in pages of 10: the model on
// its own, and in the browser the screens share (the grid, the row count, End, a sort by title,
// "Seleccionar todos").

#include "ConsultaPorPaginas.h"
#include "qmkBrowser.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int kFilas = 25;
constexpr int kPagina = 10;

struct Lecturas {
    QList<std::pair<int, int>> paginas;
    int totales = 0;
};

// Reads the rows ordered by n; records which pages were asked for and how often the total was.
bool abrir(TConsultaPorPaginas& m, QSqlDatabase db, Lecturas& lecturas, const QString& donde = QString())
{
    const QString sql
        = QStringLiteral("SELECT n, 'fila ' || n AS texto FROM t ") + donde + QStringLiteral(" ORDER BY n");
    return m.abrir(
        [=, &lecturas](int desde, int cuantas, QSqlQueryModel& filas) {
            lecturas.paginas << std::pair { desde, cuantas };
            filas.setQuery(sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(cuantas).arg(desde), db);
            return !filas.lastError().isValid();
        },
        kPagina,
        [=, &lecturas] {
            ++lecturas.totales;
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT COUNT(*) FROM t ") + donde);
            return q.next() ? q.value(0).toInt() : -1;
        });
}

QList<int> valores(const QAbstractItemModel& m)
{
    QList<int> r;
    for (int f = 0; f < m.rowCount(); ++f)
        r << m.data(m.index(f, 0)).toInt();
    return r;
}

QList<int> desde(int primero, int ultimo)
{
    QList<int> r;
    for (int n = primero; n <= ultimo; ++n)
        r << n;
    return r;
}

class TBrowserPrueba : public TqmkBrowser {
public:
    TBrowserPrueba(QSqlDatabase db, Lecturas& lecturas)
        : TqmkBrowser(nullptr, QStringLiteral("Prueba"))
        , m_db(db)
        , m_lecturas(lecturas)
    {
        setPrefijoCantidad(QStringLiteral("Filas : "));
        caja = new QLineEdit(this);
        zonaBusqueda()->addWidget(caja, 0, 0);
        agregarBusqueda(caja, 0);
    }
    QLineEdit* caja;

protected:
    bool ejecutarBusqueda(int, QSqlQueryModel*) override { return abrir(*paginas(), m_db, m_lecturas); }

private:
    QSqlDatabase m_db;
    Lecturas& m_lecturas;
};

} // namespace

class TstConsultaPorPaginas : public QObject {
    Q_OBJECT

    QSqlDatabase m_db;

private slots:
    void initTestCase()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("paginas"));
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_db.open());
        QSqlQuery q(m_db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (n INTEGER PRIMARY KEY)")));
        for (int n = 1; n <= kFilas; ++n)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(n)));
    }

    void paginasAlPedirMas()
    {
        TConsultaPorPaginas m;
        Lecturas l;
        QVERIFY(abrir(m, m_db, l));
        QCOMPARE(valores(m), desde(1, 10));
        QVERIFY(m.canFetchMore());
        m.fetchMore();
        m.fetchMore();
        QCOMPARE(valores(m), desde(1, 25));
        // The short third page was the last: nothing more is asked, and the size needs no count.
        QVERIFY(!m.canFetchMore());
        m.fetchMore();
        QCOMPARE(m.total(), kFilas);
        QCOMPARE(l.totales, 0);
        const QList<std::pair<int, int>> pedidas { { 0, 10 }, { 10, 10 }, { 20, 10 } };
        QCOMPARE(l.paginas, pedidas);
        // A row of a later page reads as one of the first, through the base class too.
        const QSqlQueryModel& base = m;
        QCOMPARE(base.record(22).value(QStringLiteral("texto")).toString(), QStringLiteral("fila 23"));
        QCOMPARE(m.record(3).value(QStringLiteral("n")).toInt(), 4);
        QVERIFY(m.record(25).value(QStringLiteral("n")).isNull());
    }

    void totalYCargarTodo()
    {
        TConsultaPorPaginas m;
        Lecturas l;
        QVERIFY(abrir(m, m_db, l));
        QCOMPARE(m.total(), kFilas);
        QCOMPARE(m.total(), kFilas);
        QCOMPARE(l.totales, 1);
        QVERIFY(m.cargarTodo());
        QCOMPARE(valores(m), desde(1, 25));
        const std::pair<int, int> resto { 10, -1 };
        QCOMPARE(l.paginas.last(), resto);
        QVERIFY(!m.quedanFilas());
    }

    void exactaNoPideOtraVezAlFinal()
    {
        // Exactly one page: the next read comes back empty and ends the list.
        TConsultaPorPaginas m;
        Lecturas l;
        QVERIFY(abrir(m, m_db, l, QStringLiteral("WHERE n <= 10")));
        QVERIFY(m.canFetchMore());
        QSignalSpy insertadas(&m, &QAbstractItemModel::rowsInserted);
        m.fetchMore();
        QCOMPARE(insertadas.count(), 0);
        QVERIFY(!m.canFetchMore());
        QCOMPARE(m.rowCount(), 10);
    }

    void nuevaConsultaOlvidaPaginas()
    {
        TConsultaPorPaginas m;
        Lecturas l;
        QVERIFY(abrir(m, m_db, l));
        m.fetchMore();
        QCOMPARE(m.rowCount(), 20);
        m.setQuery(QStringLiteral("SELECT n FROM t WHERE n < 4 ORDER BY n"), m_db);
        QCOMPARE(valores(m), desde(1, 3));
        QVERIFY(!m.canFetchMore());
        QVERIFY(abrir(m, m_db, l));
        m.clear();
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(!m.canFetchMore());
        // A first page that cannot be read leaves no rows.
        QVERIFY(!m.abrir([](int, int, QSqlQueryModel&) { return false; }, kPagina));
        QCOMPARE(m.rowCount(), 0);
    }

    void browserPorPaginas()
    {
        Lecturas l;
        TBrowserPrueba b(m_db, l);
        // A few rows on screen: a grid whose last row shows asks for the next page by itself.
        b.grilla()->setFixedHeight(90);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        const auto cantidad = [&b] {
            for (QLabel* l : b.findChild<QStatusBar*>()->findChildren<QLabel*>())
                if (l->text().startsWith(QStringLiteral("Filas : ")))
                    return l->text();
            return QString();
        };
        QVERIFY(b.buscar(0));
        QCOMPARE(b.filas(), kPagina);
        // The count comes after the first page is on screen, and is the whole list's.
        QCOMPARE(cantidad(), QStringLiteral("Filas : 10"));
        QCOMPARE(l.totales, 0);
        QTRY_COMPARE(cantidad(), QStringLiteral("Filas : 25"));
        QCOMPARE(b.filas(), kPagina);
        QCOMPARE(l.totales, 1);

        // Page Down past the rows read brings the next page.
        b.irAFila(12);
        QCOMPARE(b.filas(), 20);
        QCOMPARE(b.registroActual().value(QStringLiteral("n")).toInt(), 13);

        // End reads the rest and goes to the real last row.
        b.grilla()->setFocus();
        QTest::keyClick(b.grilla(), Qt::Key_End);
        QCOMPARE(b.filas(), kFilas);
        QCOMPARE(b.registroActual().value(QStringLiteral("n")).toInt(), kFilas);

        // A sort by title sorts the whole list, not the rows read so far.
        QVERIFY(b.buscar(0));
        QCOMPARE(b.filas(), kPagina);
        const int seccion = b.grilla()->horizontalHeader()->logicalIndex(0);
        emit b.grilla()->horizontalHeader()->sectionClicked(seccion);
        emit b.grilla()->horizontalHeader()->sectionClicked(seccion);
        QCOMPARE(b.filas(), kFilas);
        QCOMPARE(b.registro(0).value(QStringLiteral("n")).toInt(), kFilas);

        // Choosing every row chooses the whole list.
        b.setMultiSel(true);
        QVERIFY(b.buscar(0));
        b.seleccionarTodos()->click();
        QCOMPARE(b.filas(), kFilas);
        QCOMPARE(b.grilla()->selectionModel()->selectedRows().size(), kFilas);
    }
};

QTEST_MAIN(TstConsultaPorPaginas)
#include "tst_ConsultaPorPaginas.moc"
