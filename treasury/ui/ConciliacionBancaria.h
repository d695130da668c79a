#pragma once
// "Conciliación Bancaria": the rows of an own bank account's current account marked as they appear
// on the bank's statement; a deposited cheque takes its reconciliation date.

void AbrirConciliacionBancaria();
