#pragma once
// The fake tax-agency server (ServidorAgenciaFalso.py) on a loopback port, with TLS from the
// test-time authority. It accepts logins signed by a client certificate of that authority.
//
//   NvServidorAgencia m_agencia;
//   QVERIFY2(m_agencia.iniciar(), qPrintable(m_agencia.error()));
//   FijarAutoridadesHTTP(m_agencia.autoridad().archivoCA());
//   ... m_agencia.urlLogin(), m_agencia.urlFEv1(), m_agencia.certificado(), m_agencia.clave()

#include "NvAutoridadPrueba.h"

#include <QJsonObject>
#include <QProcess>

class NvServidorAgencia {
public:
    ~NvServidorAgencia();
    bool iniciar();
    QString error() const { return m_error; }
    NvAutoridadPrueba& autoridad() { return m_ca; }
    QString base() const { return m_base; }
    QString urlLogin() const { return m_base + QStringLiteral("ws/services/LoginCms"); }
    QString urlFEv1() const { return m_base + QStringLiteral("wsfev1/service.asmx"); }
    // The client certificate and key (PEM) the fake trusts.
    QByteArray certificado() const { return m_ca.leer(QStringLiteral("cliente.pem")); }
    QByteArray clave() const { return m_ca.leer(QStringLiteral("cliente.key")); }

    // The next veces requests of the operation (LoginCms, FECAESolicitar …) behave as modo:
    // "yaAutenticado" (LoginCms), "fault500", "demora" (answers after 5 s), "cortar" (does the
    // work, then drops the connection without answering).
    bool fijarModo(const QString& operacion, const QString& modo, int veces = 1);
    // Requests counted per operation since the start or the last reiniciar().
    int contador(const QString& operacion);
    bool reiniciar();
    // Lifetime of the tickets it gives from now on.
    bool fijarVidaTicket(int segundos);
    bool fijarUltimo(int ptoVta, int tipo, qint64 numero);

private:
    bool control(const QString& ruta, QJsonObject* respuesta = nullptr);
    NvAutoridadPrueba m_ca;
    QProcess m_proceso;
    QString m_base;
    QString m_error;
};
