#pragma once
// "Generar VEP": the payment vouchers owed to a tax agency. Loops: choose the agency, enter date,
// concept and amount, record the voucher in the agency's current account, until cancelled.

#include "Registros.h"

#include <functional>

namespace GanchosVEPAlta {
// The agency's choice (title, record); answers the modal result. Empty: the company code
// look-up among the agencies (class "F"). Tests answer it.
extern std::function<int(TREmpresa& organismo)> elegirOrganismo;
} // namespace GanchosVEPAlta

void AbrirVEPAlta();
