#include "NvAutoridadPrueba.h"

#include <QFile>
#include <QProcess>

bool NvAutoridadPrueba::openssl(const QStringList& argumentos)
{
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(QStringLiteral("openssl"), argumentos);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        m_error = QStringLiteral("openssl %1: %2").arg(argumentos.join(' '), QString::fromLocal8Bit(p.readAllStandardError()));
    return ok;
}

QByteArray NvAutoridadPrueba::leer(const QString& nombre) const
{
    QFile f(m_dir.filePath(nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool NvAutoridadPrueba::crear()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("Sin carpeta temporal");
        return false;
    }
    QFile ext(m_dir.filePath(QStringLiteral("srv.cnf")));
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    ext.close();
    return openssl({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days",
               "2", "-subj", "/CN=Autoridad de prueba", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
               "keyUsage=critical,keyCertSign" })
        && openssl({ "req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj",
            "/CN=127.0.0.1" })
        && openssl({ "x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
            "srv.pem", "-days", "2", "-extfile", "srv.cnf" });
}

bool NvAutoridadPrueba::crearCliente(const QString& nombre, const QString& sujeto)
{
    return openssl({ "req", "-newkey", "rsa:2048", "-nodes", "-keyout", nombre + ".key", "-out", nombre + ".csr",
               "-subj", sujeto })
        && openssl({ "x509", "-req", "-in", nombre + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", nombre + ".pem", "-days", "2" });
}
