#pragma once
// "Detalle": the lines of one stored document, with the delivered and pending quantities of the
// documents delivered or invoiced later and the change of a pending quantity; and the same list as
// the line picker of the document editor.

#include "Registros.h"
#include "qmkRConj.h"

#include <QString>

// Shows the document's lines; a document without lines says "El Comprobante no posee Detalle.".
void AbrirComprobanteDetalle(const TRComprobante& C);

// Picks lines of the document (every line chosen at start). SoloPendientes keeps the lines with
// something pending and those without article; TiposArticulo keeps the lines of those article
// kinds (empty: all). On OK Ids holds the chosen Id_Venta in the order chosen, joined by ","
// (empty when none was). Returns the modal result, 0 when the document has no lines.
quint8 SeleccionaRenglonesComprobante(
    const TRComprobante& C, bool SoloPendientes, QString& Ids, const TSOBTiposArticulos& TiposArticulo);
