#pragma once
// "Módulo de Contabilidad": the accounting module's window, from which the user reaches the entry
// editor and browser, the ledgers, the trial balance, the automatic entries, the export of entries,
// the accounting settings and the chart of accounts.

// Shown modally.
void AbrirContabPrincipal();
