#pragma once
// The line dialog: one article line of a document (article by code, by extended code or through
// the article browser; quantity, unit price and total), from which the line's taxed net and VAT
// are worked out.

#include "Registros.h"

#include <QString>
#include <functional>

namespace GanchosDlgComprobanteDetalle {
// The article browser in search mode, limited to the session user's allowed categories; true with
// the chosen article's code. Empty: "..." and F8 are disabled.
extern std::function<bool(QString& codigo)> elegirArticulo;
} // namespace GanchosDlgComprobanteDetalle

// An empty caption keeps "Número Comprobante". The unit price of a chosen article is its price of
// TipoPrecio. On OK the line gets the article's id, codes, description, cost, currency, category,
// weight and unit, the quantity, unit price, taxed net and VAT; every other field, and on Cancel
// the whole line, stays as it was. True when the user confirmed.
bool AbrirDlgComprobanteDetalle(const QString& Caption, quint8 TipoPrecio, TRCompDetalle& CDet);
