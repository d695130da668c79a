// Uploading files by FTP against a local server the test starts (testing/ServidorFTPFalso.py, on
// Debian's pyftpdlib): one port that requires explicit TLS with a certificate of the test-time
// authority, one plain; one account ("envios") whose folder holds "enviar/".

#include "ClienteHTTP.h"
#include "Cp1252.h"
#include "NvAutoridadPrueba.h"
#include "RegistroMensajes.h"
#include "qmkFtp.h"
#include "qmkLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kUsuario = QStringLiteral("envios");
const QString kClave = QStringLiteral("Clave-secreta-del-banco");
} // namespace

class TstFtp : public QObject {
    Q_OBJECT

    NvAutoridadPrueba m_ca;
    QProcess m_servidor;
    QTemporaryDir m_dir;
    int m_puertoTLS = 0;
    int m_puertoPlano = 0;
    RegistroMensajes m_msj;
    QStringList m_progreso;

    QString raiz() const { return m_dir.filePath(QStringLiteral("raiz")); }
    QString local(const QString& nombre) const { return m_dir.filePath(nombre); }
    QByteArray remoto(const QString& ruta) const
    {
        QFile f(raiz() + u'/' + ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(falta)");
    }
    QString log() const
    {
        QFile f(m_dir.filePath(QStringLiteral("ftp.log")));
        return f.open(QIODevice::ReadOnly) ? DesdeCp1252(f.readAll()) : QString();
    }
    void escribir(const QString& nombre, const QByteArray& datos)
    {
        QFile f(local(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    TRFtp cuenta(int puerto, const QString& clave = kClave) const
    {
        TRFtp r;
        r.Server = QStringLiteral("127.0.0.1");
        r.Port = quint16(puerto);
        r.User = kUsuario;
        r.Psw = clave;
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_ca.crear(), qPrintable(m_ca.error()));
        QVERIFY(QDir().mkpath(raiz() + QStringLiteral("/enviar")));
        // Debian's interpreter: pyftpdlib is a Debian package and another python3 on the path lacks it.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
            ? QStringLiteral("/usr/bin/python3")
            : QStringLiteral("python3");
        m_servidor.start(python, { QDir::cleanPath(QStringLiteral(NV_TEST_DATA_DIR "/../../../testing/ServidorFTPFalso.py")),
                                     m_ca.archivoCertServidor(), m_ca.archivoClaveServidor(), raiz(), kUsuario, kClave });
        while (!m_servidor.canReadLine() && m_servidor.waitForReadyRead(30000)) {
        }
        const QList<QByteArray> puertos = m_servidor.readLine().trimmed().split(' ');
        QVERIFY2(puertos.size() == 2, m_servidor.readAllStandardError().constData());
        m_puertoTLS = puertos[0].toInt();
        m_puertoPlano = puertos[1].toInt();
        FijarAutoridadesHTTP(m_ca.archivoCA());
        fijarArchivoLog(m_dir.filePath(QStringLiteral("ftp.log")));
        GanchosFtp::progreso = [this](const QString& texto, qint64, qint64) { m_progreso << texto; };
        GanchosFtp::ocultarProgreso = [this] { m_progreso << QStringLiteral("oculto"); };
    }

    void cleanupTestCase()
    {
        GanchosFtp::progreso = nullptr;
        GanchosFtp::ocultarProgreso = nullptr;
        FijarAutoridadesHTTP(QString());
        fijarArchivoLog(QString());
        m_servidor.kill();
        m_servidor.waitForFinished();
    }

    void init()
    {
        m_msj.limpiar();
        m_progreso.clear();
    }

    // Into /enviar/, replaced by a re-send; appending doubles the file and answers false.
    void subir()
    {
        QByteArray datos(3000, 'x');
        datos[0] = 'A';
        escribir(QStringLiteral("MAIN123.txt"), datos);
        QVERIFY(ConectarFtp(cuenta(m_puertoTLS)));
        QCOMPARE(EstadoFtp(), FtpConectado);
        QVERIFY(log().contains(QStringLiteral("Inicio de conexión con el servidor FTP       : 127.0.0.1")));
        QVERIFY(SubirArchivoFtp(local(QStringLiteral("MAIN123.txt")), QStringLiteral("enviar"), false, true));
        QCOMPARE(remoto(QStringLiteral("enviar/MAIN123.txt")), datos);
        QVERIFY(m_progreso.contains(QStringLiteral("Subiendo MAIN123.txt : 2Kb de 2Kb")));
        QCOMPARE(m_progreso.last(), QStringLiteral("oculto"));
        QCOMPARE(GetTamanioArchivoFtp(QStringLiteral("MAIN123.txt")), 3000);
        QCOMPARE(GetTamanioArchivoFtp(QStringLiteral("NOEXISTE.txt")), -1);

        datos[0] = 'B';
        escribir(QStringLiteral("MAIN123.txt"), datos);
        QVERIFY(SubirArchivoFtp(local(QStringLiteral("MAIN123.txt")), QStringLiteral("enviar"), false, false));
        QCOMPARE(remoto(QStringLiteral("enviar/MAIN123.txt")), datos);

        QVERIFY(!SubirArchivoFtp(local(QStringLiteral("MAIN123.txt")), QStringLiteral("enviar"), true, false));
        QCOMPARE(remoto(QStringLiteral("enviar/MAIN123.txt")).size(), 6000);
        QVERIFY2(m_msj.vacio(), qPrintable(m_msj.textos().join(u'\n')));
        QVERIFY(!log().contains(kClave));
    }

    // A folder the server refuses: its reply is shown and the file goes to the current folder.
    void carpetaRechazada()
    {
        escribir(QStringLiteral("CWD.txt"), "hola");
        QVERIFY(ConectarFtp(cuenta(m_puertoTLS)));
        QVERIFY(SubirArchivoFtp(local(QStringLiteral("CWD.txt")), QStringLiteral("noexiste"), false, false));
        QCOMPARE(m_msj.textos().size(), 1);
        QVERIFY2(m_msj.ultimo().texto.startsWith(QStringLiteral("550")), qPrintable(m_msj.ultimo().texto));
        QCOMPARE(remoto(QStringLiteral("CWD.txt")), QByteArray("hola"));
    }

    void sinArchivoNiConexion()
    {
        QVERIFY(!SubirArchivoFtp(local(QStringLiteral("falta.txt")), QString(), false, false));
        QCOMPARE(m_msj.ultimo().texto, QStringLiteral("No exite el archivo : ") + local(QStringLiteral("falta.txt")));
    }

    // Refused connections: one log line each, never the password, and no current connection.
    void conexionesRechazadas_data()
    {
        QTest::addColumn<bool>("plano");
        QTest::addColumn<bool>("confiable");
        QTest::addColumn<QString>("clave");
        QTest::newRow("wrong password") << false << true << QStringLiteral("Otra-clave-equivocada");
        QTest::newRow("plain server, not allowed") << true << true << kClave;
        QTest::newRow("untrusted certificate") << false << false << kClave;
    }
    void conexionesRechazadas()
    {
        QFETCH(bool, plano);
        QFETCH(bool, confiable);
        QFETCH(QString, clave);
        if (!confiable)
            FijarAutoridadesHTTP(QString());
        const int antes = log().count(u'\n');
        const bool ok = ConectarFtp(cuenta(plano ? m_puertoPlano : m_puertoTLS, clave));
        FijarAutoridadesHTTP(m_ca.archivoCA());
        QVERIFY(!ok);
        const QStringList nuevas = log().split(u'\n', Qt::SkipEmptyParts).mid(antes);
        QCOMPARE(nuevas.size(), 1);
        QVERIFY2(nuevas[0].contains(QStringLiteral("No se ha podido conectar con el servidor FTP : 127.0.0.1")),
            qPrintable(nuevas[0]));
        QVERIFY(!log().contains(clave));
        QCOMPARE(EstadoFtp(), FtpNoConectado);
        QCOMPARE(GetTamanioArchivoFtp(QStringLiteral("MAIN123.txt")), 0);
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("No existe conexión con el servidor FTP.") });
    }

    // Plain FTP for an account set so deliberately.
    void planoPermitido()
    {
        escribir(QStringLiteral("PLANO.txt"), "sin cifrar");
        QVERIFY(ConectarFtp(cuenta(m_puertoPlano), true));
        QVERIFY(SubirArchivoFtp(local(QStringLiteral("PLANO.txt")), QStringLiteral("enviar"), false, false));
        QCOMPARE(remoto(QStringLiteral("enviar/PLANO.txt")), QByteArray("sin cifrar"));
    }

    void servidorVacio()
    {
        QVERIFY(ConectarFtp(cuenta(m_puertoTLS)));
        const QString antes = log();
        QVERIFY(!ConectarFtp(TRFtp {}));
        QCOMPARE(log(), antes);
        QCOMPARE(EstadoFtp(), FtpConectado);
    }
};

QTEST_GUILESS_MAIN(TstFtp)
#include "tst_Ftp.moc"
