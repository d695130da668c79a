#pragma once
// "Generación de Asientos Contable Automática": one entry for a period's purchases, sales, payment
// orders, receipts or bank deposits, reviewed in the journal-entry editor, which links the
// documents when it writes the entry.

// Shown modally; the answer is the modal result.
int AbrirContabAsientosAuto();
