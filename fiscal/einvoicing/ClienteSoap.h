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
