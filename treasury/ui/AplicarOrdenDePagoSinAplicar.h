#pragma once
// Settling a saved purchase document at once with a payment order of the supplier that still has
// an unapplied part, instead of composing a new payment.

#include "Registros.h"

// True when the document was settled with the order the user chose; false for a document without
// id or when the user closed the choice without picking one (the caller then goes on with its
// usual payment).
bool AplicarOrdenDePagoSinAplicar(const TRComprobante& c);
