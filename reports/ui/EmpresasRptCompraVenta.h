#pragma once
// Company- and category-oriented views of the movements: each company's last purchase or sale in
// a grid, the sales lines company by company (one report per currency), the totals of each
// article category, and the choice of order the company ranking asks.

#include "CompraVentaSQL.h"
#include "qmkReporte.h"

void AbrirEmpresasRptCompraVenta();
void AbrirArticulosRptMovimientosPorEmpresas();
void AbrirArticulosRptMovimientosTotalesRubros();
// On OK orden is "Código", "Nombre", "TotVta", "Diferencia" or "Porcentaje". Returns the modal
// result.
int AbrirEmpresasRptCompraVentaSelecOrden(QString& orden);

// The printed report of the last operations over the rows of the query; filas gets their number.
TReporteCompuesto ComponerUltCompraVenta(const TParamUltCompraVenta& p, int* filas);
TReporteCompuesto ComponerMovPorEmpresas(const TParamMovPorEmpresas& p, const QString& divisa, int* filas);
// One preview per currency.
void PrevisualizarMovPorEmpresas(const TParamMovPorEmpresas& p);
TReporteCompuesto ComponerTotalesRubros(const TParamTotalesRubros& p, bool costos, int* filas);
