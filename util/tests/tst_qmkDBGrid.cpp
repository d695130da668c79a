#include "qmkMensajes.h"
#include "qmkPlanilla.h"
#include "ui/qmkDBGrid.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

class Grabador : public PresentadorMensajes {
public:
    QStringList textos;
    void mensaje(Icono, const QString&, const QString& texto) override { textos << texto; }
    bool siNo(const QString&, const QString&) override { return false; }
    int temporizado(const QString&, int, int) override { return mrCancel; }
    bool confirmaConTecla(const QString&, int) override { return false; }
    void procesoMostrar(int, const QString&) override { }
    void procesoCerrar() override { }
    int conBotones(
        const QString&, const QString&, TMsgDlgType, const TMsgDlgButtons&, const QStringList&) override
    {
        return mrCancel;
    }
};

QStringList columna(const QAbstractItemModel* modelo, int c)
{
    QStringList valores;
    for (int r = 0; r < modelo->rowCount(); ++r)
        valores << modelo->data(modelo->index(r, c)).toString();
    return valores;
}

} // namespace

class TstQmkDBGrid : public QObject {
    Q_OBJECT

    Grabador m_grabador;
    QSqlDatabase m_db;

    std::unique_ptr<QSqlQueryModel> consulta()
    {
        auto modelo = std::make_unique<QSqlQueryModel>();
        modelo->setQuery("SELECT Codigo, Importe, Cantidad, Nombre FROM Articulos", m_db);
        return modelo;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        InstalarPresentadorMensajes(&m_grabador);
        m_db = QSqlDatabase::addDatabase("QSQLITE", "grilla");
        m_db.setDatabaseName(":memory:");
        QVERIFY(m_db.open());
        QSqlQuery q(m_db);
        QVERIFY(q.exec("CREATE TABLE Articulos (Codigo TEXT, Importe REAL, Cantidad INTEGER, Nombre TEXT)"));
        QVERIFY(q.exec("INSERT INTO Articulos VALUES ('B', 10.5, 3, 'Tuerca'), ('A', 2.25, 10, 'Perno'), "
                       "('C', 100, 1, 'Arandela')"));
    }

    void cleanup()
    {
        LiberarGrillas();
        m_grabador.textos.clear();
    }

    void cleanupTestCase() { InstalarPresentadorMensajes(nullptr); }

