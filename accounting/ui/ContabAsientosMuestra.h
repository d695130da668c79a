#pragma once
// "Consulta General de Asientos": the entries of the active fiscal year with filters, their report,
// and the choice of one entry or of several.

#include <QString>

// One entry: the browser's modal result; idAsiento the current entry's id on 1, else 0.
int AbrirContabAsientosMuestra(int& idAsiento);
// Several entries: on 1 with a selection Ids holds their ids joined by "," in the order chosen;
// otherwise it stays empty. A non-empty title replaces the caption.
int SeleccionarAsientos(const QString& Titulo, QString& Ids);
