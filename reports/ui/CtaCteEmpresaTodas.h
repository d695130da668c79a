#pragma once
// "Muestra Cuenta Corriente Agrupadas": every company of the active own company and branch in a
// tree (alone, or by category, class or seller, with balances), and the statement of the company
// double-clicked there, for the whole history or a period.

void AbrirCuentaCorrienteMuestraTodas();
