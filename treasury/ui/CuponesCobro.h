#pragma once
// The payment network's coupons of a batch: one PDF per document, rendered from the medium's print
// form with the coupon's barcode (Interleaved 2 of 5) and its texts.

#include "MediosCobrosElectronicos.h"

#include <QDate>
#include <QList>
#include <QStringList>

// Writes the coupons into the medium's folder, in the documents' order. Stops at the first
// document whose barcode cannot be built (its message shown); coupons already written stay.
// Nothing happens without a medium or a form name. The written files go to pdfs when given.
bool ArmaRapiPago(const TRMedioCobroElect& m, const QList<TComprobanteLote>& comprobantes,
    const QDate& fechaLote, QStringList* pdfs = nullptr);
