#pragma once
// Manual adjustments of current accounts: a debit or credit company after company, the same one
// once a month for several months, and a transfer between two accounts in their currencies.

#include "Registros.h"

// tipo 0 debit, 1 credit; IdEmpresa 0 asks the company.
void AbrirCtaCteDebitoCredito(quint8 tipo, TREmpresa e);
void AbrirCtaCteDebitoCreditoMulti(quint8 tipo, TREmpresa e);
void AbrirCtaCteMovimientoEntreCtas();
