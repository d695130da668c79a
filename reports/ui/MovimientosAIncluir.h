#pragma once
// "Movimientos a Incluir": which movements a report covers (sold, bought, delivered, quoted and
// ordered) and on which points of sale.

#include <QString>

// The codes of the chosen kinds are appended to conjunto (joined by ","), their short title to
// titulo; idsPtosVta ("3,7", empty for all) is emptied first. Returns the modal result.
int SeleccionarMovimientosAIncluir(QString& conjunto, QString& titulo, QString& idsPtosVta);
// The same dialog reduced to its points of sale.
int SeleccionarPtosVtaAIncluir(QString& idsPtosVta);
