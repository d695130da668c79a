#pragma once
// The printed listing of cash movements ("Caja Movimientos"): one line per movement of the caller's
// query with a running balance, page totals and a final summary. The printed columns are bound to
// the query's fields by name (letter case aside); a column whose field the query lacks prints
// empty. The query gives EntroPesos (what entered) and SalioPesos (the magnitude of what left),
// each empty otherwise.

#include "qmkReporte.h"

class QSqlQuery;

TReporteCompuesto ComponerCajaRptMovimientos(TFuenteReporte& fuente, const QString& titulo, int* cantidad = nullptr);
// "Consulta sin Resultado." for a query without rows, else the preview.
void AbrirCajaRptMovimientos(QSqlQuery& query, const QString& titulo);
