/*
 * Writes spreadsheets from a query or a model, reads them back as the texts a user would see, and
 * turns them into SQL that loads a temporary table. The tests share one database connection, a
 * table Prueba of 2,000 computed rows, a temporary folder for the files and a recorder that takes
 * the place of message dialogs. initTestCase has to fill the table and install the recorder before
 * the other tests run. ImportarPlanillaATablaTemporal just returns the statements, so a test that
 * wants the table runs them itself through ejecutar and then looks at it with filasDe and
 * columnasDe.
 */
#include "NvTestDb.h"
#include "qmkMensajes.h"
#include "qmkPlanilla.h"

#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

// Stands in for the dialogs so that the run never waits for a user: questions are answered with no
// or cancel, and the texts are kept for comparison.
class Grabador : public PresentadorMensajes {
public:
    QStringList textos;
    // Progress texts pile up across tests, since init empties just textos; a test that checks them
    // clears this list first.
    QStringList procesos;
    void mensaje(Icono, const QString&, const QString& texto) override { textos << texto; }
    bool siNo(const QString&, const QString&) override { return false; }
    int temporizado(const QString&, int, int) override { return mrCancel; }
    bool confirmaConTecla(const QString&, int) override { return false; }
    void procesoMostrar(int, const QString& texto) override { procesos << texto; }
    void procesoCerrar() override { }
    int conBotones(
        const QString&, const QString&, TMsgDlgType, const TMsgDlgButtons&, const QStringList&) override
    {
        return mrCancel;
    }
};

} // namespace

class TstQmkPlanilla : public QObject {
    Q_OBJECT

    NvTestDb m_db { "tst_planilla" };
    // The installed presenter is a pointer to this member, so cleanupTestCase has to withdraw it
    // while the object still exists.
    Grabador m_grabador;
    QTemporaryDir m_dir;

    QString ruta(const QString& nombre) const { return m_dir.filePath(nombre); }

    // Runs the statements in order and stops at the first failure, because a CREATE or INSERT
    // makes no sense once an earlier step has failed. The temporary table lives in the connection
    // that created it, so the queries that read it use m_db too.
    bool ejecutar(const QStringList& sentencias)
    {
        for (const QString& s : sentencias)
            if (!m_db.exec(s)) {
                qWarning() << m_db.error();
                return false;
            }
        return true;
    }

    // Every row of the table as texts, ordered by the first column's order of insertion.
    QList<QStringList> filasDe(const QString& tabla)
    {
        QList<QStringList> filas;
        QSqlQuery q(m_db.db());
        // The name goes into the SQL as given, so a caller with an unusual name passes it already
        // quoted. A failed query yields an empty list, which then fails the caller's comparison.
        if (!q.exec(QStringLiteral("SELECT * FROM ") + tabla))
            return filas;
        while (q.next()) {
            QStringList f;
            for (int c = 0; c < q.record().count(); ++c)
                f << q.value(c).toString();
            filas << f;
        }
        return filas;
    }

