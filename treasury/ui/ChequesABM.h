#pragma once
// "Cheques - Datos": every cheque one at a time, in the order of its internal number, with its
// documents, its pictures and its reconciliation; every change goes through the buttons.

#include "Registros.h"

#include <QtGlobal>
#include <functional>

namespace GanchosCheques {
// Prints an own cheque on the cheque's print form.
extern std::function<void(const TRCheque& cheque)> imprimirChequePropio;
} // namespace GanchosCheques

// With Posicionar the viewer opens on the record's cheque; a cheque not listed is reported with
// "No Existe el Cheque Número : " and the result is 0. On OK (1) the current cheque is loaded into
// the record. Returns the modal result.
quint8 AbrirChequesABM(bool Posicionar, TRCheque& Cheque);
