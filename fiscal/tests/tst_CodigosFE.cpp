// The agency's QR payload and barcode digits of an electronic document: the JSON in the agency's
// key order with "." decimals under the Argentine locale, Base64 in one line, the fields without
// digits, the test-mode CAE, and the check digit of the barcode.

#include "CodigosFE.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {

TDatosQRFE Factura()
{
    TDatosQRFE d;
    d.fecha = QDate(2024, 3, 5);
    d.cuitEmisor = QStringLiteral("30-71234567-1");
    d.nroPtoVta = QStringLiteral("0003");
    d.tipoAfip = 1;
    d.nroComprobante = QStringLiteral("00000123");
    d.importe = 121;
    d.moneda = QStringLiteral("PES");
    d.cotizacion = 1;
    d.tipoDocReceptor = 80;
    d.nroDocReceptor = QStringLiteral("20-12345678-6");
    d.cae = QStringLiteral("74123456789012");
    return d;
}

} // namespace

Q_DECLARE_METATYPE(TDatosQRFE)

class TstCodigosFE : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    void json_data()
    {
        QTest::addColumn<TDatosQRFE>("datos");
        QTest::addColumn<QString>("json");
        const TDatosQRFE base = Factura();
        QTest::newRow("factura en pesos")
            << base
            << "{\"ver\":1,\"fecha\":\"2024-03-05\",\"cuit\":30712345671,\"ptoVta\":3,\"tipoCmp\":1,"
               "\"nroCmp\":123,\"importe\":121.00,\"moneda\":\"PES\",\"ctz\":1.00,\"tipoDocRec\":80,"
               "\"nroDocRec\":20123456786,\"tipoCodAut\":\"E\",\"codAut\":74123456789012}";
        TDatosQRFE d = base;
        d.importe = 1234.5;
        d.moneda = QStringLiteral("DOL");
        d.cotizacion = 875.25;
        QTest::newRow("dolares 1234.5") << d
                                        << "{\"ver\":1,\"fecha\":\"2024-03-05\",\"cuit\":30712345671,\"ptoVta\":3,"
                                           "\"tipoCmp\":1,\"nroCmp\":123,\"importe\":1234.50,\"moneda\":\"DOL\","
                                           "\"ctz\":875.25,\"tipoDocRec\":80,\"nroDocRec\":20123456786,"
                                           "\"tipoCodAut\":\"E\",\"codAut\":74123456789012}";
        d = base;
        d.tipoDocReceptor = 99;
        d.nroDocReceptor.clear();
        QTest::newRow("consumidor sin documento")
            << d
            << "{\"ver\":1,\"fecha\":\"2024-03-05\",\"cuit\":30712345671,\"ptoVta\":3,\"tipoCmp\":1,"
               "\"nroCmp\":123,\"importe\":121.00,\"moneda\":\"PES\",\"ctz\":1.00,\"tipoDocRec\":99,"
               "\"nroDocRec\":0,\"tipoCodAut\":\"E\",\"codAut\":74123456789012}";
        d = base;
        d.cae = QStringLiteral("*** Modo Testing ***");
        QTest::newRow("modo testing")
            << d
            << "{\"ver\":1,\"fecha\":\"2024-03-05\",\"cuit\":30712345671,\"ptoVta\":3,\"tipoCmp\":1,"
               "\"nroCmp\":123,\"importe\":121.00,\"moneda\":\"PES\",\"ctz\":1.00,\"tipoDocRec\":80,"
               "\"nroDocRec\":20123456786,\"tipoCodAut\":\"E\",\"codAut\":*** Modo Testing ***}";
    }
    void json()
    {
        QFETCH(TDatosQRFE, datos);
        QFETCH(QString, json);
        QCOMPARE(JsonQRFE(datos), json);
        // One line of standard Base64 that decodes to the same text, however long.
        const QString payload = PayloadQRFE(datos);
        QVERIFY(payload.size() > 76);
        QVERIFY(!payload.contains(u'\r') && !payload.contains(u'\n'));
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors)),
            json);
    }

    void barras_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("ptoVta");
        QTest::addColumn<QString>("cae");
        QTest::addColumn<QDate>("vto");
        QTest::addColumn<QString>("codigo");
        // Odd positions 65 × 3 + even positions 54 = 249: check digit 1.
        QTest::newRow("cuit con guiones") << "30-71234567-1" << 1 << 3 << "74123456789012" << QDate(2024, 3, 15)
                                          << "307123456710100037412345678901220240315" "1";
        QTest::newRow("cuit sin guiones") << "30712345671" << 1 << 3 << "74123456789012" << QDate(2024, 3, 15)
                                          << "307123456710100037412345678901220240315" "1";
        // Weighted sum 120: the check digit is 0 and the text stays 40 digits long.
        QTest::newRow("verificador 0") << "20000000001" << 6 << 1 << "40903042505340" << QDate(2024, 3, 15)
                                       << "200000000010600014090304250534020240315" "0";
        QTest::newRow("cae de prueba") << "30712345671" << 1 << 3 << "*** Modo Testing ***" << QDate(2024, 3, 15) << "";
        QTest::newRow("sin vencimiento") << "30712345671" << 1 << 3 << "74123456789012" << QDate() << "";
    }
    void barras()
    {
        QFETCH(QString, cuit);
        QFETCH(int, tipo);
        QFETCH(int, ptoVta);
        QFETCH(QString, cae);
        QFETCH(QDate, vto);
        QFETCH(QString, codigo);
        QString obtenido = QStringLiteral("x");
        GetCodigoBarrasFE(cuit, quint16(tipo), ptoVta, obtenido, vto, cae);
        QCOMPARE(obtenido, codigo);
        if (!codigo.isEmpty())
            QCOMPARE(DigitoVerificadorFE(codigo.left(39)), codigo.right(1).toInt());
    }

    void sinDocumentoSinBase()
    {
        QCOMPARE(GetCodigoQRFE(0), QString());
    }
};


QTEST_MAIN(TstCodigosFE)
#include "tst_CodigosFE.moc"
