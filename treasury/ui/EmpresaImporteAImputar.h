#pragma once
// "Importe a Imputar": the amount of a collection, payment or bank deposit, beside the company's
// current-account balance, with the sum of a choice of its unpaid documents as an aid.

#include "Registros.h"

// The modal result: 1 accepted, 2 cancelled, 3 back to the company. The amount is the edit's
// whatever the result.
int AbrirEmpresaImporteAImputar(TREmpresa& e, double& importe);
