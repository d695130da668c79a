// The registry look-up and the verification of a received document against the fake agency: the
// company record filled from the registry's answer, and the verification's answers; both always
// speak to the production services, whatever the point of sale's test switch.

#include "AgenciaFalsaFE.h"
#include "CertificadosFE.h"
#include "ConsultasFE.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "NvFirmaPrueba.h"
#include "NvServidorAgencia.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "Registros.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_ConsultasAFIP");

class TstConsultasAFIP : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_consultasafip"), false };
    NvFirmaPrueba m_firma { m_db };
    NvServidorAgencia m_agencia;

    QStringList cajas()
    {
        QStringList r;
        for (const RegistroMensajes::Entrada& e : m_firma.mensajes().entradas())
            if (e.clase == RegistroMensajes::Clase::Mensaje)
                r << e.texto;
        return r;
    }
    void ejecutar(const QString& sql) { m_firma.ejecutar(m_db.db(), sql); }

    static QJsonObject persona(const QJsonArray& impuestos, bool monotributo = false)
    {
        return QJsonObject { { "apellido", "PEREZ" }, { "nombre", "JUAN CARLOS" }, { "estadoClave", "ACTIVO" },
            { "direccion", "AV SIEMPRE VIVA 742 - PISO 3 DTO B" }, { "localidad", "VILLA CARLOS PAZ" },
            { "provincia", "CORDOBA" }, { "idProvincia", "3" }, { "codPostal", "5152" }, { "impuestos", impuestos },
            { "monotributo", monotributo } };
    }

    TRComprobante recibido(const QString& cae)
    {
        TRComprobante c;
        InicRComprobante(c);
        c.NroCUIT = QStringLiteral("30-70000000-8");
        c.NroPtoVta = QStringLiteral("0005");
        c.TipoComprobante = 26;
        c.NroComprobante = QStringLiteral("00000123");
        c.Fecha = QDate(2026, 12, 1);
        c.Total = 1210;
        c.CAIE = cae;
        return c;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        const QString fallo = FirmaConAgenciaFalsa(m_firma, m_agencia);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        QSettings(kOrg, kApp).clear();
        CrearZtWinReg();
        RegCreaClavePtoVta(2, 1);
        // The first electronic point of sale has no certificate: its check fails and the next one
        // is used.
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Id_PtoVtaClase, Estado) VALUES "
                 "(1, 1, '0002', 'Sin certificado', 4, 20), (2, 1, '0003', 'Electrónico', 4, 20)");
        QVERIFY(CertificadoAgenciaFalsa(m_firma, m_agencia, 2));
        // The point of sale works against the homologation services; the registry and the
        // verification must not follow it.
        RegSetTestFE(2, true);

        QVERIFY(m_agencia.fijarPersona("20111111112", persona({ 30 })));
        QVERIFY(m_agencia.fijarPersona("20111111113", persona({ 30 })));
        QVERIFY(m_agencia.fijarPersona("27222222228", persona({ 20 }, true)));
        QVERIFY(m_agencia.fijarPersona("20333333334", persona({ 32 })));
        QVERIFY(m_agencia.fijarPersona("20444444445", persona({})));
        QVERIFY(m_agencia.fijarPersona("20444444446", persona({})));
        QJsonObject caba = persona({ 30 });
        caba["razonSocial"] = "LA EMPRESA SA";
        caba["direccion"] = "FLORIDA 100";
        caba["provincia"] = "CIUDAD AUTONOMA BUENOS AIRES";
        caba["idProvincia"] = "0";
        QVERIFY(m_agencia.fijarPersona("30700000008", caba));
    }

    void cleanupTestCase()
    {
        FijarAutoridadesHTTP(QString());
        QSettings s(kOrg, kApp);
        s.clear();
        s.sync();
        LiberarZtWinReg();
        m_firma.liberar();
    }

    void init()
    {
        m_firma.mensajes().limpiar();
        QVERIFY(m_agencia.reiniciar());
    }

    // The condition and document type from the registry's taxes and the CUIT's check digit; the
    // address without what follows its dash; the autonomous city as "Capital Federal".
    void padron_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<int>("condicion");
        QTest::addColumn<int>("tipoDoc");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<QString>("provincia");
        QTest::newRow("responsable inscripto") << "20-11111111-2" << 2 << 80 << "PEREZ JUAN CARLOS" << "AV SIEMPRE VIVA 742" << "CORDOBA";
        QTest::newRow("inscripto con digito errado") << "20111111113" << 1 << 96 << "PEREZ JUAN CARLOS" << "AV SIEMPRE VIVA 742" << "CORDOBA";
        QTest::newRow("monotributo") << "27222222228" << 7 << 80 << "PEREZ JUAN CARLOS" << "AV SIEMPRE VIVA 742" << "CORDOBA";
        QTest::newRow("exento") << "20333333334" << 4 << 80 << "PEREZ JUAN CARLOS" << "AV SIEMPRE VIVA 742" << "CORDOBA";
        QTest::newRow("consumidor final") << "20444444445" << 1 << 80 << "PEREZ JUAN CARLOS" << "AV SIEMPRE VIVA 742" << "CORDOBA";
        QTest::newRow("consumidor final con digito errado") << "20444444446" << 1 << 96 << "PEREZ JUAN CARLOS" << "AV SIEMPRE VIVA 742" << "CORDOBA";
        QTest::newRow("sociedad en la ciudad autonoma") << "30700000008" << 2 << 80 << "LA EMPRESA SA" << "FLORIDA 100" << "Capital Federal";
    }

    void padron()
    {
        QFETCH(QString, cuit);
        QFETCH(int, condicion);
        QFETCH(int, tipoDoc);
        QFETCH(QString, nombre);
        QFETCH(QString, direccion);
        QFETCH(QString, provincia);
        TREmpresa e;
        LimpiaREmpresa(e);
        e.Telefono = QStringLiteral("de antes");
        QString estado;
        QVERIFY2(ConsultarPadronAFIP(cuit, e, estado), qPrintable(cajas().join('|')));
        QCOMPARE(int(e.CodCondIVA), condicion);
        QCOMPARE(int(e.TipoDocumento), tipoDoc);
        QCOMPARE(e.Nombre, nombre);
        QCOMPARE(e.Direccion, direccion);
        QCOMPARE(e.Provincia, provincia);
        QCOMPARE(e.CUIT, cuit);
        QCOMPARE(e.Telefono, QString());
        QCOMPARE(estado, QStringLiteral("ACTIVO"));
        // The first point of sale has no certificate and says so; the second one is used.
        QCOMPARE(cajas().size(), 1);
        QString ruta;
        m_agencia.ultimoPedido(QStringLiteral("getPersona_v2"), &ruta);
        QCOMPARE(ruta, QStringLiteral("/sr-padron/webservices/personaServiceA5"));
    }

    // Unknown to the registry, no digits, the registry not answering in time: false, with the
    // reason, and the record untouched.
    void padronSinDatos()
    {
        TREmpresa e;
        LimpiaREmpresa(e);
        e.Nombre = QStringLiteral("sin tocar");
        QString estado;
        QVERIFY(!ConsultarPadronAFIP(QStringLiteral("20-99999999-0"), e, estado));
        QVERIFY2(cajas().last().contains(QLatin1String("No existe persona")), qPrintable(cajas().join('|')));
        QVERIFY(!ConsultarPadronAFIP(QStringLiteral("--"), e, estado));
        QCOMPARE(m_agencia.contador(QStringLiteral("getPersona_v2")), 1);
        m_firma.mensajes().limpiar();
        QVERIFY(m_agencia.fijarModo(QStringLiteral("getPersona_v2"), QStringLiteral("cortar")));
        QVERIFY(!ConsultarPadronAFIP(QStringLiteral("20-11111111-2"), e, estado));
        QCOMPARE(m_agencia.contador(QStringLiteral("getPersona_v2")), 2);
        QVERIFY2(!cajas().isEmpty() && !cajas().last().isEmpty(), qPrintable(cajas().join('|')));
        QCOMPARE(e.Nombre, QStringLiteral("sin tocar"));
    }

    // Verification: confirmed, unknown, a record without CAE takes the one stored with the
    // document; it logs in at production although the point of sale is in test mode.
    void constatar()
    {
        QVERIFY(m_agencia.fijarValido("30700000008", 5, GetTipoAFIP(GetTipoComprobanteBase(26)), 123, "71000000000001"));
        ejecutar("DELETE FROM WSAATickets");
        QVERIFY(ConstatarComprobanteFE(recibido(QStringLiteral("71000000000001"))));
        QCOMPARE(cajas().last(), QStringLiteral("AFIP : Comprobante constatado con éxito."));
        QString ruta;
        m_agencia.ultimoPedido(QStringLiteral("LoginCms"), &ruta);
        QCOMPARE(ruta, QStringLiteral("/ws/services/LoginCms"));
        m_agencia.ultimoPedido(QStringLiteral("ComprobanteConstatar"), &ruta);
        QCOMPARE(ruta, QStringLiteral("/wscdc/service.asmx"));

        m_firma.mensajes().limpiar();
        QVERIFY(!ConstatarComprobanteFE(recibido(QStringLiteral("71000000000009"))));
        QVERIFY2(cajas().last().startsWith(QLatin1String("AFIP : \n102 - ")), qPrintable(cajas().join('|')));

        ejecutar("INSERT INTO ComprobantesCalc (Id_Entidad, Id_Comp, Tipo, NroPtoVta, Numero, CAIE)"
                 " VALUES (1, 900, 26, '0005', '00000123', '71000000000001')");
        TRComprobante c = recibido(QString());
        c.IdComprobante = 900;
        QVERIFY2(ConstatarComprobanteFE(c), qPrintable(cajas().join('|')));
        QCOMPARE(m_agencia.contador(QStringLiteral("LoginCms")), 1);

        // No answer in time.
        m_firma.mensajes().limpiar();
        QVERIFY(m_agencia.fijarModo(QStringLiteral("ComprobanteConstatar"), QStringLiteral("demora")));
        QVERIFY(!ConstatarComprobanteFE(recibido(QStringLiteral("71000000000001")), 2));
        QVERIFY(cajas().last().startsWith(QLatin1String("AFIP : \n")));
    }
};

QTEST_MAIN(TstConsultasAFIP)
#include "tst_ConsultasAFIP.moc"
