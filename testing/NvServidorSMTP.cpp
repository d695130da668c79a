#include "NvServidorSMTP.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

NvServidorSMTP::~NvServidorSMTP()
{
    if (m_proceso.state() != QProcess::NotRunning) {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
}

bool NvServidorSMTP::iniciar()
{
    if (!m_ca.crear()) {
        m_error = m_ca.error();
        return false;
    }
    QDir(m_ca.carpeta()).mkpath(QStringLiteral("correo"));
    // Debian's interpreter: aiosmtpd is a Debian package and another python3 on the path lacks it.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
    m_proceso.start(python, { QStringLiteral(NV_TESTING_DIR "/ServidorSMTPFalso.py"), m_ca.archivoCertServidor(),
                                m_ca.archivoClaveServidor(), m_ca.carpeta() + QStringLiteral("/correo"), usuario(),
                                clave() });
    if (!m_proceso.waitForReadyRead(30000)) {
        m_error = QStringLiteral("El servidor de correo falso no arrancó: ")
            + QString::fromLocal8Bit(m_proceso.readAllStandardError());
        return false;
    }
    for (const QByteArray& p : m_proceso.readLine().trimmed().split(' '))
        m_puertos << p.toInt();
    if (m_puertos.size() != 3 || m_puertos.contains(0)) {
        m_error = QStringLiteral("El servidor de correo falso no dio sus puertos");
        return false;
    }
    return true;
}

QList<NvServidorSMTP::Recibido> NvServidorSMTP::recibidos() const
{
    QList<Recibido> r;
    const QDir dir(m_ca.carpeta() + QStringLiteral("/correo"));
    for (const QString& nombre : dir.entryList({ QStringLiteral("*.eml") }, QDir::Files, QDir::Name)) {
        Recibido m;
        QFile eml(dir.filePath(nombre));
        if (eml.open(QIODevice::ReadOnly))
            m.datos = eml.readAll();
        QFile sobre(dir.filePath(nombre.chopped(4) + QStringLiteral(".json")));
        if (sobre.open(QIODevice::ReadOnly)) {
            const QJsonObject o = QJsonDocument::fromJson(sobre.readAll()).object();
            m.de = o.value(QStringLiteral("de")).toString();
            for (const QJsonValue& v : o.value(QStringLiteral("para")).toArray())
                m.para << v.toString();
        }
        r << m;
    }
    return r;
}

void NvServidorSMTP::borrarRecibidos()
{
    QDir dir(m_ca.carpeta() + QStringLiteral("/correo"));
    for (const QString& nombre : dir.entryList(QDir::Files))
        dir.remove(nombre);
}
