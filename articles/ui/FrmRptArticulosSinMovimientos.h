#pragma once
// "Reporte - Articulos sin movimientos": the movements to count, the date range and whether
// articles without stock are listed, then the report previewed.

#include "ArticulosSinMovimientos.h"
#include "qmkReporte.h"

// The whole dialogue and the preview.
void AbrirFrmRptArticulosSinMovimientos();

// The report laid out; false (and the "no result" message) when no article is listed.
bool ComponerRptArticulosSinMovimientos(const TParamArticulosSinMovimientos& p, TReporteCompuesto& salida);