    // Same title three times: ascending, descending, ascending; numbers sort by value.
    void ordenPorTitulo()
    {
        auto modelo = consulta();
        QTableView grilla;
        TqmkDBGrids* companion = RegistrarGrilla(&grilla, false, modelo.get());
        QVERIFY(companion);
        const QAbstractItemModel* vista = grilla.model();
        const QStringList esperado[]
            = { { "2,25", "10,50", "100,00" }, { "100,00", "10,50", "2,25" }, { "2,25", "10,50", "100,00" } };
        for (const QStringList& orden : esperado) {
            emit grilla.horizontalHeader()->sectionClicked(1);
            QCOMPARE(columna(vista, 1), orden);
        }
        QCOMPARE(ColumnaUltimoTituloClic(), 1);
        QVERIFY(vista->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

        // Another title: its own first click is ascending; the previous title goes back to normal.
        emit grilla.horizontalHeader()->sectionClicked(3);
        QCOMPARE(columna(vista, 3), (QStringList { "Arandela", "Perno", "Tuerca" }));
        QVERIFY(!vista->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(vista->headerData(3, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        // The query itself keeps its rows untouched.
        QCOMPARE(columna(modelo.get(), 0), (QStringList { "B", "A", "C" }));
    }

    // Decimals show as "0.00" does: two decimals, no thousands separator.
    void decimalesSinSeparadorDeMiles()
    {
        QSqlQueryModel modelo;
        modelo.setQuery("SELECT 1234567.5 AS Importe, -1234.125 AS Otro", m_db);
        QTableView grilla;
        RegistrarGrilla(&grilla, false, &modelo);
        const QAbstractItemModel* vista = grilla.model();
        QCOMPARE(vista->index(0, 0).data().toString(), QStringLiteral("1234567,50"));
        QCOMPARE(vista->index(0, 1).data().toString(), QStringLiteral("-1234,13"));
    }

    void opcionesYColores()
    {
        auto modelo = consulta();
        QTableView soloLectura;
        QTableView editable;
        RegistrarGrilla(&soloLectura, false, modelo.get());
        RegistrarGrilla(&editable, true, modelo.get());
        QCOMPARE(soloLectura.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(soloLectura.selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(soloLectura.verticalHeader()->isHidden());
        QVERIFY(editable.editTriggers() != QAbstractItemView::NoEditTriggers);
        QVERIFY(!editable.verticalHeader()->isHidden());

        const QAbstractItemModel* m = soloLectura.model();
        QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xE7, 0xF1, 0xE7));
        QVERIFY(!m->data(m->index(1, 0), Qt::BackgroundRole).isValid());
        QCOMPARE(m->data(m->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xE7, 0xF1, 0xE7));
        QCOMPARE(
            m->data(m->index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

        LiberarGrilla(&soloLectura);
        QVERIFY(!CompanionDeGrilla(&soloLectura));
        QCOMPARE(soloLectura.model(), modelo.get());
        QVERIFY(CompanionDeGrilla(&editable));
    }

    void limiteDeGrillas()
    {
        auto modelo = consulta();
        std::vector<std::unique_ptr<QTableView>> grillas;
        for (int i = 0; i < kMaxGrillas; ++i) {
            grillas.push_back(std::make_unique<QTableView>());
            QVERIFY(RegistrarGrilla(grillas.back().get(), false, modelo.get()));
        }
        QTableView una_mas;
        QVERIFY(!RegistrarGrilla(&una_mas, false, modelo.get()));
        QCOMPARE(m_grabador.textos, QStringList { "Superada la cantidad de Grillas en memoria." });
        QCOMPARE(una_mas.model(), nullptr);
        // A destroyed grid frees its place cleanly.
        grillas.front().reset();
        LiberarGrillas();
        QVERIFY(RegistrarGrilla(&una_mas, false, modelo.get()));
    }

    void piesConSumas()
    {
        auto modelo = consulta();
        TqmkGrillaSumas grilla;
        grilla.setModel(modelo.get());
        QCOMPARE(grilla.columnasSuma(), (QList<int> { 1, 2 }));
        QCOMPARE(grilla.suma(1), 112.75);
        QCOMPARE(grilla.suma(2), 14.0);
        QCOMPARE(grilla.pie()->model()->data(grilla.pie()->model()->index(0, 1)).toString(), "112,75");
        QCOMPARE(grilla.pie()->model()->data(grilla.pie()->model()->index(0, 2)).toString(), "14");
        grilla.setColumnasSuma({ 2 });
        QCOMPARE(grilla.suma(1), 0.0);
        QCOMPARE(grilla.suma(2), 14.0);
        // A column moved on the grid keeps its sum under it.
        grilla.grilla()->horizontalHeader()->moveSection(2, 0);
        QCOMPARE(grilla.pie()->horizontalHeader()->visualIndex(2), 0);
        QCOMPARE(grilla.pie()->horizontalHeader()->logicalIndex(1), grilla.grilla()->horizontalHeader()->logicalIndex(1));
    }

    // The file follows what the grid shows: its order and its visible columns.
    void exportaLaVista()
    {
        auto modelo = consulta();
        QTableView grilla;
        RegistrarGrilla(&grilla, false, modelo.get());
        emit grilla.horizontalHeader()->sectionClicked(2);
        grilla.setColumnHidden(3, true);
        QTemporaryDir dir;
        const QString archivo = dir.filePath("vista.xlsx");
        QVERIFY(ExportarVistaAPlanilla(&grilla, archivo, true));
        QList<QStringList> filas;
        QString error;
        QVERIFY(LeerPlanilla(archivo, filas, error));
        QCOMPARE(filas,
            (QList<QStringList> { { "Codigo", "Importe", "Cantidad" }, { "C", "100", "1" },
                { "B", "10,5", "3" }, { "A", "2,25", "10" }, { "", "112,75", "14" } }));
    }
};

QTEST_MAIN(TstQmkDBGrid)
#include "tst_qmkDBGrid.moc"
