#pragma once
// Tickets of the command (kitchen or counter) printer: a plain 40-column text built from the saved
// document's snapshot and written, in Windows-1252, straight to the printer's serial port.
//
// The INI section "Comandera" holds the port number (COMPort) and the tickets per document
// (CantCopias). Port n is the device named by the key "Puerto<n>" of that section, or /dev/ttyS<n−1>
// without it; port 0 names none. The user is never told: a ticket that cannot be sent leaves one
// line in the application log.

#include "Registros.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct TRenglonTicketComandera {
    QString codigo;
    QString descripcion;
    double cantidad = 0;
    double precioFinal = 0; // per unit, taxes included
};

struct TTicketComandera {
    QString nombreFantasia; // own company
    QString direccion; // branch
    QString telefono; // branch
    QDateTime fechaHora;
    QString numero;
    QString cliente;
    QString codigoCliente;
    QString telefonoCliente;
    QString direccionCliente;
    double total = 0;
    double efectivoRecibido = 0;
    QList<TRenglonTicketComandera> renglones;
};

// The tickets as sent: `copias` tickets one after the other, every line ended by CR LF, and one
// more CR LF at the end (0 copies send that line break alone). Numbers "0.00" with the locale's
// decimal separator.
QString TextoTicketComandera(const TTicketComandera& t, int copias);

// The device of a port number; empty for none.
QString DispositivoPuertoComandera(int puerto);

// Writes the bytes to the port's device; false, with a line in the application log, when the port
// cannot be opened or does not take them all.
bool EnviarAComandera(int puerto, const QByteArray& datos);

// The ticket of the document whose snapshot the print data holds open.
void ImprimeTicketComandera(const TRComprobante& c);
