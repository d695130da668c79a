#pragma once
// Article movement reports, one line per document line: of a company, of an article, purchased,
// purchased from a supplier, and every movement in detail with its VAT table.

#include "RptArticulosMovimientosSQL.h"
#include "qmkReporte.h"

// One currency's report (the purchased ones ignore the currency); conCostos as permission 17.
TReporteCompuesto ComponerRptMovArticulos(
    TRptMovArticulos r, const TParamMovArticulos& p, QChar divisa, bool conCostos, int* filas = nullptr);
// Lists the currencies and previews one report per currency (once for the purchased ones).
void PrevisualizarRptMovArticulos(TRptMovArticulos r, const TParamMovArticulos& p);

TReporteCompuesto ComponerRptMovTodosDetallado(
    const TParamMovArticulos& p, QChar divisa, int* filas = nullptr);
void PrevisualizarRptMovTodosDetallado(const TParamMovArticulos& p);

void AbrirRptArticulosMovimientosDeEmpresa();
void AbrirRptArticulosMovimientosDeUnArticulo();
void AbrirRptArticulosMovimientosComprados();
void AbrirRptArticulosMovimientosCompradosAProveedor();
void AbrirArticulosRptMovimientosTodosDetallado();
