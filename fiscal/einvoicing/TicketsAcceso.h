#pragma once
// The access tickets shared by every workstation of the firm (table WSAATickets). A ticket is reused
// until shortly before it expires; renewal holds the ticket's row locked, so only one workstation
// logs in at a time and the others take the ticket it stored.

#include "LoginWSAA.h"

#include <QSqlDatabase>
#include <functional>

struct ClaveTicket {
    qint64 cuit = 0;
    QString servicio;
    int entorno = 0; // 0 production, 1 homologation
};

// A ticket closer to its expiry than this is renewed.
constexpr int kMargenTicketSegundos = 10 * 60;

// How long to wait before reading the table again when the service says another workstation
// already holds a valid ticket (tests shorten it).
void FijarPausaYaAutenticado(int milisegundos);

// The stored ticket (empty when there is none).
TicketAcceso LeerTicketAcceso(QSqlDatabase db, const ClaveTicket& clave);

// A usable ticket: the stored one while valid, otherwise a new one from login, run with the row
// locked after reading it once more. When the service answers that a valid ticket already exists,
// the row is read again after a pause. Throws ErrorWSAA or ErrorRed (from login), or ErrorWSAA when
// the ticket cannot be stored.
TicketAcceso ObtenerTicketAcceso(
    QSqlDatabase db, const ClaveTicket& clave, const std::function<TicketAcceso()>& login);

// Forgets the stored ticket when it has expired; a valid one stays (the service would refuse a new
// login while it lasts). True when a row was dropped.
bool OlvidarTicketVencido(QSqlDatabase db, const ClaveTicket& clave);
// Forgets the ticket the service refused.
void OlvidarTicketRechazado(QSqlDatabase db, const ClaveTicket& clave, const QString& token);
