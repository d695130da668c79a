// The grid-first report form: the rows in a grid, F7 or its button previews the printed report
// over every row in the query's order, and the grid goes to a spreadsheet named after the caption.

#include "NvCapturas.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "ReporteGrilla.h"
#include "ReporteListado.h"
#include "qmkPlanilla.h"
#include "qmkString.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

class TstReporteGrilla : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_reportegrilla"), false };
    QList<TReporteCompuesto> m_vistos;

    QSqlQueryModel* modelo()
    {
        auto* m = new QSqlQueryModel;
        m->setQuery(
            QStringLiteral("SELECT 'Bazar' AS Nombre, 10.5 AS Importe UNION ALL SELECT 'Almacén', 4.5 "
                           "UNION ALL SELECT 'Corralón', 1"),
            m_db.db());
        return m;
    }

    static TReporteCompuesto componer(TFuenteReporte& filas)
    {
        TListado l = NuevoListado(QStringLiteral("Listado"), QStringLiteral("Listado"), QPageLayout::Portrait,
            { { QStringLiteral("Nombre"), QStringLiteral("Nombre"), 120 },
                { QStringLiteral("Importe"), QStringLiteral("Importe"), 60, TFormatoCampo::Importe,
                    Qt::AlignRight | Qt::AlignVCenter, true } });
        return ComponerReporte(l.reporte, filas);
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        FijarVistaPreviaReportes([this](const TReporteCompuesto& r) { m_vistos << r; });
    }
    void cleanupTestCase() { FijarVistaPreviaReportes(nullptr); }

    // Sorting the grid changes neither the report's rows nor their order; F7 and the button both
    // preview, and twice gives the same figures.
    void reporte()
    {
        TFrmReporteGrilla f(
            QStringLiteral("Listado de Prueba"), QStringLiteral("&Reporte [F7]"), modelo(), componer);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        capturarVentana(&f, QStringLiteral("reporte_grilla"));
        f.grilla()->horizontalHeader()->sectionClicked(0);
        QCOMPARE(f.grilla()->model()->index(0, 0).data().toString(), QStringLiteral("Almacén"));
        QTest::keyClick(&f, Qt::Key_F7);
        f.findChild<QPushButton*>(QStringLiteral("BtnReporte"))->click();
        QCOMPARE(m_vistos.size(), 2);
        for (const TReporteCompuesto& r : m_vistos) {
            const TPaginaReporte& pg = r.paginas.first();
            QCOMPARE(pg.Textos(QStringLiteral("Nombre")),
                (QStringList {
                    QStringLiteral("Bazar"), QStringLiteral("Almacén"), QStringLiteral("Corralón") }));
            QCOMPARE(
                pg.Texto(NombresListado::TotalFinal + QStringLiteral("Importe")), TextoImporteReporte(16));
        }
        QCOMPARE(f.grilla()->model()->rowCount(), 3);
    }

    // The grid's visible rows go to the file the user names; the caption, cleaned of what a file
    // name cannot hold, is proposed.
    void exportar()
    {
        QTemporaryDir dir;
        const QString nombre = SoloCaracteresValidos(QStringLiteral("Listado: Prueba/1"));
        const QString archivo = dir.filePath(nombre + QStringLiteral(".xlsx"));
        TFrmReporteGrilla f(
            QStringLiteral("Listado: Prueba/1"), QStringLiteral("&Imprimir [F7]"), modelo(), componer);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QString propuesto;
        alAbrirse([&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            QVERIFY(fd);
            propuesto = fd->selectedFiles().value(0);
            fd->setDirectory(dir.path());
            fd->selectFile(nombre);
            static_cast<QDialog*>(fd)->accept();
        });
        QVERIFY(f.exportar());
        QCOMPARE(QFileInfo(propuesto).fileName(), nombre);
        QList<QStringList> filas;
        QString error;

        QVERIFY2(LeerPlanilla(archivo, filas, error), qPrintable(error));
        QCOMPARE(filas.size(), 4); // titles and three rows
        QCOMPARE(filas[1].value(0), QStringLiteral("Bazar"));
    }
};

QTEST_MAIN(TstReporteGrilla)
#include "tst_ReporteGrilla.moc"
