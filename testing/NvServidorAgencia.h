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
    QString urlFEXv1() const { return m_base + QStringLiteral("wsfexv1/service.asmx"); }
    QString urlPadron() const { return m_base + QStringLiteral("sr-padron/webservices/personaServiceA5"); }
    QString urlCDC() const { return m_base + QStringLiteral("wscdc/service.asmx"); }
    // The provincial agency's host as its client takes it (no closing "/"): the upload answers on
    // its path there; ultimoPedido("presentarRemitos") gives the form's fields as JSON (user,
    // password, filename, file in base64). Modes of "presentarRemitos": "demora", "error".
    QString hostCOT() const { return m_base.chopped(1); }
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
    bool fijarUltimoFEX(int ptoVta, int tipo, qint64 numero);
    // A taxpayer of the registry: nombre, apellido or razonSocial, estadoClave, direccion, localidad,
    // provincia, idProvincia, codPostal, impuestos (ids of the general regime), monotributo (bool).
    bool fijarPersona(const QString& cuit, const QJsonObject& datos);
    // A document the invoicing service holds (DocTipo, DocNro, CbteFch, ImpTotal, ImpNeto …), with
    // a CAE of its own unless the data give one.
    bool fijarComprobante(int ptoVta, int tipoAfip, qint64 numero, const QJsonObject& datos);
    // A document the verification service confirms.
    bool fijarValido(const QString& cuitEmisor, int ptoVta, int tipoAfip, qint64 numero, const QString& cae);
    // The last request of the operation as the fake received it, and the path it was posted to.
    QByteArray ultimoPedido(const QString& operacion, QString* ruta = nullptr);

private:
    bool control(const QString& ruta, QJsonObject* respuesta = nullptr);
    NvAutoridadPrueba m_ca;
    QProcess m_proceso;
    QString m_base;
    QString m_error;
};
