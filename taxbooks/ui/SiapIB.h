#pragma once
// "IB Percepciones en Compras", "IB Percepciones en Ventas", "IB Retenciones en Cobros" and "IB
// Retenciones en Pagos": the gross-income amounts of a month or fortnight per document and
// province, with the three-level printed report and the spreadsheet; no file.

#include "IBBProvincias.h"
#include "qmkReporte.h"

void AbrirSiapIBPerEnCompras();
void AbrirSiapIBPerEnVentas();
void AbrirSiapIBRetEnCobros();
void AbrirSiapIBRetEnPagos();

// The report of the rows of IBBTmp: one band per document with its lines by province and its
// total, then the totals per province and the grand total.
TReporteCompuesto ReporteIBB(TListadoIBB l, int mes, int anio);
