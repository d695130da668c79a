#pragma once
// The balances of the own bank accounts at a date, "Ctas Bancarias Saldos Generales".

// Returns the modal result.
int AbrirBancosSaldosGenerales();
