// The gross-income lists of a month or fortnight on a hand-made firm: which other-tax lines each
// list takes for the period, the VAT-book date of the purchases, and the report's levels.

#include "ArchivosAgentes.h"
#include "DtMod.h"
#include "IBBProvincias.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"

#include <QSqlQuery>
#include <QtTest>

// Fills a test firm once with purchases, sales and withholdings around February 2024, then builds
// the gross-income lists over them and compares the outcome. Two helpers write a document and a
// tax line with plain SQL; a line needs the id its document returned, so the document goes in
// first. The list builder leaves its rows in the IBBTmp table, which the tests read back by query
// or through the report functions, so each test that reads it builds its own list beforehand. The
// period test works on dates alone.
class TstIBBProvincias : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_ibbprov"), false };
    // Must stay below m_db: members are constructed in declaration order and this one is built
    // from it.
    NvFirmaPrueba m_firma { m_db };

    // The two dates are separate so that a document can be issued in one month and booked in
    // another. The id returned is the highest in the table, which is the new row's as long as ids
    // grow and nothing else inserts in between.
    qint64 documento(
        int tipo, const char* nro, const QDate& fecha, const QDate& fechaLibro, qint64 entidad = 1)
    {
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
                           "NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, CodigoEmpresa, NombreEmpresa, "
                           "NroCUIT, Total, Estado) VALUES (%1, 1, 1, %2, '0001', '%3', '%4', '%5', 'P1', "
                           "'Proveedor Uno', '30-71234567-8', 1000, 20)")
                .arg(entidad)
                .arg(tipo)
                .arg(QLatin1String(nro), fecha.toString(Qt::ISODate), fechaLibro.toString(Qt::ISODate)));
        return m_db.valor("SELECT MAX(Id_Comprobante) FROM Facturas").toLongLong();
    }

    // With certificado at 0 the line names its own document as certificate. Porc 3 and BaseImp
    // 1000 are fixed and importe is stored as given, so an amount of 10 need not agree with 3% of
    // 1000.
    void linea(qint64 id, int tipoCert, int anticipo, int provincia, const QDate& fecha, double importe,
        int estado = 20, qint64 entidad = 1, qint64 certificado = 0)
    {
        // Chained arg calls fill the lowest marker left, so they must follow the order of %1 to
        // %9. The bare 2 is the Id_Tributo column and takes no argument.
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_Comprobante, "
                           "Id_CompCertificado, TipoCompCertificado, Id_TipoAnticipoTributo, Id_Tributo, "
                           "Id_Provincia, Fecha, Porc, BaseImp, Importe, Estado) VALUES (%1, %2, %3, %4, %5, "
                           "2, %6, '%7', 3, 1000, %8, %9)")
                .arg(entidad)
                .arg(id)
                .arg(certificado ? certificado : id)
                .arg(tipoCert)
                .arg(anticipo)
                .arg(provincia)
                .arg(fecha.toString(Qt::ISODate))
                .arg(importe)
                .arg(estado));
    }

    // The listed lines as "NroComprobante-province".
    static QStringList listadas()
    {
        QStringList r;
        QSqlQuery q(ConexionDtMod());
        // Lines of the same date follow Id_OtroTributo: DOS-2, stored first, comes before DOS-1
        // although its province number is higher.
        q.exec(QStringLiteral(
            "SELECT F.NroComprobante, T.Id_Provincia FROM IBBTmp T "
            "JOIN Facturas F ON F.Id_Comprobante = T.Id_Comprobante ORDER BY T.Fecha, T.Id_OtroTributo"));
        while (q.next())
            r << q.value(0).toString() + u'-' + q.value(1).toString();
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(2);

        // Day offsets count from 1 February: addDays(9) is the 10th and addDays(27) the 28th,
        // still inside the leap February.
        const QDate f(2024, 2, 1);
        // Purchases (26): one of two provinces, one whose VAT-book date falls in March, an
        // annulled line and a line of the other own company.
        const qint64 dos = documento(26, "DOS", f.addDays(9), f.addDays(9));
        // Province 2 is stored before province 1 so that the stored order and the report's order
        // by province can be told apart.
        linea(dos, 26, 1, 2, f.addDays(9), 10);
        linea(dos, 26, 1, 1, f.addDays(9), 5);
        linea(documento(26, "UNO", f.addDays(19), f.addDays(19)), 26, 1, 2, f.addDays(19), 30);
        // Document and line are both dated 28 February; just the book date is 1 March, so the
        // month that lists it shows which date decides.
        linea(documento(26, "MARZO", f.addDays(27), QDate(2024, 3, 1)), 26, 1, 2, f.addDays(27), 7);
        // The 3 is the state of the tax line. Its document keeps state 20, so the line has to be
        // left out on its own state.
        linea(documento(26, "ANULADA", f.addDays(20), f.addDays(20)), 26, 1, 2, f.addDays(20), 9, 3);
        linea(documento(26, "OTRA", f.addDays(20), f.addDays(20), 2), 26, 1, 2, f.addDays(20), 8, 20, 2);
        // Sales (12): the leap day and the 15th.
        linea(documento(12, "BISIESTO", QDate(2024, 2, 29), QDate(2024, 2, 29)), 12, 1, 1, QDate(2024, 2, 29),
            12);
        linea(
            documento(12, "QUINCE", QDate(2024, 2, 15), QDate(2024, 2, 15)), 12, 1, 1, QDate(2024, 2, 15), 4);
        // A withholding suffered on a collection (24) certified by 91, and one made in a payment (34)
        // certified by 105.
        const qint64 cobro = documento(24, "COBRO", f.addDays(4), f.addDays(4));
        const qint64 cert = documento(91, "CERT91", f.addDays(4), f.addDays(4));
        // The line hangs from the collection but points to the certificate. The arguments are
        // positional: amount 20, state 20, company 1, then the certificate's id.
        linea(cobro, 91, 2, 2, f.addDays(4), 20, 20, 1, cert);
        const qint64 pago = documento(5, "PAGO", f.addDays(5), f.addDays(5));
        const qint64 cert105 = documento(105, "CERT105", f.addDays(5), f.addDays(5));
        // Province 1 here against province 2 on the collection gives the two withholding lists
        // different results, PAGO-1 and COBRO-2.
        linea(pago, 105, 2, 1, f.addDays(5), 25, 20, 1, cert105);
    }
    void cleanupTestCase() { m_firma.liberar(); }
    // Qt Test runs init and cleanup around each data row as well, so a message raised by one row
    // is not charged to the next.
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void periodo_data()
    {
        QTest::addColumn<int>("anio");
        QTest::addColumn<int>("mes");
        QTest::addColumn<bool>("primera");
        QTest::addColumn<bool>("segunda");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        // The second half starts on the 16th and runs to the month's real end, the 29th in 2024
        // and the 28th in 2023.
        QTest::newRow("febrero bisiesto, segunda quincena")
            << 2024 << 2 << false << true << QDate(2024, 2, 16) << QDate(2024, 2, 29);
        QTest::newRow("febrero común, segunda quincena")
            << 2023 << 2 << false << true << QDate(2023, 2, 16) << QDate(2023, 2, 28);
        QTest::newRow("primera quincena")
            << 2024 << 2 << true << false << QDate(2024, 2, 1) << QDate(2024, 2, 15);
        QTest::newRow("ambas: el mes")
            << 2024 << 2 << true << true << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // Neither half ticked means the same as both: the whole month.
        QTest::newRow("ninguna: el mes")
            << 2024 << 12 << false << false << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    }
    void periodo()
    {
        QFETCH(int, anio);
        QFETCH(int, mes);
        QFETCH(bool, primera);
        QFETCH(bool, segunda);
        QDate d, h;
        // The last two arguments are outputs; d and h start as invalid dates and are filled by the
        // call.
        PeriodoMesQuincena(anio, mes, primera, segunda, d, h);
        QTEST(d, "desde");
        QTEST(h, "hasta");
    }

    void listados_data()
    {
        QTest::addColumn<int>("listado");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QStringList>("esperadas");
        const QDate feb(2024, 2, 1), finFeb(2024, 2, 29);
        // Of the six purchase lines three remain: MARZO is booked in March, ANULADA is annulled
        // and OTRA belongs to company 2.
        QTest::newRow("compras de febrero: por fecha de libro, sin anuladas ni la otra empresa")
            << int(TListadoIBB::PerEnCompras) << feb << finFeb << QStringList { "DOS-2", "DOS-1", "UNO-2" };
        QTest::newRow("compras de marzo: la del libro de marzo")
            << int(TListadoIBB::PerEnCompras) << QDate(2024, 3, 1) << QDate(2024, 3, 31)
            << QStringList { "MARZO-2" };
        // BISIESTO falls on the closing date itself, so the end of the range has to be inclusive;
        // QUINCE checks the same for the 15th.
        QTest::newRow("ventas, segunda quincena de febrero bisiesto")
            << int(TListadoIBB::PerEnVentas) << QDate(2024, 2, 16) << finFeb << QStringList { "BISIESTO-1" };
        QTest::newRow("ventas, primera quincena")
            << int(TListadoIBB::PerEnVentas) << feb << QDate(2024, 2, 15) << QStringList { "QUINCE-1" };
        QTest::newRow("retenciones en cobros")
            << int(TListadoIBB::RetEnCobros) << feb << finFeb << QStringList { "COBRO-2" };
        QTest::newRow("retenciones en pagos")
            << int(TListadoIBB::RetEnPagos) << feb << finFeb << QStringList { "PAGO-1" };
    }
    void listados()
    {
        QFETCH(int, listado);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QStringList, esperadas);
        // The return value counts lines, not documents: DOS has two lines and UNO one, so February
        // purchases give 3.
        QCOMPARE(ArmarIBBTmp(TListadoIBB(listado), desde, hasta), esperadas.size());
        QCOMPARE(listadas(), esperadas);
    }

    // The withholding lists show the certificate; the perception lists the carrying document.
    void comprobanteMostrado()
    {
        QCOMPARE(ArmarIBBTmp(TListadoIBB::RetEnCobros, QDate(2024, 2, 1), QDate(2024, 2, 29)), 1);
        QSqlQuery q(ConexionDtMod());
        QVERIFY(q.exec(QStringLiteral("SELECT Comprobante, CodProvAfip FROM IBBTmp")) && q.next());
        // Just the ending is compared, as the text shown puts more than the number into
        // Comprobante.
        QVERIFY2(q.value(0).toString().endsWith(QStringLiteral("CERT91")), qPrintable(q.value(0).toString()));
        // The line was stored with province 2; the list carries the matching CodProvAfip value
        // instead of that id.
        QCOMPARE(q.value(1).toInt(), 902);
    }

    void nivelesDelReporte()
    {
        // The three lines fold into two documents, DOS with 5 + 10 = 15 and UNO with 30.
        QCOMPARE(ArmarIBBTmp(TListadoIBB::PerEnCompras, QDate(2024, 2, 1), QDate(2024, 2, 29)), 3);
        const QList<TDocumentoIBB> docs = DocumentosIBBTmp();
        QCOMPARE(docs.size(), 2);
        QVERIFY(docs[0].Comprobante.endsWith(QStringLiteral("DOS")));
        QCOMPARE(docs[0].Lineas.size(), 2);
        QCOMPARE(docs[0].Lineas[0].Concepto, QStringLiteral("Percepción IBB de Capital Federal"));
        QCOMPARE(docs[0].Lineas[0].Importe, 5.0); // province 1 first
        QCOMPARE(docs[0].Lineas[1].Importe, 10.0);
        QCOMPARE(docs[0].Total(), 15.0);
        QCOMPARE(docs[1].Lineas.size(), 1);
        // Read from the same IBBTmp rows without building again. Province 1 has the 5 of DOS, and
        // province 2 adds 10 from DOS and 30 from UNO to reach 40.
        const QList<TProvinciaIBB> prov = ProvinciasIBBTmp();
        QCOMPARE(prov.size(), 2);
        QCOMPARE(prov[0].IdProvincia, 1);
        QCOMPARE(prov[0].Total, 5.0);
        QCOMPARE(prov[1].IdProvincia, 2);
        QCOMPARE(prov[1].Total, 40.0);
        QCOMPARE(TituloReporteIBB(TListadoIBB::PerEnCompras, 2, 2024),
            QStringLiteral("Percepciones en Compras de Febrero 2024"));
    }
};

QTEST_MAIN(TstIBBProvincias)
#include "tst_IBBProvincias.moc"
