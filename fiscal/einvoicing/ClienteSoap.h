#pragma once
// What every client of the agency's SOAP services shares: posting one operation and reading its
// answer, and logging in on the firm's shared access ticket of a service.

#include "LoginWSAA.h"
#include "XmlSoap.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

struct LlamadaSoap {
    QByteArray respuesta; // the answer's bytes as received
    NodoXml raiz;
    QString error;
    // Nothing readable came back: the service may have done the work all the same.
    bool sinRespuesta = false;
    // The call failed without an answer of the service's own (no answer, a SOAP fault, an HTTP
    // error), as opposed to a refusal it gave in its result.
    bool excepcion = false;
};

// Posts the envelope with its SOAPAction; true when a well-formed answer without a fault came
// back with HTTP 200. Otherwise false with the reason in r.error.
bool LlamarSoap(const QString& url, const QString& accion, const QByteArray& sobre, int segundosLimite, LlamadaSoap& r);

// The shared ticket of the service (see TicketsAcceso.h), logging in at urlLogin when there is no
// valid one. False with the reason in error; excepcion when the login address could not be reached.
bool LoginServicioAFIP(QSqlDatabase db, qint64 cuit, const QString& servicio, int entorno,
    const QByteArray& certificadoPem, const QByteArray& clavePem, const QString& urlLogin, int segundosLimite,
    TicketAcceso& ticket, QString& error, bool& excepcion);

// What a client of one of the agency's services keeps between its calls: its own CUIT, the
// service's address, the shared ticket and the outcome of the last call.
class ClienteSoapAFIP {
public:
    qint64 CUIT = 0;
    QString URL;
    int SegundosLimite = 60;

    // Logs in with the firm's shared ticket of the service: the certificate and key in memory, the
    // login address and the environment the ticket belongs to.
    bool login(QSqlDatabase db, const QByteArray& certificadoPem, const QByteArray& clavePem, const QString& urlLogin,
        int entorno);
    const TicketAcceso& ticket() const { return m_ticket; }
    // The ticket to use, for a caller that already holds one.
    void fijarTicket(const TicketAcceso& ticket) { m_ticket = ticket; }

    QString ErrorDesc;
    // Nothing readable came back from the last call (the work may have been done all the same).
    bool SinRespuesta = false;
    // The last call failed without an answer of the service's own (no answer, a SOAP fault, an
    // HTTP error), as opposed to a refusal it gave in its result.
    bool Excepcion = false;
    // The last answer as received.
    QByteArray XMLResponse;

protected:
    ClienteSoapAFIP(const QString& servicio, const QString& espacioNombres)
        : m_servicio(servicio)
        , m_espacioNombres(espacioNombres)
    {
    }
    // Posts the operation and reads the answer; false with ErrorDesc on a fault or a transport
    // failure.
    bool llamar(const QString& operacion, const QByteArray& sobre, NodoXml& raiz);

    TicketAcceso m_ticket;

private:
    QString m_servicio;
    QString m_espacioNombres;
};
