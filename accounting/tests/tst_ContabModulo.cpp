// The accounting module's window and the screens its buttons open as the program registers them:
// the export of entries compared byte for byte with files written by hand from the record layouts,
// the automatic-entries screen, the ledgers and the trial balance, offscreen.

#include "ContabDatos.h"
#include "ContabExportacion.h"
#include "ContabExportacionAsientos.h"
#include "ContabPrincipal.h"
#include "DtModContab.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarContabilidad.h"
#include "qmkReporte.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A file that cannot be opened yields a marker with its path, so a comparison fails showing which
// file was missing and does not mistake it for an empty one.
QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<sin archivo ") + archivo.toUtf8() + '>';
    return f.readAll();
}

QByteArray dorado(const char* nombre)
{
    // A golden file that is missing fails the comparison.
    return leer(QStringLiteral(NV_TEST_DATA_DIR "/") + QLatin1String(nombre));
}

QPushButton* boton(QDialog* d, const char* nombre)
{
    return hijo<QPushButton>(d, nombre);
}

} // namespace

// The slots share one database, filled once in initTestCase with three postable accounts and
// entries 15 and 16; the exports, ledgers and trial balance all read those rows. Changing an
// account or entry there means changing the golden files and the row counts expected further down.
class TstContabModulo : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_contabmodulo"), false };
    // Members are built in declaration order: m_firma needs m_db, and m_msj is a reference
    // obtained from m_firma, so these three lines cannot be reordered.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    // Account code to Id_CuentaContab, filled by cuenta and read by asiento. A code that was never
    // created reads as 0.
    QMap<QString, int> m_cta;

    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // An account under a first-level one (none for the first-level accounts themselves).
    void cuenta(const QString& codigo, const QString& nombre, const QString& padre = QString())
    {
        // Without a parent the account is not postable and its parent is NULL; with one it is
        // postable and takes the parent's id from m_cta, so the parent must be created first. The
        // texts are pasted into the SQL between quotes and must not contain an apostrophe.
        m_firma.ejecutar(QStringLiteral("INSERT INTO ContabCuentas (Id_Entidad, Codigo, Descripcion, Imputable, Id_CCPadre1) "
                                        "VALUES (1, '%1', '%2', %3, %4)")
                             .arg(codigo, nombre, padre.isEmpty() ? QStringLiteral("FALSE") : QStringLiteral("TRUE"),
                                 padre.isEmpty() ? QStringLiteral("NULL") : QString::number(m_cta.value(padre))));
        // The highest id is taken as that of the row just inserted, which holds while ids grow and
        // nothing else inserts accounts.
        m_cta[codigo] = valor(QStringLiteral("SELECT MAX(Id_CuentaContab) FROM ContabCuentas")).toInt();
    }
    // Writes an entry's header and then one detail row for each tuple of account code, debit and
    // credit. Nothing here checks that the entry balances; the caller has to pass lines that do.
    // The accounts must already be in m_cta, and the fiscal year must be active.
    int asiento(int nro, const QString& fecha, const QString& concepto,
        const QList<std::tuple<QString, double, double>>& lineas)
    {
        QSqlQuery q(m_db.db());
        q.prepare(QStringLiteral(
            "INSERT INTO ContabAsientos (Id_Entidad, Id_Ejercicio, Fecha, NroAsiento, Concepto) "
            "VALUES (1, ?, ?, ?, ?)"));
        q.addBindValue(IdEjercicioActivo);
        q.addBindValue(fecha);
        q.addBindValue(nro);
        q.addBindValue(concepto);
        if (!q.exec())
            qWarning("%s", qPrintable(q.lastError().text()));
        const int id = valor(QStringLiteral("SELECT MAX(Id_Asiento) FROM ContabAsientos")).toInt();
        // The lines repeat the header's year and date and are tied to it by the id read back
        // above.
        for (const auto& [cta, debe, haber] : lineas)
            m_firma.ejecutar(QStringLiteral(
                "INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Fecha, Id_Asiento, "
                "Id_CuentaContab, ValorDebe, ValorHaber) VALUES (1, %1, '%2', %3, %4, %5, %6)")
                                 .arg(IdEjercicioActivo)
                                 .arg(fecha)
                                 .arg(id)
                                 .arg(m_cta.value(cta))
                                 .arg(debe)
                                 .arg(haber));
        return id;
    }

    // The export as the user runs it: every entry chosen in the browser, then the save dialog
    // answered with the file, or cancelled for an empty name. The titles of the windows it opened.
    QStringList exportar(const QString& archivo)
    {
        QStringList vistos;
        QObject ambito;
        // The handlers are set before the export starts because they answer its windows while that
        // call is still running. The first serves the browser of entries, the second the save
        // dialog. If the export opens no window, neither runs and vistos stays empty, which is
        // what the case without a user code expects.
        alAbrirseEnOrden(nullptr, &vistos,
            { [](QDialog* d) {
                 boton(d, "BtnConsultar")->click();
                 hijo<QCheckBox>(d, "ChkSeleccionarTodos")->setChecked(true);
                 boton(d, "BtnAceptar")->click();
             },
                [archivo](QDialog* d) {
                    auto* f = qobject_cast<QFileDialog*>(d);
                    QVERIFY(f);
                    // The suggested name begins with the company code that init saves, EMP1.
                    // Taking the part after the last slash leaves the folder out of the
                    // comparison, and value(0) gives an empty text if nothing is selected.
                    QCOMPARE(
                        f->selectedFiles().value(0).section(u'/', -1), QStringLiteral("EMP1 Asientos1.exp"));
                    if (archivo.isEmpty()) {
                        f->reject();
                        return;
                    }
                    f->selectFile(archivo);
                    d->accept();
                } },
            &ambito);
        ExportarAsientosBejerman();
        return vistos;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        m_firma.ejecutar(QStringLiteral("INSERT INTO ContabEjercicios (Id_Entidad, Periodo, FDesde, FHasta) "
                                        "VALUES (1, 'Ejercicio 2024', '2024-01-01', '2024-12-31')"));
        QVERIFY(CargarContabDatos(false));
        // The active year is set directly in the table, so the data is loaded a second time
        // afterwards. This has to happen before the entries are created, since asiento writes
        // IdEjercicioActivo into each row.
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = "
                           "(SELECT MAX(Id_Ejercicio) FROM ContabEjercicios) WHERE Id_Entidad = 1"));
        QVERIFY(CargarContabDatos());
        RegistrarContabilidad();
        // First-level accounts come first because cuenta looks up the parent's id: 11101001 needs
        // 10000000 to be in m_cta already.
        cuenta(QStringLiteral("10000000"), QStringLiteral("ACTIVO"));
        cuenta(QStringLiteral("20000000"), QStringLiteral("PASIVO"));
        cuenta(QStringLiteral("40000000"), QStringLiteral("RESULTADOS"));
        cuenta(QStringLiteral("11101001"), QStringLiteral("Caja"), QStringLiteral("10000000"));
        cuenta(QStringLiteral("21101001"), QStringLiteral("Proveedores"), QStringLiteral("20000000"));
        cuenta(QStringLiteral("41101001"), QStringLiteral("Ventas"), QStringLiteral("40000000"));
        asiento(15, QStringLiteral("2024-03-05"), QStringLiteral("Venta contado"),
            { { QStringLiteral("11101001"), 121, 0 }, { QStringLiteral("41101001"), 0, 121 } });
        // One debit against two credits, 1234.5 = 1000 + 234.5, with a decimal amount. The concept
        // has accented letters and 67 characters, so the byte comparison also covers its encoding
        // and how a long text fits the record.
        asiento(16, QStringLiteral("2024-03-06"),
            QStringLiteral("Cobranza a Compañía Ñandú S.R.L. por facturas del mes de marzo 2024"),
            { { QStringLiteral("11101001"), 1234.5, 0 }, { QStringLiteral("41101001"), 0, 1000 },
                { QStringLiteral("21101001"), 0, 234.5 } });
    }
    void cleanupTestCase() { m_firma.liberar(); }
    // Qt Test calls this before each test and each data row. It restores the export codes because
    // some tests blank or replace them, and the expected file names and golden files depend on
    // them.
    void init()
    {
        m_msj.limpiar();
        QVERIFY(
            GrabarCodigosExportacionAsientos({ QStringLiteral("EMP1"), QStringLiteral("CONTADOR GENERAL") }));
    }
    // Runs after each test and each data row, so a test that expects a message must compare it and
    // clear m_msj before it ends.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // ---- Export of entries --------------------------------------------------------------------------

    void importes_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("decimal") << 1234.5 << "1234.5";
        QTest::newRow("entero") << 1000.0 << "1000";
        QTest::newRow("cero") << 0.0 << "0";
        // In binary this sum is 0.30000000000000004; the text must not show that tail.
        QTest::newRow("suma binaria") << 0.1 + 0.2 << "0.3";
        QTest::newRow("centavos") << 99.99 << "99.99";
        // Small values must come out in plain decimals; a general number format would write 1e-05.
        QTest::newRow("muy chico") << 0.00001 << "0.00001";
        // Twelve digits before the point and three after: rounding to cents or to fewer than
        // fifteen significant digits would change the text.
        QTest::newRow("quince cifras") << 123456789012.345 << "123456789012.345";
        QTest::newRow("negativo") << -12.5 << "-12.5";
    }
    void importes()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(TextoImporteExportacion(valor), texto);
    }

    // Which side a line is written on: only a debit without credit is a debit line.
    void lados_data()
    {
        QTest::addColumn<double>("debe");
        QTest::addColumn<double>("haber");
        QTest::addColumn<QString>("signo");
        QTest::addColumn<QString>("importe");
        QTest::newRow("debe") << 121.0 << 0.0 << " 1"
                              << "121";
        QTest::newRow("haber") << 0.0 << 121.0 << "-1"
                               << "121";
        // An empty line falls on the credit side, since it has no debit.
        QTest::newRow("ambos en cero") << 0.0 << 0.0 << "-1"
                                       << "0";
        // With both sides filled the credit wins: the sign is -1 and the amount 7; the debit of 5
        // does not appear and the two are not netted.
        QTest::newRow("ambos con valor") << 5.0 << 7.0 << "-1"
                                         << "7";
    }
    void lados()
    {
        QFETCH(double, debe);
        QFETCH(double, haber);
        QFETCH(QString, signo);
        QFETCH(QString, importe);
        TRAsiento a;
        a.NroAsiento = 1;
        a.Fecha = QDate(2024, 3, 5);
        TRAsientoDetalle d;
        d.ValorDebe = debe;
        d.ValorHaber = haber;
        const QString r = RegistroDetalleExportacion(
            { QStringLiteral("EMP1"), QStringLiteral("U") }, a, 1, d, QStringLiteral("1"));
        // The record has a fixed width, so the positions below are part of the format: counting
        // from 0, the sign takes 117 to 118 and the amount 227 to 247. A field that grew or shrank
        // would shift those after it.
        QCOMPARE(r.size(), 294);
        QCOMPARE(r.mid(117, 2), signo);
        // Trimming drops the padding, so this check says nothing about which side the amount is
        // aligned to; the golden files cover that.
        QCOMPARE(r.mid(227, 21).trimmed(), importe);
        QCOMPARE(r.mid(227, 21).size(), 21);
    }

    // Two exports to one folder: both files hold the first export's records and then the second's.
    void exportaYAgrega()
    {
        QTemporaryDir dir;
        const QString cab = dir.filePath(QStringLiteral("EMP1 Asientos1.exp"));
        // The user picks just the headers' file. The lines' file is expected beside it, under the
        // same name with 2 in place of 1.
        const QString lin = dir.filePath(QStringLiteral("EMP1 Asientos2.exp"));
        const QStringList vistos = exportar(cab);
        // The two windows are the browser of entries and the save dialog.
        QCOMPARE(vistos.size(), 2);
        QCOMPARE(vistos.constFirst(), QStringLiteral("Exportacion de Asientos al Sistema Bejerman"));
        QCOMPARE(
            m_msj.textos(), QStringList { QStringLiteral("Archivo de Exportación generado con exíto.") });
        // Cleared so that the comparison after the second export sees one message and not two.
        m_msj.limpiar();
        QCOMPARE(leer(cab), dorado("exportacion_cabeceras.exp"));
        QCOMPARE(leer(lin), dorado("exportacion_lineas.exp"));

        // The same entries can be exported again, so the second run adds identical records and
        // each file must equal its golden file twice over.
        exportar(cab);
        QCOMPARE(
            m_msj.textos(), QStringList { QStringLiteral("Archivo de Exportación generado con exíto.") });
        m_msj.limpiar();
        QCOMPARE(leer(cab), dorado("exportacion_cabeceras.exp") + dorado("exportacion_cabeceras.exp"));
        QCOMPARE(leer(lin), dorado("exportacion_lineas.exp") + dorado("exportacion_lineas.exp"));
    }

    // Files that cannot take the export stay as they were; cancelling or lacking codes writes nothing.
    void nadaSeEscribe_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("falla el segundo archivo") << "falla";
        QTest::newRow("se cancela el archivo") << "cancela";
        QTest::newRow("sin código de usuario") << "sinCodigo";
    }
    void nadaSeEscribe()
    {
        QFETCH(QString, caso);
        QTemporaryDir dir;
        const QString cab = dir.filePath(QStringLiteral("EMP1 Asientos1.exp"));
        const QString lin = dir.filePath(QStringLiteral("EMP1 Asientos2.exp"));
        // The file is opened without text mode, so the \r\n is stored as written and can be
        // compared byte for byte at the end. The inner block closes the file before the export
        // uses it.
        const QByteArray previo("INT1 de una exportacion anterior\r\n");
        {
            QFile f(cab);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(previo);
        }
        QStringList esperados;
        if (caso == QLatin1String("falla")) {
            // The lines' file cannot be written: a folder stands in its name.
            QVERIFY(QDir().mkdir(lin));
            exportar(cab);
            QCOMPARE(m_msj.textos().size(), 1);
            // The headers' file could be written here, yet it must keep its old content because
            // its companion cannot. The message is compared by its ending alone.
            QVERIFY2(m_msj.textos().constFirst().endsWith(QStringLiteral("No se modificó ningún archivo.")),
                qPrintable(m_msj.textos().constFirst()));
            QVERIFY(QFileInfo(lin).isDir());
        } else if (caso == QLatin1String("cancela")) {
            exportar(QString());
            QVERIFY(!QFileInfo::exists(lin));
        } else {
            QVERIFY(GrabarCodigosExportacionAsientos({ QStringLiteral("EMP1"), QString() }));
            // A missing code stops the export before any window opens, hence the empty list of
            // titles.
            QCOMPARE(exportar(cab), QStringList());
            esperados << MsjFaltanCodigosExportacion();
            QVERIFY(!QFileInfo::exists(lin));
        }
        // The failure case has already checked its own message. Cancelling expects none, as
        // esperados is still empty, and the missing code expects exactly one.
        if (caso != QLatin1String("falla"))
            QCOMPARE(m_msj.textos(), esperados);
        m_msj.limpiar();
        QCOMPARE(leer(cab), previo);
        // The earlier headers' file must be the one file left, so a temporary or backup copy would
        // be noticed, hidden ones included. Folders are not in the filter, so the one standing in
        // for the lines' file does not count.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    }

    // ---- The module's screens -----------------------------------------------------------------------

    // The settings screen keeps the export codes; the fiscal years open from it.
    void datosConCodigos()
    {
        // Emptied first, so the codes read at the end can only come from what is typed in the
        // screen.
        QVERIFY(GrabarCodigosExportacionAsientos({}));
        QStringList titulos;
        alAbrirse([&](QDialog* d) {
            hijo<QLineEdit>(d, "EdtCodigoEmpresaExporta")->setText(QStringLiteral("ABCDE"));
            hijo<QLineEdit>(d, "EdtCodigoUsuarioExporta")->setText(QStringLiteral("Usuario contable 1"));
            capturarVentana(d, QStringLiteral("contab-datos-generales"));
            // Set before the click, because the fiscal years' window is answered while the click
            // is still being processed. The outer handler then goes on to close the settings
            // screen.
            alAbrirse([&](QDialog* e) {
                titulos << e->windowTitle();
                capturarVentana(e, QStringLiteral("contab-ejercicios"));
                boton(e, "BtnCancelar")->click();
            });
            boton(d, "BtnEjercicios")->click();
            boton(d, "BtnSalir")->click();
        });
        QCOMPARE(AbrirContabDatos(), int(mrOk));
        QCOMPARE(titulos, QStringList { QStringLiteral("Datos del Ejercicio") });
        const TCodigosExportacion c = CodigosExportacionAsientos();
        // The company code keeps 4 characters, so ABCDE ends as ABCD; the user code keeps 16, so
        // the final " 1" is lost. Leaving through BtnSalir is enough to save both.
        QCOMPARE(c.empresa, QStringLiteral("ABCD"));
        QCOMPARE(c.usuario, QStringLiteral("Usuario contable"));
    }

    // Every button of the module opens its screen: the ledgers, the trial balance with its preview,
    // and the automatic entries with the posting-rules editor reachable from them.
    void botonesDelModulo()
    {
        QStringList titulos;
        // With nothing set here the report is expected in Qt's own QPrintPreviewDialog, which the
        // handler below answers.
        FijarVistaPreviaReportes({});
        // The module's window stays open while its buttons are tried one after another. Each inner
        // handler is set just before the click or key that opens its window, and has to close that
        // window so that control returns here.
        alAbrirse([&](QDialog* m) {
            capturarVentana(m, QStringLiteral("contab-modulo"));
            for (const char* b : { "BtnConsultaMayores", "BtnSumasYSaldos", "BtnMigracionAsientos" })
                QVERIFY2(boton(m, b)->isEnabled(), b);

            alAbrirse([&](QDialog* d) {
                titulos << d->windowTitle();
                boton(d, "BtnConsultar")->click();
                // One row for each account with movements: 11101001, 21101001 and 41101001. The
                // first-level accounts have none of their own.
                QCOMPARE(hijo<QTableView>(d, "GrdMayores")->model()->rowCount(), 3);
                capturarVentana(d, QStringLiteral("contab-mayores"));
                pulsar(d, Qt::Key_Escape);
            });
            boton(m, "BtnConsultaMayores")->click();

            alAbrirse([&](QDialog* d) {
                titulos << d->windowTitle();
                // Printing is disabled until a query has been run, so the query must come before
                // F7 below.
                QVERIFY(!boton(d, "BtnImprimir")->isEnabled());
                boton(d, "BtnConsultar")->click();
                QCOMPARE(hijo<QTableView>(d, "GrdSumasYSaldos")->model()->rowCount(), 3);
                capturarVentana(d, QStringLiteral("contab-sumas-y-saldos"));
                alAbrirse([&](QDialog* p) {
                    // The preview is noted by its class name, not its title, to show which kind of
                    // window opened.
                    titulos << QLatin1String(p->metaObject()->className());
                    p->resize(900, 700);
                    capturarVentana(p, QStringLiteral("contab-sumas-y-saldos-vista-previa"));
                    p->reject();
                });
                pulsar(d, Qt::Key_F7);
                pulsar(d, Qt::Key_Escape);
            });
            boton(m, "BtnSumasYSaldos")->click();

            alAbrirse([&](QDialog* d) {
                titulos << d->windowTitle();
                auto* arbol = hijo<QTreeWidget>(d, "dxTreeVwGrps");
                auto* paginas = hijo<QTabWidget>(d, "cxPgCtrlAuto");
                QCOMPARE(arbol->topLevelItemCount(), 9);
                QVERIFY(!paginas->isTabVisible(0));
                // The rectangle is in the viewport's coordinates, which is why the clicks go to
                // the viewport and not to the tree. It is used again for the second click.
                const QRect r = arbol->visualItemRect(arbol->topLevelItem(1));
                QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, r.center());
                // Item 1 of the tree shows page 1, which was not there to see before the click;
                // page 0 was hidden as well.
                QVERIFY(paginas->isTabVisible(1));
                QCOMPARE(paginas->currentIndex(), 1);
                QCOMPARE(paginas->widget(1)->findChild<QLineEdit*>(QStringLiteral("EdtConcepto"))->text(),
                    QStringLiteral("Asiento General de Ventas"));
                capturarVentana(d, QStringLiteral("contab-asientos-auto"));
                alAbrirse([&](QDialog* e) {
                    titulos << e->windowTitle();
                    e->reject();
                });
                boton(d, "JvXPBtnAddDir")->click();
                // A second click on the same item hides its page again, so the tree works as a set
                // of switches.
                QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, r.center());
                QVERIFY(!paginas->isTabVisible(1));
                pulsar(d, Qt::Key_Escape);
            });
            boton(m, "BtnMigracionAsientos")->click();
            boton(m, "BtnSalir")->click();
        });
        AbrirContabPrincipal();
        // The titles follow the order in which the windows opened, with the preview inside the
        // trial balance. "Ejercicio" appears twice because the title puts that word before the
        // period, itself named "Ejercicio 2024". The outer parentheses keep the commas of the list
        // from being read as macro arguments.
        QCOMPARE(titulos,
            (QStringList { QStringLiteral("Consulta General de Mayores - Ejercicio Ejercicio 2024"),
                QStringLiteral("Consulta General de Sumas y Saldos - Ejercicio Ejercicio 2024"),
                QStringLiteral("QPrintPreviewDialog"),
                QStringLiteral("Generación de Asientos Contable Automática"),
                QStringLiteral("Editor de Imputaciones y Relaciónes Contables") }));
    }
};

// The screens are widgets and need a QApplication, which this macro creates in a widgets build
// before running the slots.
QTEST_MAIN(TstContabModulo)
#include "tst_ContabModulo.moc"
