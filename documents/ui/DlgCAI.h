#pragma once
// "CAI Comprobante": the authorisation code of the pre-printed forms of a numerator, its due date
// and the last number it covers.

#include "DtModComprobantesNumeracion.h"

#include <QString>

// A non-empty caption replaces the default. True on OK, with the CAI (at most 60 characters), its
// due date and the last number copied back to the record.
bool AbrirDlgCAI(const QString& Caption, TRCAINumerador& CAI);