    // Column names in table order. LIMIT 0 fetches no rows, yet the result still describes its
    // fields, so this works for an empty table as well.
    QStringList columnasDe(const QString& tabla)
    {
        QStringList nombres;
        QSqlQuery q(m_db.db());
        if (q.exec(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" LIMIT 0")))
            for (int c = 0; c < q.record().count(); ++c)
                nombres << q.record().fieldName(c);
        return nombres;
    }

    // Writes the bytes unchanged, so it also serves to make a false .xlsx. QVERIFY in a helper
    // leaves just the helper; the test that called it goes on. The file is flushed and closed when
    // f goes out of scope.
    void escribirCsv(const QString& archivo, const QByteArray& contenido)
    {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY(m_dir.isValid());
        InstalarPresentadorMensajes(&m_grabador);
        QVERIFY(m_db.exec("CREATE TABLE Prueba (Id INT, Nombre VARCHAR(40), Importe DECIMAL(20,9), "
                          "Cantidad INT, Fecha DATE, Activo TINYINT(1))"));
        QSqlDatabase db = m_db.db();
        // One transaction for the 2,000 inserts spares a commit per row.
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        q.prepare("INSERT INTO Prueba VALUES (?,?,?,?,?,?)");
        // The expected values below follow from these formulas. Row 2000 gets Importe 2500,
        // Cantidad 2000 % 7 = 5 and, as 2000 % 365 = 175, the date 24/06/2024. The values are
        // bound by position, so their order must match the table's columns.
        for (int i = 1; i <= 2000; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Artículo %1").arg(i));
            q.addBindValue(i * 1.25);
            q.addBindValue(i % 7);
            q.addBindValue(QDate(2024, 1, 1).addDays(i % 365));
            q.addBindValue(i % 2);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QVERIFY(db.commit());
    }

    void cleanupTestCase() { InstalarPresentadorMensajes(nullptr); }

    // Runs before each test, so messages from one cannot satisfy or spoil the comparison in the
    // next.
    void init() { m_grabador.textos.clear(); }

    // 2,000 rows with sums go out through a query and come back as the temporary table's texts.
    void exportaConSumasEImportaDeVuelta()
    {
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec("SELECT Id, Nombre, Importe, Cantidad, Fecha FROM Prueba ORDER BY Id"));
        const QString archivo = ruta("consulta.xlsx");
        QVERIFY(ExportarConsultaAPlanilla(q, archivo, true));

        QList<QStringList> filas;
        QString error;
        QVERIFY2(LeerPlanilla(archivo, filas, error), qPrintable(error));
        // One title row, 2,000 data rows and one row of sums.
        QCOMPARE(filas.size(), 2002);
        QCOMPARE(filas[0], (QStringList { "Id", "Nombre", "Importe", "Cantidad", "Fecha" }));
        QCOMPARE(filas[1], (QStringList { "1", "Artículo 1", "1,25", "1", "02/01/2024" }));
        // No sum under the first column; integers as "#,##0", decimals as "#,##0.00".
        QCOMPARE(filas[2001], (QStringList { "", "", "2.501.250,00", "6.000", "" }));

        // Drops progress texts left by earlier work, so the two checks below can be met by this
        // import alone.
        m_grabador.procesos.clear();
        QStringList sentencias;
        QVERIFY(ImportarPlanillaATablaTemporal(archivo, "TmpPlanilla", sentencias));
        // DROP, CREATE and a single INSERT that carries all the rows.
        QCOMPARE(sentencias.size(), 3);
        QVERIFY(m_grabador.procesos.contains("Estableciendo Columna \"Importe\", (3 de 5)"));
        QVERIFY(m_grabador.procesos.contains("Importando Registros  2002 de 2001"));
        QVERIFY(ejecutar(sentencias));
        const QList<QStringList> tabla = filasDe("TmpPlanilla");
        QCOMPARE(tabla.size(), 2001);
        QCOMPARE(columnasDe("TmpPlanilla"), (QStringList { "Id", "Nombre", "Importe", "Cantidad", "Fecha" }));
        // Imported texts are upper-cased and the decimal comma becomes a point: 1,25 is stored as
        // 1.25. Dates keep their displayed form, as the columns hold text.
        QCOMPARE(tabla[0], (QStringList { "1", "ARTÍCULO 1", "1.25", "1", "02/01/2024" }));
        QCOMPARE(tabla[1999], (QStringList { "2000", "ARTÍCULO 2000", "2500", "5", "24/06/2024" }));
        // The sums row is imported like any other. Its empty cells turn into 0, and its amount
        // keeps the thousands points while the comma changes, giving 2.501.250.00.
        QCOMPARE(tabla[2000].mid(0, 3), (QStringList { "0", "0", "2.501.250.00" }));
        QVERIFY(m_db.exec("DROP TEMPORARY TABLE TmpPlanilla"));
    }

    // The grid's path: a sorted proxy over a query model; the file follows the view's order.
    void exportaModeloEnElOrdenDeLaVista()
    {
        QSqlQueryModel modelo;
        modelo.setQuery("SELECT Id, Importe, Activo FROM Prueba WHERE Id <= 3", m_db.db());
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&modelo);
        // Descending by Id, the reverse of the values' natural order, so a file written from the
        // source model instead of the proxy would not match.
        proxy.sort(0, Qt::DescendingOrder);
        const QString archivo = ruta("modelo.xlsx");
        // The list picks the columns and their order: Importe first, then Id, with Activo left
        // out.
        QVERIFY(ExportarModeloAPlanilla(proxy, archivo, true, { 1, 0 }));
        QList<QStringList> filas;
        QString error;
        QVERIFY(LeerPlanilla(archivo, filas, error));
        // The column without a sum is the first one exported, not the first of the model: Importe
        // stays blank and Id gets 3 + 2 + 1 = 6.
        QCOMPARE(filas,
            (QList<QStringList> {
                { "Importe", "Id" }, { "3,75", "3" }, { "2,5", "2" }, { "1,25", "1" }, { "", "6" } }));
    }

    // Each row gives a cell's number, its format code and the text expected, with a decimal comma
    // and a point for thousands.
    void textoMostradoSegunFormato_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("texto");
        QTest::newRow("general decimal") << 1.5 << ""
                                         << "1,5";
        QTest::newRow("general entero") << 12.0 << "General"
                                        << "12";
        QTest::newRow("general negativo") << -0.125 << "General"
                                          << "-0,125";
        QTest::newRow("miles y decimales") << 1234.5 << "#,##0.00"
                                           << "1.234,50";
        QTest::newRow("dos decimales") << 12.0 << "0.00"
                                       << "12,00";
        QTest::newRow("porcentaje") << 0.25 << "0%"
                                    << "25%";
        // The part after the semicolon formats negatives and brings its own sign marks, so -3
        // shows as (3) with no minus.
        QTest::newRow("negativo entre parentesis") << -3.0 << "#,##0;(#,##0)"
                                                   << "(3)";
        QTest::newRow("literal de moneda") << 5.0 << "\"$ \"0.00"
                                           << "$ 5,00";
        // Dates are stored as day numbers: 45366 is 15/03/2024, and a fraction is part of a day,
        // so .5 in the next row means 12:00.
        QTest::newRow("fecha") << 45366.0 << "dd/mm/yyyy"
                               << "15/03/2024";
        QTest::newRow("fecha y hora") << 45366.5 << "dd/mm/yyyy hh:mm"
                                      << "15/03/2024 12:00";
        QTest::newRow("mes abreviado") << 45366.0 << "d-mmm-yy"
                                       << "15-mar-24";
        // One hour, five minutes and seven seconds as fractions of a day. The sum is not exact in
        // binary, so plain truncation could show 06 seconds. Here mm follows the hours and means
        // minutes, not months.
        QTest::newRow("minutos y segundos") << (1.0 / 24 + 5.0 / 1440 + 7.0 / 86400) << "h:mm:ss"
                                            << "1:05:07";
        // Cell values no calendar day can carry, read from a damaged or foreign file.
        QTest::newRow("fecha fuera de rango") << 1e20 << "d-mmm-yy"
                                              << "1,00000E+20";
        // NaN compares false with any limit, so a check that merely asks whether the value is
        // below the minimum or above the maximum would let it through to the date conversion.
        QTest::newRow("fecha no numerica") << qQNaN() << "d-mmmm-yyyy"
                                           << "nan";
    }

    void textoMostradoSegunFormato()
    {
        QFETCH(double, valor);
        QFETCH(QString, formato);
        QFETCH(QString, texto);
        QCOMPARE(TextoCeldaPlanilla(valor, formato), texto);
    }

    // Inline texts (as streaming writers leave them), shared texts and a formatted date.
    void leeTextosEnLineaYCompartidos()
    {
        const QString archivo = ruta("enlinea.xlsx");
        lxw_workbook_options opciones {};
        // In this mode libxlsxwriter writes texts inside the cells instead of in the shared table.
        // It flushes each row when the next one starts, so the cells must be written in row order.
        opciones.constant_memory = LXW_TRUE;
        lxw_workbook* libro = workbook_new_opt(archivo.toUtf8().constData(), &opciones);
        lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
        lxw_format* fecha = workbook_add_format(libro);
        format_set_num_format(fecha, "dd/mm/yyyy");
        worksheet_write_string(hoja, 0, 0, "Código", nullptr);
        // Column 1 gets no title, to see how a gap in the first row is read and named.
        worksheet_write_string(hoja, 0, 2, "Fecha", nullptr);
        worksheet_write_string(hoja, 1, 0, "abc", nullptr);
        worksheet_write_number(hoja, 1, 1, 1.5, nullptr);
        worksheet_write_number(hoja, 1, 2, 45366, fecha);
        QCOMPARE(workbook_close(libro), LXW_NO_ERROR);

        QList<QStringList> filas;
        QString error;
        QVERIFY(LeerPlanilla(archivo, filas, error));
        QCOMPARE(filas, (QList<QStringList> { { "Código", "", "Fecha" }, { "abc", "1,5", "15/03/2024" } }));

        QString sql;
        QVERIFY(ImportarPlanillaATablaTemporal(archivo, "TmpEnLinea", sql));
        // This overload joins the statements into one text. The untitled column is named by its
        // position, Campo2. Widths fit the longest text: 6 for the title Código against 3 for abc,
        // and 3 for 1,5; the made-up name does not count.
        QVERIFY(sql.startsWith("DROP TEMPORARY TABLE IF EXISTS `TmpEnLinea`;\rCREATE TEMPORARY TABLE "
                               "`TmpEnLinea`(`Código` VARCHAR(6),\r`Campo2` VARCHAR(3),\r"));
        QVERIFY(sql.endsWith("INSERT INTO `TmpEnLinea` VALUES\r('ABC','1.5','15/03/2024');\r"));
    }

    // A cell addressed past the format's last row or column is a damaged sheet: it is refused
    // instead of building every row up to it.
    void celdaFueraDeLaHojaEsDanada_data()
    {
        // The format ends at row 1,048,576 and column XFD, the 16,384th. ZZZZZ would be column
        // 12,356,630.
        QTest::addColumn<QByteArray>("celda");
        QTest::newRow("fila enorme") << QByteArray(
            R"(<row r="1000000000"><c r="A1000000000" t="inlineStr"><is><t>x</t></is></c></row>)");
        QTest::newRow("columna enorme")
            << QByteArray(R"(<row r="1"><c r="ZZZZZ1" t="inlineStr"><is><t>x</t></is></c></row>)");
    }

    void celdaFueraDeLaHojaEsDanada()
    {
        QFETCH(QByteArray, celda);
        const QString archivo = ruta("fuera.xlsx");
        // Both data rows use the same file name, so the earlier archive is removed first.
        QFile::remove(archivo);
        lxw_workbook* libro = workbook_new(archivo.toUtf8().constData());
        lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
        worksheet_write_string(hoja, 0, 0, "a", nullptr);
        QCOMPARE(workbook_close(libro), LXW_NO_ERROR);

        // The sheet is replaced by one holding the far cell.
        const QByteArray xml
            = R"(<?xml version="1.0" encoding="UTF-8"?>)"
              R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
              "<sheetData>"
            + celda + "</sheetData></worksheet>";
        int err = 0;
        zip_t* zip = zip_open(archivo.toUtf8().constData(), 0, &err);
        QVERIFY(zip);
        // With the last argument 0, libzip neither copies nor frees the buffer and reads it at
        // zip_close, so xml has to stay alive and unchanged until then.
        zip_source_t* fuente = zip_source_buffer(zip, xml.constData(), zip_uint64_t(xml.size()), 0);
        // Without the overwrite flag, adding a name that is already in the archive fails.
        QVERIFY(zip_file_add(zip, "xl/worksheets/sheet1.xml", fuente, ZIP_FL_OVERWRITE) >= 0);
        // The archive is written at this point, so a failure would show up here and not in the
        // calls above.
        QCOMPARE(zip_close(zip), 0);

        QList<QStringList> filas;
        QString error;
        QVERIFY(!LeerPlanilla(archivo, filas, error));
        QCOMPARE(error, QStringLiteral("la hoja está dañada"));
        QVERIFY(filas.isEmpty());
    }

    // Titles and cells holding ` ' \ cannot break out of their quotes; a column empty everywhere
    // still takes its '0'; a header-only sheet gives an empty table.
    void importaTextosPeligrososSinRomperLaSentencia()
    {
        const QString archivo = ruta("peligrosa.csv");
        // The quoted cell holds semicolons, so it has to stay one cell for the columns to line up.
        // The fourth column has neither title nor values.
        escribirCsv(archivo,
            "Nom`bre;O'Brien;Back\\slash;;Valor\n"
            "a`b;O'Neil;C:\\dir\\;;1,5\n"
            "\"x');DROP TABLE Prueba;--\";\\';;;abc\n");
        QStringList sentencias;
        QVERIFY(ImportarPlanillaATablaTemporal(archivo, "Tmp`Rara", sentencias));
        QVERIFY(ejecutar(sentencias));
        QCOMPARE(columnasDe("`Tmp``Rara`"),
            (QStringList { "Nom`bre", "O'Brien", "Back\\slash", "Campo4", "Valor" }));
        // In values the apostrophe becomes ´ and the backslash becomes /, while the backtick
        // stays. In titles all three are kept, and the quoted name doubles its backtick.
        QCOMPARE(filasDe("`Tmp``Rara`"),
            (QList<QStringList> { { "A`B", "O´NEIL", "C:/DIR/", "0", "1.5" },
                { "X´);DROP TABLE PRUEBA;--", "/´", "0", "0", "ABC" } }));
        // The DROP TABLE inside the cell was stored as text: Prueba still has its rows.
        QCOMPARE(m_db.valor("SELECT COUNT(*) FROM Prueba").toInt(), 2000);

        const QString soloTitulos = ruta("titulos.csv");
        escribirCsv(soloTitulos, "A;B\n");
        QVERIFY(ImportarPlanillaATablaTemporal(soloTitulos, "TmpVacia", sentencias));
        // DROP and CREATE, with no INSERT for want of rows. The list still held the three
        // statements of the previous import, so it is replaced, not extended.
        QCOMPARE(sentencias.size(), 2);
        QVERIFY(ejecutar(sentencias));
        QCOMPARE(m_db.valor("SELECT COUNT(*) FROM TmpVacia").toInt(), 0);
    }

    void importaFallasConMensaje()
    {
        // Starts with an entry to show that a failed import empties the list.
        QStringList sentencias { "x" };
        QVERIFY(!ImportarPlanillaATablaTemporal(ruta("noesta.xlsx"), "Tmp", sentencias));
        QVERIFY(sentencias.isEmpty());
        QCOMPARE(m_grabador.textos, QStringList { "No se encuentra la planilla " + ruta("noesta.xlsx") });

        const QString danada = ruta("danada.xlsx");
        escribirCsv(danada, "esto no es un zip");
        QVERIFY(!ImportarPlanillaATablaTemporal(danada, "Tmp", sentencias));
        QCOMPARE(m_grabador.textos.last(), "Imposible Abrir " + danada);

        m_grabador.textos.clear();
        // An empty table name is refused without a message, even though the file is damaged and
        // would otherwise have been reported as above.
        QVERIFY(!ImportarPlanillaATablaTemporal(danada, "", sentencias));
        QVERIFY(m_grabador.textos.isEmpty());
    }
};

// Runs without a graphical application, which is enough because Grabador replaces the dialogs.
QTEST_GUILESS_MAIN(TstQmkPlanilla)
#include "tst_qmkPlanilla.moc"
