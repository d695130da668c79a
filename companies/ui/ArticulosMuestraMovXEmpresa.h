#pragma once
// "Movimientos de Empresa": every article line of a company's purchases and sales between two
// dates, with cost and sale totals converted by each line's rate, a bar chart of the lines and the
// opening of a line's document.

#include "MovimientosEmpresa.h"

#include <QDate>

class QDialog;

// With conEmpresa the screen opens on that company; without it the company is chosen first.
// Then the dates are asked. Returns the modal result; cancelling a choice returns its result and
// shows nothing.
int AbrirArticulosMuestraMovXEmpresa(bool conEmpresa, int idEmpresa);

// The screen filled for the company and dates and not yet shown; the caller owns it.
QDialog* CrearArticulosMuestraMovXEmpresa(int idEmpresa, const QDate& desde, const QDate& hasta);
