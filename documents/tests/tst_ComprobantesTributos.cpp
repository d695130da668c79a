// Other taxes, VAT rows and payment detail of a document against a firm database made by the
// program's own scripts: the inserts and their failures inside a save, the reads, and every sum
// over one fixture.

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesTributos.h"
#include "NvFirmaPrueba.h"
#include "NvSondaMensajes.h"
#include "NvTestDb.h"
#include "qmkMensajes.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <functional>

// Both function types are used as test columns: one carries a sum to work out, the other an insert
// that is meant to fail.
Q_DECLARE_METATYPE(std::function<double()>)
Q_DECLARE_METATYPE(std::function<bool(const TRComprobante&)>)

namespace {

// Builds a row with just the fields an insert needs. What it leaves unset, such as the company or
// the certificate, lets a test see how missing values are stored.
TROtrosTributos Tributo(int idComp, quint8 idTributo, const QString& concepto, double importe)
{
    TROtrosTributos t;
    t.IdEntidad = 1;
    t.IdSucursal = 1;
    t.IdComp = idComp;
    t.IdTributo = idTributo;
    t.Concepto = concepto;
    t.Fecha = QDate(2024, 5, 10);
    t.Importe = importe;
    return t;
}

// id 0 stands for a means of payment without a document of its own, such as cash, so its kind and
// delivered code are 0 as well. Any other id gets a kind and a code, as a cheque would have.
TRComprobante Medio(int id, double total)
{
    TRComprobante m;
    m.IdComprobante = id;
    m.TipoComprobante = id == 0 ? 0 : 64;
    m.Total = total;
    m.Divisa = u'P';
    m.CotizacionDivisa = 1;
    m.IdCodigoEntregado = id == 0 ? 0 : 55;
    m.Estado = 20;
    return m;
}

} // namespace

