// The mail senders against the local mail server: what arrives, byte for byte, and every way a send
// must fail without anything reaching the server.

#include "NvServidorSMTP.h"
#include "RegistroMensajes.h"
#include "qmkLog.h"
#include "qmkMail.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

namespace {

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

} // namespace

class TstQmkMail : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cuerpo_data();
    void cuerpo();
    void enviaLoArmadoSinCopiaOculta();
    void tlsImplicito();
    void fallasSinEnviar_data();
    void fallasSinEnviar();
    void pruebaDeConexion();
    void limpiar();

private:
    TRCuentaMail cuenta(int puerto) const;

    NvServidorSMTP m_smtp;
    QTemporaryDir m_dir;
    RegistroMensajes* m_registro = nullptr;
};

void TstQmkMail::initTestCase()
{
    QVERIFY2(m_smtp.iniciar(), qPrintable(m_smtp.error()));
    fijarArchivoLog(m_dir.filePath(QStringLiteral("aplicacion.log")));
    TFuentesMail f;
    f.ahora = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 5), QTimeZone(-3 * 3600)); };
    f.unico = [] { return QByteArray("5f1c0a9e3b7d4c21"); };
    FijarFuentesMail(f);
    escribir(m_dir.filePath(QStringLiteral("Cuenta de Peña al 15-12-2026.pdf")), "%PDF-1.4\n% prueba\n%%EOF\n");
    escribir(m_dir.filePath(QStringLiteral("notas.txt")), QByteArray(100, 'x') + "\r\n.línea que empieza con punto\r\n");
    m_registro = new RegistroMensajes;
}

void TstQmkMail::cleanupTestCase()
{
    delete m_registro;
    FijarFuentesMail({});
    FijarConfiguracionMail({});
    fijarArchivoLog(QString());
}

void TstQmkMail::init()
{
    TConfiguracionMail c;
    c.autoridadesExtra = m_smtp.autoridad().archivoCA();
    c.puertoTLSImplicito = m_smtp.puertoTLS();
    FijarConfiguracionMail(c);
    m_smtp.borrarRecibidos();
    m_registro->limpiar();
}

TRCuentaMail TstQmkMail::cuenta(int puerto) const
{
    TRCuentaMail m;
    m.SMTP = QStringLiteral("127.0.0.1");
    m.SMTPPort = puerto;
    m.ConAutenticacion = true;
    m.Usr = NvServidorSMTP::usuario();
    m.PassW = NvServidorSMTP::clave();
    m.CuentaMail = QStringLiteral("ventas@prueba.local");
    m.Organizacion = QStringLiteral("Distribuidora Peña S.R.L.");
    m.UrlLogo = QStringLiteral("www.prueba.local/logo.png");
    m.AsuntoDef = QStringLiteral("Envío de Comprobante FA-A 0001-00000042 por $ 1.234,50");
    m.Destinatario = QStringLiteral("cliente@destino.local");
    m.MensajeDef = { QStringLiteral("Señor/es: Juan Pérez"), QString(), QStringLiteral("Le enviamos su comprobante.") };
    m.PieMensajeDef = { QStringLiteral("Cordialmente."), QStringLiteral("Casa Central") };
    return m;
}

void TstQmkMail::cuerpo_data()
{
    QTest::addColumn<QString>("urlLogo");
    QTest::addColumn<bool>("conLogo");
    QTest::addColumn<QStringList>("mensaje");
    QTest::addColumn<bool>("firma");
    QTest::addColumn<QStringList>("esperado");
    const QStringList cabeza { "<Html>", "<head>", "</head>" };
    const QString h1 = QStringLiteral("<body><h1><strong>Org</strong></h1>");
    const QStringList pie { "<br>", "<br>", "Pie 1<br>", "Pie 2<br>", "<br>" };
    const QStringList cola { "</body>", "</Html>" };
    const QStringList firma { "<hr />", "<img src=\"https://firma.local/logo.png\" />", "<dfn>Gestión para pymes</dfn><br>",
        "<b><a href=\"https://firma.local\">https://firma.local</a></b><br/>" };
    QTest::newRow("logo del remitente") << "www.x.local/l.png" << true << QStringList { "Hola" } << false
                                        << cabeza + QStringList { "<img src=\"http://www.x.local/l.png\" />", h1, "Hola<br>" }
            + pie + cola;
    QTest::newRow("sin logo en el otro envío") << "www.x.local/l.png" << false << QStringList { "Hola" } << false
                                              << cabeza + QStringList { h1, "Hola<br>" } + pie + cola;
    QTest::newRow("logo vacío") << "" << true << QStringList { "Hola" } << false
                                << cabeza + QStringList { h1, "Hola<br>" } + pie + cola;
    QTest::newRow("un <br> por renglón") << "" << false << QStringList { "Uno", "", "Dos\r\nTres" } << false
                                         << cabeza + QStringList { h1, "Uno<br>\r\n<br>\r\nDos<br>\r\nTres<br>" } + pie + cola;
    QTest::newRow("firma sin teléfono") << "" << false << QStringList { "Hola" } << true
                                        << cabeza + QStringList { h1, "Hola<br>" } + pie + firma + cola;
}

