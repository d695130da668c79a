#pragma once
// The print of the documents that move money: collection receipts, payment orders, bank deposits
// and cheque sales. Besides the document and the company the form shows the documents the receipt
// applies amounts to (RValorGenA1..A10, one line each) and the means of payment that make up its
// amount (RValorGenB1..B10, one line each).

#include "Registros.h"

#include <QString>

// The balance legend of a current-account balance: in the customer's favour below 0, in ours above.
QString LeyendaSaldoCtaCte(double saldo);

// The caller has opened the document's snapshot (for its note) and loaded its form.
void ImprimeComprobanteRecibo(const TRComprobante& c);
