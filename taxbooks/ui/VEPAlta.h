#pragma once
// "Generar VEP": the payment vouchers owed to a tax agency. Loops: choose the agency, enter date,
// concept and amount, record the voucher in the agency's current account, until cancelled.

#include "Registros.h"

#include <functional>

namespace GanchosVEPAlta {
// The agency's choice; answers the modal result. Filled with ElegirOrganismoVEP; tests answer it.
extern std::function<int(TREmpresa& organismo)> elegirOrganismo;
} // namespace GanchosVEPAlta

// The company code look-up "Seleccione Organismo" among the agencies (class "F").
int ElegirOrganismoVEP(TREmpresa& organismo);

void AbrirVEPAlta();
