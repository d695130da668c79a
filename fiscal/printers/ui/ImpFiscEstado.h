#pragma once
// "Estado Controlador Fiscal": the model, status words, last numbers and initialisation data of a
// point of sale's first-generation fiscal printer.

#include <QtGlobal>

// Shows the dialog modally for the point of sale; when its printer cannot be started it says so
// and shows nothing.
void AbrirImpFiscEstado(quint16 Id_PtoVta);
