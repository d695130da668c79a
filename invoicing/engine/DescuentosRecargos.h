#pragma once
// A discount on one line and the two surcharges on the whole document, on the open editor's
// draft: the value is asked through the editor's interaction, the user's right and the article's
// offer flag are checked, the draft takes the value and the totals are recomputed.

#include <QString>

// Applies a discount to the editor's current line; with preguntar the user is asked, starting from
// valor. False when nothing was applied.
bool DescuentoRenglon(bool preguntar, double valor);
// Marks every line of the draft that carries a discount.
bool MarcarRenglonesConDescuento();
// Records the sales directive on the draft's lines of that article; nothing when either is 0.
bool AsignarDirectivaRenglones(qint64 idDirectiva, qint64 idArticulo);
// Sets the header's general discount, a cascade text of up to 10 characters ("10+5"), and recomputes
// the totals; a text that is not such a cascade is refused with a message and changes nothing.
bool DescuentoGeneral(const QString& texto);
// Asks and applies the percentage surcharge on every line.
bool RecargoGeneral();
// Asks and applies the fixed amount added to the document's total.
bool RecargoFijo();
