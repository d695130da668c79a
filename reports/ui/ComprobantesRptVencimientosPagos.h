#pragma once
// Listings of document headers: unpaid documents by due date, documents carrying an article, paid
// sales documents with the seller's commission, and the same for one seller or seller category.

#include "RptVencimientosPagosSQL.h"
#include "qmkReporte.h"

void AbrirComprobantesRptVencimientos();
void AbrirComprobantesRptComprobantesConArticulo();
void AbrirComprobantesRptComprobantesPagos();
void AbrirComprobantesRptComprobantesPagosXVendedor();

// The laid-out reports, as the entries preview them; filas gets how many documents were listed.
TReporteCompuesto ComponerRptVencimientos(const TParamRptVencimientos& p, int* filas = nullptr);
TReporteCompuesto ComponerRptConArticulo(const TParamRptConArticulo& p, int* filas = nullptr);
TReporteCompuesto ComponerRptPagos(const TParamRptPagos& p, int* filas = nullptr);
TReporteCompuesto ComponerRptPagosXVendedor(const TParamRptPagosXVendedor& p, int* filas = nullptr);
