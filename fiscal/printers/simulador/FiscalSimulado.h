#pragma once
// The simulated printer's memory and its answer to each command; the transport is main.cpp's.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class TFiscalSimulado {
public:
    TFiscalSimulado(QString archivoEstado, QString archivoRegistro);

    // The answer line to a command line; empty when the printer stays silent.
    QByteArray atender(const QByteArray& linea);

    bool servirTerminal();
    bool servirTcp(quint16 puerto);

private:
    QJsonObject ejecutar(const QJsonObject& pedido);
    QJsonObject bloquesReporte(const QString& desde, const QString& hasta);
    void cargar();
    void guardar() const;
    void registrar(const QJsonObject& pedido) const;

    QString m_archivoEstado;
    QString m_archivoRegistro;
    QJsonObject m_estado;
};
