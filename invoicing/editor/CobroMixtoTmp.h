#pragma once
// Plain reads of the open editor's mixed-payment rows (TMP_CompCobroMixto): what a line of the
// surcharge article takes and what the document's payment condition says. Rows deleted in the
// dialog (state 22) do not count; with no editor or draft open the sums are 0 and the text empty.

#include <QString>

// The sum of the rows' card surcharges.
double GetTotalRecargoCobroMixto();
// The payment text walking the rows in their order: with soloTarjetas the credit cards alone
// (the description of the surcharge line), otherwise every means of payment (the document's
// payment condition).
void GetDetalleCobroMixto(bool soloTarjetas, QString& texto);
