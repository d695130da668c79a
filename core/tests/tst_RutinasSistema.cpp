// The download and open routines against loopback fakes: an HTTPS server with a test-time
// authority, and a recorder standing in for the desktop's opener.

#include "AbrirArchivo.h"
#include "NvAutoridadPrueba.h"
#include "ClienteHTTP.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Takes the certificate, the key and the directory to serve as arguments. Port 0 lets the system
// pick a free one, and the script prints it once the socket is listening under TLS; the flush
// matters because output to a pipe is buffered and the test waits for that line.
const char* const kServidor = R"(
import functools, http.server, ssl, sys
class H(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *a):
        pass
srv = http.server.HTTPServer(('127.0.0.1', 0), functools.partial(H, directory=sys.argv[3]))
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(sys.argv[1], sys.argv[2])
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print(srv.server_address[1], flush=True)
srv.serve_forever()
)";


void escribir(const QString& archivo, const QByteArray& datos)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

// A file that cannot be opened reads as empty, which lets abrirArchivo poll for one that does not
// exist yet.
QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The authority and the opener are set through free functions and outlast a single test, so each
// test sets what it needs first. Members are destroyed in reverse order, so the directory outlives
// the server process that reads from it.
class TstRutinasSistema : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    NvAutoridadPrueba m_ca;
    QProcess m_servidor;
    QString m_base;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString d = m_dir.path();
        // A test-time authority and a server certificate for the loopback address it signs.
        QVERIFY2(m_ca.crear(), qPrintable(m_ca.error()));
        QDir().mkpath(d + "/web");
        // The 30 bytes repeated 200 times make a file of 6000 bytes.
        escribir(d + "/web/padron.txt", QByteArray("CUIT;ALICUOTA\n30111111115;1.5\n").repeated(200));
        escribir(d + "/servidor.py", kServidor);

        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY(!python.isEmpty());
        m_servidor.start(python, { d + "/servidor.py", m_ca.archivoCertServidor(), m_ca.archivoClaveServidor(), d + "/web" });
        // The port line doubles as the ready signal; a script that failed to start prints none and
        // the wait ends in failure.
        QVERIFY(m_servidor.waitForReadyRead(30000));
        const int puerto = m_servidor.readLine().trimmed().toInt();
        QVERIFY(puerto > 0);
        m_base = QStringLiteral("https://127.0.0.1:%1/").arg(puerto);
    }

    void cleanupTestCase()
    {
        // serve_forever() does not return by itself, so the process has to be killed.
        m_servidor.kill();
        m_servidor.waitForFinished();
        FijarAutoridadesHTTP(QString());
        FijarAbridorArchivos(QString());
    }

    void descargaConCertificadoVerificado()
    {
        FijarAutoridadesHTTP(m_ca.archivoCA());
        const QString destino = m_dir.filePath("bajado.txt");
        QVERIFY(DescargaArchivoHTTP(m_base + "padron.txt", destino));
        QCOMPARE(leer(destino), leer(m_dir.filePath("web/padron.txt")));

        // An empty address or destination is answered with false, whereas a failed transfer throws
        // ErrorRed.
        QVERIFY(!DescargaArchivoHTTP(QString(), destino));
        QVERIFY(!DescargaArchivoHTTP(m_base + "padron.txt", QString()));
    }

    void fallasDeTransferenciaSeInforman_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("confiaAutoridad");
        QTest::addColumn<QString>("detalle");
        // This file does exist on the server, so the missing trust is the one thing that can make
        // the download fail.
        QTest::newRow("autoridad desconocida") << "padron.txt" << false << "certificate";
        QTest::newRow("no existe") << "no_existe.txt" << true << "404";
    }

    // Certificate checks stay on: a server whose authority is not trusted is refused; an HTTP
    // error is an error. Nothing is written either way.
    void fallasDeTransferenciaSeInforman()
    {
        QFETCH(QString, ruta);
        QFETCH(bool, confiaAutoridad);
        QFETCH(QString, detalle);
        FijarAutoridadesHTTP(confiaAutoridad ? m_ca.archivoCA() : QString());
        const QString destino = m_dir.filePath("fallido.txt");
        // Clears what an earlier row may have left, so the check at the end speaks of this call
        // alone.
        QFile::remove(destino);
        try {
            DescargaArchivoHTTP(m_base + ruta, destino);
            QFAIL("no error");
        } catch (const ErrorRed& e) {
            QVERIFY2(e.texto().contains(detalle, Qt::CaseInsensitive), qPrintable(e.texto()));
        }
        QVERIFY(!QFile::exists(destino));
    }

    // The opener gets the file as one argument, however it is named; what would run is refused.
    void abrirArchivo()
    {
        const QString registro = m_dir.filePath("abierto.txt");
        // With sh -c the first argument after the script becomes $0, here "abridor", so the path
        // added by AbrirArchivo arrives as $1. printf writes it without a line break, ready for an
        // exact comparison.
        FijarAbridorArchivos(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > '") + registro + QStringLiteral("'"),
                QStringLiteral("abridor") });
        // Spaces, a semicolon and $( ) would split or change the name if a shell ever parsed it;
        // the recorder must get it back unchanged.
        const QString raro = m_dir.filePath("Factura 0001; rm -rf $(ls).pdf");
        escribir(raro, "%PDF-1.4\n");
        QObject ventana;
        QVERIFY(!AbrirArchivo(nullptr, raro));
        QVERIFY(AbrirArchivo(&ventana, raro));
        // Polls, because the opener is a separate process and may write its record after
        // AbrirArchivo has returned.
        QTRY_COMPARE(leer(registro), raro.toUtf8());

        QVERIFY(!AbrirArchivo(&ventana, m_dir.filePath("no_existe.pdf")));
        escribir(m_dir.filePath("instalar.sh"), "#!/bin/sh\necho hola\n");
        escribir(m_dir.filePath("lanzador.desktop"), "[Desktop Entry]\nExec=xterm\n");
        escribir(m_dir.filePath("disfrazado.pdf"), "#!/bin/sh\necho hola\n");
        // A script under a document's name, with the execute bit set. The other two files get no
        // such bit from the test, so their refusal cannot depend on it.
        QFile::setPermissions(m_dir.filePath("disfrazado.pdf"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* nombre : { "instalar.sh", "lanzador.desktop", "disfrazado.pdf" })
            QVERIFY2(!AbrirArchivo(&ventana, m_dir.filePath(QLatin1String(nombre))), nombre);
        QVERIFY(!AbrirArchivo(&ventana, m_dir.path()));
    }
};

QTEST_GUILESS_MAIN(TstRutinasSistema)
#include "tst_RutinasSistema.moc"
