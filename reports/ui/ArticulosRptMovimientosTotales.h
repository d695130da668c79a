#pragma once
// Article movements totalled instead of listed: per month, the years month by month, the bought
// and sold quantity of each article, and the totals per article of every movement.

#include "RptArticulosMovimientosSQL.h"
#include "qmkReporte.h"

// conCostos as permission 17.
TReporteCompuesto ComponerRptMovTotalesMensuales(
    const TParamMovArticulos& p, bool conCostos, int* filas = nullptr);
TReporteCompuesto ComponerRptMovTotalesAnuales(const TParamMovArticulos& p, int* filas = nullptr);
// Fills ArtMovsCompVend_TMP for the period and categories; the view's rows are SqlMovCompraVentaGrilla.
bool CalcularMovCompraVenta(const TParamMovArticulos& p);
// One currency's totals per article (VTMP filled first); esDelvik counts packages' units.
TReporteCompuesto ComponerRptMovTodos(
    const TParamMovArticulos& p, QChar divisa, bool conCostos, bool esDelvik, int* filas = nullptr);
void PrevisualizarRptMovTodos(const TParamMovArticulos& p);

void AbrirArticulosRptMovimientosTotalesMensuales();
void AbrirArticulosRptMovimientosTotalesAnuales();
int AbrirArticulosMuestraMovCompraVenta();
void AbrirFrmRptArticulosMovimientoTodos2();