void TstQmkMail::cuerpo()
{
    QFETCH(QString, urlLogo);
    QFETCH(bool, conLogo);
    QFETCH(QStringList, mensaje);
    QFETCH(bool, firma);
    QFETCH(QStringList, esperado);
    TConfiguracionMail c;
    c.firmaLogo = QStringLiteral("https://firma.local/logo.png");
    c.firmaLeyenda = QStringLiteral("Gestión para pymes");
    c.firmaWeb = QStringLiteral("https://firma.local");
    FijarConfiguracionMail(c);
    TRCuentaMail m;
    m.Organizacion = QStringLiteral("Org");
    m.UrlLogo = urlLogo;
    m.MensajeDef = mensaje;
    m.PieMensajeDef = { QStringLiteral("Pie 1"), QStringLiteral("Pie 2") };
    m.SystemOwnerSign = firma;
    QCOMPARE(CuerpoMail(m, conLogo), esperado);
}

// STARTTLS with login; carbon copy in the header, blind copy only in the envelope; the accented
// attachment name and the subject encoded; a missing attachment left out.
void TstQmkMail::enviaLoArmadoSinCopiaOculta()
{
    TRCuentaMail m = cuenta(m_smtp.puertoStartTLS());
    m.CuentaCC = QStringLiteral("copia@prueba.local");
    m.CuentaCCO = QStringLiteral("oculta@prueba.local");
    m.Adjuntos = { m_dir.filePath(QStringLiteral("Cuenta de Peña al 15-12-2026.pdf")),
        m_dir.filePath(QStringLiteral("no-existe.pdf")), m_dir.filePath(QStringLiteral("notas.txt")) };
    QVERIFY(EnviarMailSMTP(m));
    QVERIFY(m_registro->vacio() || m_registro->entradas().first().clase == RegistroMensajes::Clase::ProcesoMostrar);
    QVERIFY(!m_registro->procesoVisible());

    const auto recibidos = m_smtp.recibidos();
    QCOMPARE(recibidos.size(), 1);
    QCOMPARE(recibidos[0].de, QStringLiteral("ventas@prueba.local"));
    QCOMPARE(recibidos[0].para,
        QStringList({ "cliente@destino.local", "copia@prueba.local", "oculta@prueba.local" }));
    const QByteArray datos = recibidos[0].datos;
    QVERIFY(!datos.contains("oculta@"));
    const QString golden = QStringLiteral(NV_TEST_DATA_DIR "/correo_enviado.eml");
    if (datos != leer(golden)) {
        escribir(QDir::temp().filePath(QStringLiteral("correo_enviado.eml")), datos);
        QFAIL(qPrintable(QStringLiteral("Distinto de %1 (lo recibido quedó en %2)")
                             .arg(golden, QDir::temp().filePath(QStringLiteral("correo_enviado.eml")))));
    }
    // The message as built is what the server stored: no byte added or lost on the way.
    QCOMPARE(datos, ArmarMensajeMail(m, true, true));
}

