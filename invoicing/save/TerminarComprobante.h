#pragma once
// Finishing the open editor's document ("Terminar [F9]"): the checks of a sale against the
// company's credit limit, its cost and the user's minimum amount, a checking-mode order scanned
// completely, the export data of an export document, a dollar invoice turned into pesos where the
// installation asks for it, the delivery note that may go first, and then the save. After a
// successful save the draft is cleared and the editor prepares the next document, or closes when its
// work is over (an edited document, an internal move, a batch of delivery notes, a silent caller).
// Silent callers run the same Terminar and read IdUltCompGenerado afterwards.

#include "Registros.h"

// The whole sequence; the outcome is the editor's IdUltCompGenerado and its state.
void Terminar();

// The steps, each on the open editor; true lets Terminar go on.
bool ChkLimiteCtaCte();
bool ChkVentaBajoCosto();
bool ChkImporteMinimo();
// The delivery note of a sales invoice by articles, when the user wants it: saved first, and the
// invoice then made from it. False when the note was wanted but not saved (the invoice is not saved
// either).
bool GeneraRemitoAutomatico();
// The draft handed to the save routine (or the edited document's changes saved); true when it was
// saved and the draft cleared. A failed save keeps the draft, except for a silent editor, whose
// draft is discarded.
bool GuardaComprobante();
