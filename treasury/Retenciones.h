#pragma once
// Withholding certificates of a collection or payment: one certificate document per row of the
// composition's withholding tables (income tax, VAT, gross income, social security, other), each
// with its tax row, its relation to the operation, its payment-detail row and its cash movement.
// Runs inside the save's transaction; a number already taken fails the save with the numbering's
// message.

#include "CobrosPagosConformacion.h"
#include "Registros.h"

#include <QList>

// The certificates made go to certificados in creation order (a payment prints them after the
// commit). False when one of them could not be written.
bool GrabarRetenciones(const TConformacionCobroPago& s, const TRComprobante& c, QList<int>& certificados);
