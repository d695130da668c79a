// The frame of the Impuestos screens, on a small table of its own: the grid and its total for the
// period, the agency file from the finished lines (an existing file refused, a NULL line empty,
// Windows-1252), the printed list's totals through the preview, a file built in code that replaces
// the chosen one, the check that stops a file, and a cancelled period.

#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "PantallaImpuesto.h"
#include "ReporteListado.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

// Drives the TPantallaImpuesto frame against a small table of its own, from the query to the bytes
// on disk. pantalla() describes the screen, and each test opens it or hands it to
// GenerarArchivoImpuesto. The global hooks for the save dialog and the report preview are set by a
// test before it opens the screen and emptied again in cleanup(). The period in use is March 2026,
// whose three rows add up to 37.25. The table is filled once in initTestCase() and only read
// afterwards.
class TstPantallaImpuesto : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_pantallaimpuesto"), false };
    // Built on m_db, so it must stay declared after it: members are constructed in this order and
    // destroyed in reverse.
    NvFirmaPrueba m_firma { m_db };

    // A file that cannot be opened gives a marker text, so a missing file never compares equal to
    // an empty one. Opened without text mode, so the CR LF pairs reach the comparison unchanged.
    static QByteArray leer(const QString& archivo)
    {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
    }

    // Each call builds a new description, so a test can replace its functions without touching the
    // others.
    static TPantallaImpuesto pantalla()
    {
        TPantallaImpuesto p;
        p.titulo = QStringLiteral("Percepciones de Prueba");
        p.objeto = QStringLiteral("FrmPercepcionesPrueba");
        p.sql = [](const QDate& desde, const QDate& hasta) {
            // The line is a number padded to 4 and a name padded to 8, so 12 and Gómez give
            // "0012Gómez" plus three spaces. CONCAT gives NULL as soon as one part is NULL.
            return QStringLiteral("SELECT Fecha, Nombre, Importe, CONCAT(LPAD(Numero, 4, '0'), RPAD(Nombre, 8, ' ')) "
                                  "AS LineaAExportar FROM TmpExportaPrueba WHERE Fecha BETWEEN '%1' AND '%2' "
                                  "ORDER BY Fecha, Numero")
                .arg(desde.toString(Qt::ISODate), hasta.toString(Qt::ISODate));
        };
        p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 50, TFormatoCampo::Fecha },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre"), 120 },
            { QStringLiteral("Importe"), QStringLiteral("Importe"), 60, TFormatoCampo::Importe,
                Qt::AlignRight | Qt::AlignVCenter, true } };
        p.columnaTotal = QStringLiteral("Importe");
        p.nombreArchivo = [](const QDate& desde, const QDate&) {
            return QStringLiteral("PERC-%1.txt").arg(desde.toString(QStringLiteral("yyyyMM")));
        };
        return p;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        m_firma.mensajes();
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        m_firma.ejecutar("CREATE TABLE TmpExportaPrueba (Fecha DATE, Numero INT, Nombre VARCHAR(40), Importe DOUBLE)");
        // The third row's name is NULL, so its line is NULL; the fourth lies outside the period.
        m_firma.ejecutar("INSERT INTO TmpExportaPrueba VALUES ('2026-03-02', 7, 'Peña SRL', 25.5), "
                         "('2026-03-10', 12, 'Gómez', 12), ('2026-03-31', 3, NULL, -0.25), ('2026-04-01', 1, 'Abril', 1000)");
    }

    void cleanupTestCase() { m_firma.liberar(); }
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup()
    {
        // The hooks outlive a test while their lambdas hold references to its locals, so they are
        // emptied even after a failed check.
        GanchosPantallaImpuesto::elegirArchivo = {};
        FijarVistaPreviaReportes({});
    }

    void pantallaArchivoYReporte()
    {
        const QString archivo = m_firma.archivo(QStringLiteral("perc.txt"));
        QStringList propuestos;
        GanchosPantallaImpuesto::elegirArchivo = [&](QWidget*, const QString&, const QString& propuesto) {
            propuestos << propuesto;
            return archivo;
        };
        QList<TReporteCompuesto> vistas;
        FijarVistaPreviaReportes([&](const TReporteCompuesto& r) { vistas << r; });
        bool vista = false;
        // The steps run while the screen is open, so they are registered before the call that
        // opens it. A check that fails in here leaves only this lambda; the flag proves afterwards
        // that it ran.
        alAbrirse([&](QDialog* d) {
            vista = true;
            QCOMPARE(d->objectName(), QStringLiteral("FrmPercepcionesPrueba"));
            QCOMPARE(hijo<QTableView>(d, "GrdExporta")->model()->rowCount(), 3);
            QCOMPARE(hijo<QLabel>(d, "LblTotal")->text(), QStringLiteral("Total: 37.25"));
            QCOMPARE(hijo<QLabel>(d, "LblPeriodo")->text(), QStringLiteral("Período: 01/03/2026 al 31/03/2026"));
            capturarVentana(d, QStringLiteral("pantalla-impuesto"));
            hijo<QPushButton>(d, "JvXPBtnExportar")->click();
            // A second file of the same name is refused and the first stays.
            hijo<QPushButton>(d, "JvXPBtnExportar")->click();
            // F7 sends the list to the preview hook, and Escape then closes the screen so that the
            // opening call can return.
            pulsar(d, Qt::Key_F7);
            pulsar(d, Qt::Key_Escape);
        });
        QVERIFY(AbrirPantallaImpuestoPeriodo(pantalla(), QDate(2026, 3, 1), QDate(2026, 3, 31)));
        QVERIFY(vista);
        QCOMPARE(propuestos, QStringList({ QStringLiteral("PERC-202603.txt"), QStringLiteral("PERC-202603.txt") }));
        // The literal is split after \xF1 because the next letter, a, is a hex digit and would be
        // read as part of the escape. The third row has a NULL line and still takes its own CR LF.
        QCOMPARE(leer(archivo), QByteArray("0007Pe\xF1" "a SRL\r\n0012G\xF3mez   \r\n\r\n"));
        // One message for two clicks: the first export is silent and the second is refused.
        QCOMPARE(m_firma.mensajes().textos(), QStringList { QStringLiteral("No se pudo crear el archivo, o ya existe.") });
        m_firma.mensajes().limpiar();
        QCOMPARE(vistas.size(), 1);
        const TPaginaReporte& ultima = vistas.first().paginas.last();
        QCOMPARE(ultima.Texto(NombresListado::CantReng), QStringLiteral("3"));
        QCOMPARE(ultima.Texto(NombresListado::TotalFinal + QStringLiteral("Importe")), TextoImporteReporte(37.25));
    }

    // A file built in code replaces the one chosen (the dialog asked); a check that refuses the
    // rows writes nothing.
    void archivoEnCodigoYVerificacion()
    {
        const QString archivo = m_firma.archivo(QStringLiteral("codigo.txt"));
        // Leaves an empty file in place; the temporary closes it at the end of the statement.
        // Reading back empty bytes later, and not the marker, shows that the refused attempt
        // neither wrote nor removed it.
        QVERIFY(QFile(archivo).open(QIODevice::WriteOnly));
        TPantallaImpuesto p = pantalla();
        p.lineas = [](QSqlQuery& q) {
            QStringList l;
            // The check has already moved the query, so the rows are taken again from the first.
            // As first() stands on a row, the loop reads before it advances.
            if (q.first())
                do
                    l << q.value(QStringLiteral("Nombre")).toString() + u';';
                while (q.next());
            return l;
        };
        bool acepta = false;
        // Captures acepta by reference, so the same check refuses the first call and accepts the
        // second.
        p.verificar = [&](QSqlQuery& q, QWidget*) { return q.first() && acepta; };
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(p.sql(QDate(2026, 3, 1), QDate(2026, 3, 31))));
        QVERIFY(!GenerarArchivoImpuesto(p, q, archivo));
        QCOMPARE(leer(archivo), QByteArray());
        acepta = true;
        QVERIFY(GenerarArchivoImpuesto(p, q, archivo));
        // The lines come from the function and not from LineaAExportar: no number, no padding, and
        // the NULL name leaves just the semicolon.
        QCOMPARE(leer(archivo), QByteArray("Pe\xF1" "a SRL;\r\nG\xF3mez;\r\n;\r\n"));
    }

    void periodoCancelado()
    {
        // Escape closes the dialog that asks for the period, and the opening call reports it by
        // returning false.
        alAbrirse([](QDialog* d) { pulsar(d, Qt::Key_Escape); });
        QVERIFY(!AbrirPantallaImpuesto(pantalla()));
    }
};

QTEST_MAIN(TstPantallaImpuesto)
#include "tst_PantallaImpuesto.moc"
