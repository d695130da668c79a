#pragma once
// "Totales de IVA": the taxable base and VAT of a composed payment, rate by rate.

#include "Registros.h"

// The modal result (1 accepted, 2 cancelled); the array is rewritten only when the operator
// accepted after changing a line.
quint8 AbrirTasasIVATotales(TARCompIVA& aciva);
