#include "NvServidorAgencia.h"

#include "ClienteHTTP.h"
#include "qmkAppMessage.h"

#include <QJsonDocument>
#include <QUrl>
#include <QStandardPaths>

NvServidorAgencia::~NvServidorAgencia()
{
    if (m_proceso.state() != QProcess::NotRunning) {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
}

bool NvServidorAgencia::iniciar()
{
    if (!m_ca.crear() || !m_ca.crearCliente(QStringLiteral("cliente"), QStringLiteral("/CN=nvprueba/serialNumber=CUIT 30712345678"))) {
        m_error = m_ca.error();
        return false;
    }
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        m_error = QStringLiteral("python3 no está instalado");
        return false;
    }
    m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
    m_proceso.start(python, { QStringLiteral(NV_TESTING_DIR "/ServidorAgenciaFalso.py"), m_ca.archivoCertServidor(),
                                m_ca.archivoClaveServidor(), m_ca.archivoCA() });
    if (!m_proceso.waitForReadyRead(30000)) {
        m_error = QStringLiteral("El servidor falso no arrancó: ") + QString::fromLocal8Bit(m_proceso.readAllStandardError());
        return false;
    }
    const int puerto = m_proceso.readLine().trimmed().toInt();
    if (puerto <= 0) {
        m_error = QStringLiteral("El servidor falso no dio su puerto");
        return false;
    }
    m_base = QStringLiteral("https://127.0.0.1:%1/").arg(puerto);
    return true;
}

bool NvServidorAgencia::control(const QString& ruta, QJsonObject* respuesta)
{
    const QString antes = AutoridadesHTTP();
    FijarAutoridadesHTTP(m_ca.archivoCA());
    bool ok = true;
    try {
        const QByteArray datos = DescargarHTTP(m_base + ruta, 10);
        if (respuesta)
            *respuesta = QJsonDocument::fromJson(datos).object();
    } catch (const ErrorRed& e) {
        m_error = e.texto();
        ok = false;
    }
    FijarAutoridadesHTTP(antes);
    return ok;
}

bool NvServidorAgencia::fijarModo(const QString& operacion, const QString& modo, int veces)
{
    return control(QStringLiteral("ctl/modo?op=%1&modo=%2&veces=%3").arg(operacion, modo).arg(veces));
}

int NvServidorAgencia::contador(const QString& operacion)
{
    QJsonObject o;
    return control(QStringLiteral("ctl/contadores"), &o) ? o.value(operacion).toInt() : -1;
}

bool NvServidorAgencia::reiniciar()
{
    return control(QStringLiteral("ctl/reiniciar"));
}

bool NvServidorAgencia::fijarVidaTicket(int segundos)
{
    return control(QStringLiteral("ctl/ttl?segundos=%1").arg(segundos));
}

bool NvServidorAgencia::fijarUltimo(int ptoVta, int tipo, qint64 numero)
{
    return control(QStringLiteral("ctl/ultimo?pto=%1&tipo=%2&nro=%3").arg(ptoVta).arg(tipo).arg(numero));
}

QByteArray NvServidorAgencia::ultimoPedido(const QString& operacion, QString* ruta)
{
    QJsonObject o;
    if (!control(QStringLiteral("ctl/pedido?op=") + operacion, &o))
        return {};
    if (ruta)
        *ruta = o.value(QStringLiteral("ruta")).toString();
    return o.value(QStringLiteral("cuerpo")).toString().toUtf8();
}

bool NvServidorAgencia::fijarUltimoFEX(int ptoVta, int tipo, qint64 numero)
{
    return control(QStringLiteral("ctl/ultimofex?pto=%1&tipo=%2&nro=%3").arg(ptoVta).arg(tipo).arg(numero));
}

bool NvServidorAgencia::fijarPersona(const QString& cuit, const QJsonObject& datos)
{
    return control(QStringLiteral("ctl/persona?id=%1&datos=%2")
                       .arg(cuit, QString::fromLatin1(QUrl::toPercentEncoding(
                                      QString::fromUtf8(QJsonDocument(datos).toJson(QJsonDocument::Compact))))));
}

bool NvServidorAgencia::fijarValido(const QString& cuitEmisor, int ptoVta, int tipoAfip, qint64 numero, const QString& cae)
{
    return control(QStringLiteral("ctl/valido?cuit=%1&pto=%2&tipo=%3&nro=%4&cae=%5")
                       .arg(cuitEmisor)
                       .arg(ptoVta)
                       .arg(tipoAfip)
                       .arg(numero)
                       .arg(cae));
}

bool NvServidorAgencia::fijarComprobante(int ptoVta, int tipoAfip, qint64 numero, const QJsonObject& datos)
{
    return control(QStringLiteral("ctl/comprobante?pto=%1&tipo=%2&nro=%3&datos=%4")
                       .arg(ptoVta)
                       .arg(tipoAfip)
                       .arg(numero)
                       .arg(QString::fromLatin1(QUrl::toPercentEncoding(
                           QString::fromUtf8(QJsonDocument(datos).toJson(QJsonDocument::Compact))))));
}
