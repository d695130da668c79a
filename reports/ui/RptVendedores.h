#pragma once
// Reports of sales lines by seller: the invoiced amount of each document against its cost, the
// lines of a seller, and a seller's documents with the commission of every line.

#include "RptVendedoresSQL.h"
#include "qmkReporte.h"

void AbrirRptComprobantesFacturadoConCosto();
void AbrirRptArticulosMovimientosPorVendedor();
void AbrirRptArticulosMovimientosConComisiones();

// The laid-out reports; filas gets the rows (documents for the commission report). costos:
// whether the user may see cost figures.
TReporteCompuesto ComponerFacturadoConCosto(const QDate& desde, const QDate& hasta, bool costos, int* filas);
TReporteCompuesto ComponerMovimientosPorVendedor(const TParamMovPorVendedor& p, int* filas);
TReporteCompuesto ComponerConComisiones(
    const TParamConComisiones& p, const QString& divisa, bool costos, int* documentos);
// The commission report after its dialogs: one preview per currency.
void PrevisualizarConComisiones(const TParamConComisiones& p, bool costos);