class TstComprobantesTributos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_tributos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // The document the details hang from. Its id, kind and date are copied into the payment
    // detail, where formaPagoDetalle checks them. Callers overwrite the id: 0 means no document
    // there, and a document still to be inserted in fallaDentroDeUnGuardado.
    TRComprobante factura()
    {
        TRComprobante c;
        c.IdComprobante = 500;
        c.TipoComprobante = 1;
        c.Fecha = QDate(2024, 5, 10);
        return c;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    // QtTest calls this before every data row too, so each row of a table starts with the five
    // tables empty. The sums rely on it: they insert their fixture again for each row, and
    // leftovers would be counted twice.
    void init()
    {
        ejecutar(QStringLiteral("DELETE FROM Facturas"));
        ejecutar(QStringLiteral("DELETE FROM ComprobantesINX"));
        ejecutar(QStringLiteral("DELETE FROM ComprobantesTasasIva"));
        ejecutar(QStringLiteral("DELETE FROM ComprobantesFacturasOtrosTributos"));
        ejecutar(QStringLiteral("DELETE FROM ComprobantesFormaPagoDetalle"));
        m_mensajes.limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    void insertaYLeeOtrosTributos()
    {
        TAROtrosTributos tributos {};
        // Slot 0 is left empty on purpose: the insert then answers false and writes nothing, even
        // though slot 1 is filled.
        tributos[1] = Tributo(500, 7, QStringLiteral("Flete"), 10);
        QVERIFY(!InsertaOtrosTributos(tributos));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos")).toInt(), 0);

        // A withholding with its optional fields filled, so that the read below can compare them
        // one by one. The amounts agree: 3.5 % of 357.142857143 is 12.5.
        TROtrosTributos retencion = Tributo(500, 2, QStringLiteral("Ret. O'Higgins"), 12.5);
        retencion.IdTipoAnticipoTributo = 2;
        retencion.IdCompCertif = 900;
        retencion.TipoCompCertif = 52;
        retencion.IdEmisor = 4;
        retencion.IdGrupoAFIP = 1;
        // Province 0 is a real value and must be stored as 0, while the sale point and the
        // company, which were not given, must be stored as NULL. The checks on columns 1 to 3 tell
        // the two cases apart.
        retencion.IdProv = 0;
        retencion.EsInscripto = true;
        retencion.CodigoRegimen = QStringLiteral("767");
        retencion.IdTasaIVA = 5;
        retencion.PorcAlicuotaIVA = 21;
        retencion.Porc = 3.5;
        retencion.BaseImp = 357.142857143;
        tributos[0] = retencion;
        // Slot 2 stays empty between filled ones. Unlike an empty first slot it is skipped, and
        // three rows are written. The 60 characters of the concept must be cut to 50.
        tributos[3] = Tributo(500, 7, QString(60, u'c'), 1);
        QVERIFY(InsertaOtrosTributos(tributos));

        QSqlQuery q(m_db.db());
        // Sorting by the row's own id gives the order of insertion: the withholding, "Flete" and
        // the long concept. The second and third next() below step over "Flete" to reach the cut
        // text.
        QVERIFY(q.exec(QStringLiteral("SELECT Id_Sucursal, Id_PtoVta, Id_Empresa, Id_Provincia, EsDevolucion, Estado, "
                                      "Concepto FROM ComprobantesFacturasOtrosTributos ORDER BY Id_OtroTributo")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY(q.value(1).isNull());
        QVERIFY(q.value(2).isNull());
        QVERIFY(!q.value(3).isNull());
        QCOMPARE(q.value(3).toInt(), 0);
        QCOMPARE(q.value(4).toBool(), false);
        QCOMPARE(q.value(5).toInt(), 20);
        QVERIFY(q.next());
        QVERIFY(q.next());
        QCOMPARE(q.value(6).toString(), QString(50, u'c'));
        QVERIFY(!q.next());

        TAROtrosTributos leidos;
        // A leftover value in a slot the read does not fill. It must come back as 0, so a caller
        // can reuse an array without seeing rows of the previous document.
        leidos[7].IdComp = 1;
        QVERIFY(LeerOtrosTributosComprobante(500, false, leidos));
        QVERIFY(leidos[0].IdOT > 0);
        QCOMPARE(leidos[0].IdComp, 500);
        QCOMPARE(leidos[0].IdTipoAnticipoTributo, quint8(2));
        QCOMPARE(leidos[0].IdCompCertif, 900);
        QCOMPARE(leidos[0].TipoCompCertif, quint8(52));
        QCOMPARE(leidos[0].Fecha, QDate(2024, 5, 10));
        QCOMPARE(leidos[0].IdEmisor, 4);
        QCOMPARE(leidos[0].IdTributo, quint8(2));
        QCOMPARE(leidos[0].IdGrupoAFIP, quint16(1));
        QCOMPARE(leidos[0].EsInscripto, true);
        QCOMPARE(leidos[0].CodigoRegimen, QStringLiteral("767"));
        QCOMPARE(leidos[0].Concepto, QStringLiteral("Ret. O´Higgins"));
        QCOMPARE(leidos[0].IdTasaIVA, quint8(5));
        QCOMPARE(leidos[0].PorcAlicuotaIVA, 21.0);
        QCOMPARE(leidos[0].Porc, 3.5);
        QCOMPARE(leidos[0].BaseImp, 357.142857143);
        QCOMPARE(leidos[0].Importe, 12.5);
        // Fields the read does not fill stay 0.
        QCOMPARE(leidos[0].IdEntidad, qint64(0));
        // The rows came from slots 0, 1 and 3 but are read back into 0, 1 and 2: reading closes
        // the gap, so a slot number does not identify a row.
        QCOMPARE(leidos[2].IdComp, 500);
        QCOMPARE(leidos[3].IdComp, 0);
        QCOMPARE(leidos[7].IdComp, 0);

        // With true the id is matched against the certificate and not the document. Only the
        // withholding names certificate 900, so slot 0 holds it and slot 1, filled by the read
        // before, is cleared.
        QVERIFY(LeerOtrosTributosComprobante(900, true, leidos));
        QCOMPARE(leidos[0].Importe, 12.5);
        QCOMPARE(leidos[1].IdComp, 0);

        // State 22 marks a deleted row. With the three rows deleted the read answers false, as it
        // does for document 0.
        ejecutar(QStringLiteral("UPDATE ComprobantesFacturasOtrosTributos SET Estado = 22"));
        QVERIFY(!LeerOtrosTributosComprobante(500, false, leidos));
        QVERIFY(!LeerOtrosTributosComprobante(0, false, leidos));
    }

    void formaPagoDetalle_data()
    {
        QTest::addColumn<int>("idComprobante");
        QTest::addColumn<int>("idMedio");
        QTest::addColumn<int>("tipoMovCaja");
        QTest::addColumn<bool>("escrito");

        // Movement kinds 3, 6, 9 and 15 may be written without a document of their own; 4 and 7
        // are refused without one. With document 700, kind 4 is written. When the paid document is
        // 0 nothing is written, whatever the means of payment.
        QTest::newRow("efectivo") << 500 << 0 << 3 << true;
        QTest::newRow("tarjeta de credito") << 500 << 0 << 6 << true;
        QTest::newRow("saldo de cuenta corriente") << 500 << 0 << 9 << true;
        QTest::newRow("tarjeta de debito") << 500 << 0 << 15 << true;
        QTest::newRow("cheque sin documento") << 500 << 0 << 4 << false;
        QTest::newRow("transferencia sin documento") << 500 << 0 << 7 << false;
        QTest::newRow("cheque con documento") << 500 << 700 << 4 << true;
        QTest::newRow("sin comprobante") << 0 << 700 << 4 << false;
    }

    void formaPagoDetalle()
    {
        QFETCH(int, idComprobante);
        QFETCH(int, idMedio);
        QFETCH(int, tipoMovCaja);
        QFETCH(bool, escrito);

        TRComprobante c = factura();
        c.IdComprobante = idComprobante;
        QCOMPARE(InsertaFormaPagoDetalle(c, Medio(idMedio, 121.5), quint8(tipoMovCaja)), escrito);
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Id_Comprobante, Tipo, Fecha, TipoMovCaja, Importe, Divisa, Cotizacion, "
                                      "Id_ComprobanteModoPago, TipoCompModoPago, Id_EmpresaModoPago, Estado "
                                      "FROM ComprobantesFormaPagoDetalle")));
        // The answer of the insert and the presence of a row must agree, so a refused payment
        // leaves nothing behind. The refusal gives no message either, or cleanup would fail the
        // test.
        QCOMPARE(q.next(), escrito);
        if (!escrito)
            return;
        QCOMPARE(q.value(0).toInt(), 500);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toDate(), QDate(2024, 5, 10));
        QCOMPARE(q.value(3).toInt(), tipoMovCaja);
        QCOMPARE(q.value(4).toDouble(), 121.5);
        QCOMPARE(q.value(5).toString(), QStringLiteral("P"));
        QCOMPARE(q.value(6).toDouble(), 1.0);
        // The three columns about the means' own document are NULL together when it has none. With
        // document 700 they are all filled, the company included, although Medio does not set one.
        QCOMPARE(q.value(7).isNull(), idMedio == 0);
        QCOMPARE(q.value(8).isNull(), idMedio == 0);
        QCOMPARE(q.value(9).isNull(), idMedio == 0);
        QCOMPARE(q.value(10).toInt(), 20);
    }

    void fallaDentroDeUnGuardado_data()
    {
        using Insercion = std::function<bool(const TRComprobante&)>;
        QTest::addColumn<Insercion>("insercion");
        QTest::addColumn<QString>("mensaje");

        // The insert takes the document as a parameter because its id is not known when this table
        // is built: the test inserts the document first, inside the transaction.
        QTest::newRow("otros tributos") << Insercion([](const TRComprobante& c) {
            TAROtrosTributos tributos {};
            tributos[0] = Tributo(c.IdComprobante, 7, QStringLiteral("Flete"), 10);
            tributos[0].Porc = 123456; // beyond the column
            return InsertaOtrosTributos(tributos);
        }) << QStringLiteral("Error al grabar Otros Tributos del Comprobante.");
        // Cash (kind 3) is accepted without a document, so the rate that does not fit its column
        // is the one reason left for this insert to fail.
        QTest::newRow("detalle de pago") << Insercion([](const TRComprobante& c) {
            TRComprobante medio = Medio(0, 10);
            medio.CotizacionDivisa = 1e12; // beyond the column
            return InsertaFormaPagoDetalle(c, medio, 3);
        }) << QStringLiteral("Error al grabar detalle de operación.");
    }

    void fallaDentroDeUnGuardado()
    {
        QFETCH(std::function<bool(const TRComprobante&)>, insercion);
        QFETCH(QString, mensaje);

        // Copies of a QSqlDatabase refer to the same connection, so the probe sees the state of
        // the very transaction opened below.
        const QSqlDatabase db = DtMod->MyConnection();
        // At every box: was the transaction still open?
        NvSondaMensajes sonda(&m_mensajes, [db] { return TransaccionSQL::abierta(db); });
        {
            // Declared before the transaction, so it is destroyed after it. The message of the
            // failed insert is held back until then and no box waits for the user while the
            // transaction keeps its locks; the probe must count 0 boxes with it open.
            AvisosDiferidos avisos;
            TransaccionSQL transaccion(db, QStringLiteral("tst"));
            TRComprobante c = factura();
            // Id 0 makes this a new document. Its insert succeeds and the one that follows fails,
            // so the count of 0 in Facturas shows that undoing removed the document too, and not
            // just the failed detail.
            c.IdComprobante = 0;
            QVERIFY(InsertaComprobante(c));
            QVERIFY(!insercion(c));
            transaccion.deshacer();
        }
        QCOMPARE(m_mensajes.textos(), QStringList { mensaje });
        QCOMPARE(sonda.veces, 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Facturas")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesFormaPagoDetalle")).toInt(), 0);
        m_mensajes.limpiar();
    }

    void leeTasasIVA()
    {
        TARCompIVA tasas {};
        // A marker to show that document 0 returns before touching the array. This differs from a
        // document with few rows, where the unused slots are cleared, as the last check of this
        // test shows.
        tasas[0].IdComprobante = 77;
        LeerTasasIVAComprobante(0, tasas);
        QCOMPARE(tasas[0].IdComprobante, 77);

        ejecutar(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
                                "ImpNoGrabado, ImporteIVA, Estado) VALUES (500, 5, 21, 100, 1.5, 21, 22)"));
        // seq_1_to_11 is MariaDB's built-in sequence table. It gives eleven rows with bases 1 to
        // 11 and a VAT of a tenth of each, one row more than the array can hold.
        ejecutar(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
                                "ImpNoGrabado, ImporteIVA, Estado) SELECT 500, 4, 10.5, seq, 0, seq / 10, 20 "
                                "FROM seq_1_to_11 ORDER BY seq"));
        LeerTasasIVAComprobante(500, tasas);
        // The bases 1 to 11 add up to 66. Which row is left out is not fixed, so the sum may lie
        // between 66 - 11 = 55 and 66 - 1 = 65. The deleted row has rate 5 and would already fail
        // the check on the rate.
        double suma = 0;
        for (const TRCompIVA& t : tasas) {
            QCOMPARE(t.IdComprobante, 500);
            QCOMPARE(t.IdTasaIVA, quint8(4));
            QCOMPARE(t.PorcIVA, 10.5);
            QVERIFY(t.IdCompTasasIVA > 0);
            suma += t.BaseImp;
        }
        // Ten of the eleven live rows; the deleted one is not among them.
        QVERIFY(suma >= 55 && suma <= 65);

        // Leaves the row with base 1 and VAT 0.1. The second read must clear the other slots,
        // which still hold rows of the first.
        ejecutar(QStringLiteral("DELETE FROM ComprobantesTasasIva WHERE BaseImp > 1"));
        LeerTasasIVAComprobante(500, tasas);
        QCOMPARE(tasas[0].BaseImp, 1.0);
        QCOMPARE(tasas[0].ImporteIVA, 0.1);
        QCOMPARE(tasas[1].IdComprobante, 0);
    }

    void sumas_data()
    {
        QTest::addColumn<std::function<double()>>("suma");
        QTest::addColumn<double>("esperado");

        // The functions under test return two amounts through references. base and importe wrap
        // such a call and hand back one of them. Both start at -1, so a function that leaves them
        // untouched can't pass where 0 is expected.
        auto base = [](auto f) {
            return std::function<double()>([f] {
                double b = -1, i = -1;
                f(b, i);
                return b;
            });
        };
        auto importe = [](auto f) {
            return std::function<double()>([f] {
                double b = -1, i = -1;
                f(b, i);
                return i;
            });
        };
        using F = std::function<double()>;

        // Rate 0 means any rate. The base is 100 + 50 = 150 and the VAT 21 + 5.25 = 26.25; the
        // annulled row of 1000 and the deleted one stay out. The list 500,501 adds 2.1 and gives
        // 28.35.
        QTest::newRow("base IVA del comprobante")
            << base([](double& b, double& i) { GetTotalesTasaIVAComprobante(500, 0, b, i); }) << 150.0;
        QTest::newRow("IVA del comprobante")
            << importe([](double& b, double& i) { GetTotalesTasaIVAComprobante(500, 0, b, i); }) << 26.25;
        QTest::newRow("IVA de una tasa")
            << importe([](double& b, double& i) { GetTotalesTasaIVAComprobante(500, 5, b, i); }) << 21.0;
        QTest::newRow("IVA de comprobante 0")
            << importe([](double& b, double& i) { GetTotalesTasaIVAComprobante(0, 0, b, i); }) << 0.0;
        QTest::newRow("IVA de una lista")
            << importe([](double& b, double& i) { GetTotalesTasaIVA(QStringLiteral("500,501"), 0, b, i); }) << 28.35;
        QTest::newRow("base de una tasa en una lista")
            << base([](double& b, double& i) { GetTotalesTasaIVA(QStringLiteral("(500,501)"), 5, b, i); }) << 110.0;
        QTest::newRow("IVA de una lista mal formada")
            << importe([](double& b, double& i) { GetTotalesTasaIVA(QStringLiteral("500 OR 1"), 0, b, i); }) << 0.0;
        // Counting differs from adding up: the annulled rate 6 counts here, so the rates are 5, 4
        // and 6, while the totals above leave it out. Only the deleted rate 3 is missing.
        QTest::newRow("cantidad de tasas sin eliminadas") << F([] { return double(GetCantTasasIVAComprobante(500)); })
                                                          << 3.0;
        QTest::newRow("tasa anulada presente") << F([] { return double(GetCantTasaIVAComprobante(500, 6)); }) << 1.0;
        QTest::newRow("tasa eliminada ausente") << F([] { return double(GetCantTasaIVAComprobante(500, 3)); }) << 0.0;
        // Leaves the annulled row out: 10 + 2.005 + 30 = 42.005. GetTotalOtrosTributosComprobante
        // below includes its 5 and gives 47.005, so the two totals are not interchangeable.
        QTest::newRow("importe de otros tributos de una lista")
            << importe([](double& b, double& i) { GetTotalesOtrosTributos(QStringLiteral("500"), b, i); }) << 42.005;
        QTest::newRow("base de otros tributos de una lista")
            << base([](double& b, double& i) { GetTotalesOtrosTributos(QStringLiteral("500,501"), b, i); }) << 1300.0;
        QTest::newRow("otros tributos sin eliminados") << F([] { return GetTotalOtrosTributosComprobante(500); })
                                                       << 47.005;
        // Adds the rows of tax 7, the annulled one included: 10 + 5 + 2.005 = 17.005, rounded to
        // 17.01. The perception of tax 2 is not part of it.
        QTest::newRow("no gravado") << F([] { return GetTotalNoGravadoComprobante(500, QString()); }) << 17.01;
        // The prefix ignores letter case and takes "Flete" and "Fletes extra", 10 + 5 = 15. In the
        // next row "%" is plain text that no concept starts with, hence 0.
        QTest::newRow("no gravado por prefijo")
            << F([] { return GetTotalNoGravadoComprobante(500, QStringLiteral("flete")); }) << 15.0;
        QTest::newRow("no gravado, prefijo no es patron")
            << F([] { return GetTotalNoGravadoComprobante(500, QStringLiteral("%")); }) << 0.0;
        QTest::newRow("no gravado sin filas") << F([] { return GetTotalNoGravadoComprobante(501, QString()); }) << 0.0;
        QTest::newRow("forma de pago efectivo")
            << F([] { return GetImporteFormaPagoTipos(500, { 3 }); }) << 100.0;
        QTest::newRow("forma de pago efectivo y cheques")
            << F([] { return GetImporteFormaPagoTipos(500, { 3, 4 }); }) << 150.0;
        QTest::newRow("forma de pago sin tipos") << F([] { return GetImporteFormaPagoTipos(500, {}); }) << 0.0;
        // The kind is that of the document itself: kind 1 takes 500 and 501, 1000 + 300 = 1300,
        // and kind 52 in the next row takes the withholding 502 with its base of 100.
        QTest::newRow("base de la empresa por tipo") << F([] {
            return GetBaseImpOtrosTributosEmpresa(
                true, 50, { 1 }, false, 2, QString(), QDate(2024, 5, 1), QDate(2024, 5, 31));
        }) << 1300.0;
        QTest::newRow("base de retenciones por tipo") << F([] {
            return GetBaseImpOtrosTributosEmpresa(
                true, 50, { 52 }, false, 2, QString(), QDate(2024, 5, 1), QDate(2024, 5, 31));
        }) << 100.0;
        QTest::newRow("base de un regimen") << F([] {
            return GetBaseImpOtrosTributosEmpresa(
                false, 0, {}, false, 2, QStringLiteral("IB1"), QDate(2024, 5, 1), QDate(2024, 5, 31));
        }) << 1300.0;
        QTest::newRow("retenciones certificadas") << F([] {
            return GetImporteOtrosTributosEmpresa(true, 50, 52, 2, QString(), QDate(2024, 1, 1), QDate(2024, 12, 31));
        }) << 12.5;
        // The withholding is dated 12 May, so a range starting on 1 June leaves it out; the row
        // before covers the whole year and finds its 12.5.
        QTest::newRow("retenciones fuera de fechas") << F([] {
            return GetImporteOtrosTributosEmpresa(true, 50, 52, 2, QString(), QDate(2024, 6, 1), QDate(2024, 12, 31));
        }) << 0.0;
    }

    void sumas()
    {
        QFETCH(std::function<double()>, suma);
        QFETCH(double, esperado);

        // VAT of 500: rate 5 live, rate 4 live, rate 6 annulled, rate 3 deleted; 501 one rate 5.
        ejecutar(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, BaseImp, ImporteIVA, "
                                "Estado) VALUES (500, 5, 100, 21, 20), (500, 4, 50, 5.25, 20), (500, 6, 1000, 270, 3), "
                                "(500, 3, 7, 7, 22), (501, 5, 10, 2.1, 20)"));
        // Other taxes of 500: concepts of tax 7, one annulled and one deleted, and a perception
        // (tax 2) on 500 and 501; a withholding (502) certified by certificate kind 52.
        ejecutar(QStringLiteral(
            "INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_Comprobante, Id_Empresa, Fecha, Id_Tributo, "
            "Id_GrupoAFIP, CodigoRegimen, Concepto, TipoCompCertificado, BaseImp, Importe, Estado) VALUES "
            "(1, 500, 50, '2024-05-10', 7, 1, NULL, 'Flete', NULL, 0, 10, 20), "
            "(1, 500, 50, '2024-05-10', 7, 1, NULL, 'Fletes extra', NULL, 0, 5, 3), "
            "(1, 500, 50, '2024-05-10', 7, 1, NULL, 'Seguro', NULL, 0, 2.005, 20), "
            "(1, 500, 50, '2024-05-10', 7, 1, NULL, 'Flete', NULL, 0, 100, 22), "
            "(1, 500, 50, '2024-05-10', 2, 1, 'IB1', 'Percepción', NULL, 1000, 30, 20), "
            "(1, 501, 50, '2024-05-10', 2, 1, 'IB1', 'Percepción', NULL, 300, 9, 20), "
            "(1, 502, 50, '2024-05-12', 2, 1, '767', 'Retención', 52, 100, 12.5, 20)"));
        // The sums by company choose by the kind of the document, which is stored here and not in
        // the tax rows, so these three rows are needed for them.
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Estado) VALUES "
                                "(500, 1, 1, 2), (501, 1, 1, 2), (502, 1, 52, 20)"));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, TipoMovCaja, Importe, Estado) "
                                "VALUES (500, 3, 100, 20), (500, 4, 50, 20), (500, 3, 7, 22)"));

        // Runs only now, after the rows are in: the data function stored the call and not its
        // result, because init empties the tables in between.
        QCOMPARE(suma(), esperado);
    }

    void ultimoCodigoDeRegimen()
    {
        // The answer is 830 although 099 has a later date, so the date does not decide; 830 is the
        // highest code and also the last inserted among the live rows of company 50. The deleted
        // 212 and the 999 of company 51 must not be taken.
        ejecutar(QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_Empresa, Fecha, "
                                "TipoCompCertificado, CodigoRegimen, Estado) VALUES "
                                "(1, 50, '2024-01-10', 52, '767', 20), (1, 50, '2024-03-10', 52, '099', 20), "
                                "(1, 50, '2024-02-10', 52, '830', 20), (1, 50, '2024-04-10', 52, '212', 22), "
                                "(1, 51, '2024-05-10', 52, '999', 20)"));
        QCOMPARE(GetUltCodigoRegimenEmpresa(50, 52), QStringLiteral("830"));
        // A kind without rows and company 0 both give an empty text and no message.
        QCOMPARE(GetUltCodigoRegimenEmpresa(50, 53), QString());
        QCOMPARE(GetUltCodigoRegimenEmpresa(0, 52), QString());
    }
};

// No widgets are used here, so a core application without a graphical session is enough.
QTEST_GUILESS_MAIN(TstComprobantesTributos)
#include "tst_ComprobantesTributos.moc"
