#pragma once
// "Actualizar Precios Artículo": cost, the six sale prices and their markups of one article, with
// the taxed share, VAT, internal taxes and final price of each price. The automatic update that a
// purchase save runs without a screen is AbrirArticulosActPreciosCosto (ActPreciosArticulo.h).

#include "ActPreciosArticulo.h"
#include "RegistrosArticulos.h"

// With EditaCosto the cost is editable and starts at the stored cost; without it, it shows Costo
// read-only. Returns the modal result: mrOk once the prices were written or nothing changed, 0 when
// the article does not exist.
int AbrirArticulosActPrecios(const TRArticulo& Art, bool EditaCosto, double Costo);
