#pragma once
// Reassigning a stored document to another seller, or a collection to another collector: the
// header, its snapshot and lines (sales), and the commission document issued to the previous one
// with its current-account entries. Optionally with a new commission percentage, whose amount is
// worked out on the server from the stored subtotal (header) and net total (snapshot).
//
// Everything changes together in one transaction (joining the caller's): a failure leaves the
// document and its commission as they were.

#include "Registros.h"

// True when the change was written; false when the header cannot be read or a statement failed.
bool CambiaVendedorComprobante(
    int idComprobante, const TREmpresa& vendedor, bool cambiaComision, double porcentaje);
bool CambiaCobradorComprobante(
    int idComprobante, const TREmpresa& cobrador, bool cambiaComision, double porcentaje);
