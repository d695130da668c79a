#pragma once
// The bank institutions, "ABM de Bancos".

#include <QString>

// On OK Codigo is the current row's bank code; otherwise it is emptied. Returns the modal result.
int AbrirBancosABM(QString& Codigo);
