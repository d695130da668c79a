#pragma once
// The fake mail server (ServidorSMTPFalso.py, on Debian's aiosmtpd) on loopback, with TLS from the
// test-time authority: one port with STARTTLS required, one with TLS from the first byte and one
// without TLS. AUTH takes only usuario() and clave(). Received messages are kept as sent.
//
//   NvServidorSMTP m_smtp;
//   QVERIFY2(m_smtp.iniciar(), qPrintable(m_smtp.error()));
//   ... m_smtp.puertoStartTLS(), m_smtp.autoridad().archivoCA(), m_smtp.recibidos()

#include "NvAutoridadPrueba.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

class NvServidorSMTP {
public:
    struct Recibido {
        QByteArray datos; // the message after DATA, byte for byte
        QString de;       // envelope sender
        QStringList para; // envelope recipients
    };

    ~NvServidorSMTP();
    bool iniciar();
    QString error() const { return m_error; }
    NvAutoridadPrueba& autoridad() { return m_ca; }
    int puertoStartTLS() const { return m_puertos.value(0); }
    int puertoTLS() const { return m_puertos.value(1); }
    int puertoSinTLS() const { return m_puertos.value(2); }
    static QString usuario() { return QStringLiteral("ventas@prueba.local"); }
    static QString clave() { return QStringLiteral("Clave con espacios y ñ"); }

    // The messages received so far, oldest first.
    QList<Recibido> recibidos() const;
    void borrarRecibidos();

private:
    NvAutoridadPrueba m_ca;
    QProcess m_proceso;
    QList<int> m_puertos;
    QString m_error;
};
