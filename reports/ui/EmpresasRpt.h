#pragma once
// The printed list of companies, by code or by name, and the list of a seller's companies with
// the date of each one's latest current-account entry.

#include "EmpresasRptSQL.h"
#include "qmkReporte.h"

// (false, false) by code, (true, false) by name, (true, true) the seller's companies.
void AbrirEmpresasRpt(bool PorNombre, bool DeVendedor);

TReporteCompuesto ComponerEmpresasRpt(const TParamEmpresasRpt& p, int* filas);
