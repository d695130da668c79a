#pragma once
// "Condiciones de Comprobante": the three dates of a purchase document.

#include <QDate>

// Each date between 1900-01-01 and 2050-12-31; leaving the document date copies it to the other
// two. Returns the modal result; on OK the three dates.
int AbrirArticulosCompras3Fechas(QDate& FechaComprobante, QDate& FechaLibroIVA, QDate& FechaVencimiento);
