#pragma once
// Commissions earned by a collection: the sellers of the sale documents it settles and the
// customer's collector, each a commission document (kind 113) credited on the seller's or
// collector's current account; and the commission a sale credit note takes back from its seller.
//
// They run inside the save's transaction: a false fails the whole save.

#include "Registros.h"

// The sellers' commissions of the settled documents that the collection leaves paid (or all of
// them with the branch option LiquidarComisionesCompImpagos). A document that already earned one
// is left out. "Error Pagando Comisiones de vendedor" and false when one could not be written.
bool PagarComisionesVendedor(const TRComprobante& cobro, const TAComprobantesImpagos& impagos);
// The collector's commission of a collection made from the menu, when the branch uses collectors;
// the collection's seller fields then name the collector. False when a write failed.
bool GenerarComisionCobrador(TRComprobante& cobro, int idCobrador, TOrigenImputacion origen);
// The commission a sale credit note gives back from its seller (a debit on the seller's account).
bool PagarComisionesVendedorDescuento(const TRComprobante& notaCredito);