void TstQmkMail::tlsImplicito()
{
    TRCuentaMail m = cuenta(m_smtp.puertoTLS());
    QVERIFY(EnviarMailCOM(m));
    QVERIFY(m_registro->textos().filter(QStringLiteral("Imposible")).isEmpty());
    const auto recibidos = m_smtp.recibidos();
    QCOMPARE(recibidos.size(), 1);
    // The other sender: the bare address, no Reply-To, no logo.
    QVERIFY(recibidos[0].datos.contains("\r\nFrom: ventas@prueba.local\r\n"));
    QVERIFY(!recibidos[0].datos.contains("Reply-To:"));
    QVERIFY(!CuerpoMail(m, false).join(QString()).contains(QStringLiteral("<img")));
}

void TstQmkMail::fallasSinEnviar_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("com");
    QTest::newRow("certificado no confiable") << "sinCA" << false;
    QTest::newRow("servidor sin STARTTLS") << "sinTLS" << false;
    QTest::newRow("contraseña errónea") << "clave" << false;
    QTest::newRow("contraseña errónea, con aviso") << "clave" << true;
    QTest::newRow("asunto con salto de línea") << "asunto" << false;
    QTest::newRow("destinatario con salto de línea") << "destino" << true;
}

void TstQmkMail::fallasSinEnviar()
{
    QFETCH(QString, caso);
    QFETCH(bool, com);
    TRCuentaMail m = cuenta(m_smtp.puertoStartTLS());
    if (caso == QLatin1String("sinCA"))
        FijarConfiguracionMail({});
    else if (caso == QLatin1String("sinTLS"))
        m.SMTPPort = m_smtp.puertoSinTLS();
    else if (caso == QLatin1String("clave"))
        m.PassW = QStringLiteral("Otra clave secreta");
    else if (caso == QLatin1String("asunto"))
        m.AsuntoDef = QStringLiteral("Hola\r\nBcc: todos@afuera.local");
    else
        m.Destinatario = QStringLiteral("cliente@destino.local\r\nBcc: todos@afuera.local");
    QVERIFY(!(com ? EnviarMailCOM(m) : EnviarMailSMTP(m)));
    QVERIFY(m_smtp.recibidos().isEmpty());
    QVERIFY(!m_registro->procesoVisible());
    // Only the sender the documents use shows the reason; the other leaves it to its caller.
    const QStringList errores = [this] {
        QStringList r;
        for (const auto& e : m_registro->entradas())
            if (e.clase == RegistroMensajes::Clase::Mensaje)
                r << e.texto;
        return r;
    }();
    QCOMPARE(errores.size(), com ? 1 : 0);
    // The reason goes to the log, never the password.
    const QByteArray log = leer(archivoLog());
    QVERIFY(!log.contains(m.PassW.toUtf8()));
    QVERIFY(!log.contains(NvServidorSMTP::clave().toUtf8()));
}

void TstQmkMail::pruebaDeConexion()
{
    QVERIFY(ProbarConexionSMTP(cuenta(m_smtp.puertoStartTLS())));
    QVERIFY(ProbarConexionSMTP(cuenta(m_smtp.puertoTLS())));
    QVERIFY(m_registro->vacio());
    TRCuentaMail m = cuenta(m_smtp.puertoStartTLS());
    m.PassW = QStringLiteral("mala");
    QVERIFY(!ProbarConexionSMTP(m));
    QCOMPARE(m_registro->ultimo().texto,
        QStringLiteral("Imposible conectar al servidor SMTP : 127.0.0.1:%1").arg(m_smtp.puertoStartTLS()));
    QVERIFY(!ProbarConexionSMTP(cuenta(m_smtp.puertoSinTLS())));
    QVERIFY(m_smtp.recibidos().isEmpty());
}

void TstQmkMail::limpiar()
{
    TRCuentaMail m = cuenta(25);
    m.Adjuntos = { QStringLiteral("/tmp/x.pdf") };
    LimpiarMail(m);
    QVERIFY(m.SMTP.isEmpty() && m.PassW.isEmpty() && m.Adjuntos.isEmpty() && m.MensajeDef.isEmpty());
    QCOMPARE(m.SMTPPort, 0);
    QCOMPARE(TextoAnsiAWide(QStringLiteral("Pen\u0303a")), QStringLiteral("Peña"));
}

QTEST_GUILESS_MAIN(TstQmkMail)
#include "tst_qmkMail.moc"
