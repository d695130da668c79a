#pragma once
// The simulated first-generation printer: the frame of TramaFiscal1g.h, the model's commands, the
// status words and the controller's state, with its memory in a file as the second-generation
// simulator keeps it. Hasar models answer the Hasar commands; 100 the Epson LX-300's; 101 the
// Epson TM-U220's two-byte commands.

#include "FiscalSimulado.h"

#include <QJsonObject>

class TFiscalSimulado1g {
public:
    TFiscalSimulado1g(QString archivoEstado, QString archivoRegistro, int modelo);

    // Answers every whole frame of pendiente: busy bytes first when the memory asks for them,
    // then the answer frame.
    QList<QByteArray> atender(QByteArray& pendiente);
    AtenderBytes atendedor()
    {
        return [this](QByteArray& p) { return atender(p); };
    }

private:
    QList<QByteArray> ejecutar(const QByteArray& comando, const QList<QByteArray>& campos);
    QList<QByteArray> hasar(char c, const QList<QByteArray>& campos);
    QList<QByteArray> lx300(char c, const QList<QByteArray>& campos);
    QList<QByteArray> tmu220(const QByteArray& comando, const QList<QByteArray>& campos);
    QList<QByteArray> cierre(bool z, bool conTotales);
    int cerrarFiscal();
    QList<QByteArray> estado(const QList<QByteArray>& datos = {});
    QList<QByteArray> rechazo(quint16 bitFiscal);
    void cargar();
    void guardar() const;
    void registrar(const QByteArray& comando, const QList<QByteArray>& campos) const;
    int entero(const char* clave) const;
    void fijar(const char* clave, const QJsonValue& v);

    QString m_archivoEstado;
    QString m_archivoRegistro;
    int m_modelo;
    QJsonObject m_m;
    quint16 m_errorFiscal = 0;
    int m_ultimaSecuencia = -1;
    QByteArray m_ultimoComando;
    QByteArray m_ultimaRespuesta;
};
