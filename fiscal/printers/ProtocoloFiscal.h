#pragma once
// The printer's command protocol as it travels on the wire, shared by the driver and the printer
// simulator. Each command is one JSON object on one line: its name under "Comando", a sequence
// number under "Sec" and its parameters by name. The printer answers each command with one line
// that repeats "Sec" and "Comando" and carries "Resultado" ("OK" or "Error"), the error's
// "Codigo" and "Mensaje", and the command's data by name.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace ProtocoloFiscal {

// Error codes the printer answers with besides its own refusals.
constexpr int kErrorSinPapel = 2001;
constexpr int kErrorTapaAbierta = 2002;
constexpr int kErrorComandoDesconocido = 1001;
constexpr int kErrorEstado = 1002;
constexpr int kErrorDatos = 1003;

QByteArray Trama(const QJsonObject& objeto);
// False for a line that is not one JSON object.
bool LeerTrama(const QByteArray& linea, QJsonObject& objeto);

QJsonObject Pedido(int sec, const QString& comando, const QJsonObject& parametros);
QJsonObject Respuesta(const QJsonObject& pedido, int codigo, const QString& mensaje, const QJsonObject& datos);

} // namespace ProtocoloFiscal
