#pragma once
// "Procesar Empresas Clientes a Morosos": customers in arrears go to the defaulters' category and
// the others to the active customers' one, with the dialogs of the task and the lists of the
// companies moved.

#include "qmkRConj.h"

#include <QtGlobal>

void RecategorizarClientes(const SetOfClasesEmpresas& Clases, quint16 CuotasVencidas, quint16 DiasAConsiderar);
