#pragma once
// Financing: instalment documents (kind 39), financed amounts (40) and interest documents (57)
// with their detail rows (ComprobantesIntereses, one per charged day or month). Here, what a
// document's removal needs of them.

#include <QtGlobal>

// Deletes (borrar) or sets the state of the detail rows of the interest document. True at once for
// an id of 0 or less; false when the write failed (not shown: the caller decides).
bool BorrarComprobanteInteres(int idComprobante, bool borrar, quint8 estado);

// An instalment or financing document leaves nothing of its own behind: its entries and
// applications go with the document itself. Always true.
bool BorrarCuotasFinanciacion(int idComprobante, bool borrar, quint8 estado);
