#pragma once
// Dispatch of the goods of sale invoices and delivery notes (ExpedicionComprobantes). The dispatch
// tables are created only where dispatch is set up; without them there is nothing to do here.

// Deletes (borrar) or sets the state of every dispatch record of the document. False for an id of 0
// or less and when the write failed (not shown); true at once without the dispatch tables.
bool BajaExpedicionComprobante(int idComprobante, bool borrar, quint8 estado);
