#include "ProtocoloFiscal.h"

#include <QJsonDocument>

namespace ProtocoloFiscal {

QByteArray Trama(const QJsonObject& objeto)
{
    return QJsonDocument(objeto).toJson(QJsonDocument::Compact) + '\n';
}

bool LeerTrama(const QByteArray& linea, QJsonObject& objeto)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(linea.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    objeto = doc.object();
    return true;
}

QJsonObject Pedido(int sec, const QString& comando, const QJsonObject& parametros)
{
    QJsonObject o = parametros;
    o.insert(QStringLiteral("Sec"), sec);
    o.insert(QStringLiteral("Comando"), comando);
    return o;
}

QJsonObject Respuesta(const QJsonObject& pedido, int codigo, const QString& mensaje, const QJsonObject& datos)
{
    QJsonObject o = datos;
    o.insert(QStringLiteral("Sec"), pedido.value(QStringLiteral("Sec")));
    o.insert(QStringLiteral("Comando"), pedido.value(QStringLiteral("Comando")));
    o.insert(QStringLiteral("Resultado"), codigo == 0 ? QStringLiteral("OK") : QStringLiteral("Error"));
    o.insert(QStringLiteral("Codigo"), codigo);
    o.insert(QStringLiteral("Mensaje"), mensaje);
    return o;
}

} // namespace ProtocoloFiscal
