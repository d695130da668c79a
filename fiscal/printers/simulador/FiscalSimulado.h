#pragma once
// The simulated printer's memory and its answer to each command; the transport is main.cpp's.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

// The device's side of a line: takes the bytes received so far, removes what it answered and gives
// the answer in pieces, which are written with a short pause between them.
using AtenderBytes = std::function<QList<QByteArray>(QByteArray& pendiente)>;
// Serves at the far end of a pseudo-terminal (its path on the first output line) or on a loopback
// port (the port on the first output line); they return only when the line fails.
bool ServirTerminal(const AtenderBytes& atender);
bool ServirTcp(quint16 puerto, const AtenderBytes& atender);

class TFiscalSimulado {
public:
    TFiscalSimulado(QString archivoEstado, QString archivoRegistro);

    // The answer line to a command line; empty when the printer stays silent.
    QByteArray atender(const QByteArray& linea);

    bool servirTerminal();
    bool servirTcp(quint16 puerto);

private:
    AtenderBytes porLineas();
    QJsonObject ejecutar(const QJsonObject& pedido);
    QJsonObject bloquesReporte(const QString& desde, const QString& hasta);
    void cargar();
    void guardar() const;
    void registrar(const QJsonObject& pedido) const;

    QString m_archivoEstado;
    QString m_archivoRegistro;
    QJsonObject m_estado;
};
