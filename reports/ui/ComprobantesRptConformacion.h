#pragma once
// "Comprobantes con Conformación": the funds documents of a period, each with the means of payment
// that make up its amount and their total in local currency.

#include "RptConformacionSQL.h"
#include "qmkReporte.h"

void AbrirRptComprobantesConformacion();

// The laid-out report; documentos gets how many documents it lists.
TReporteCompuesto ComponerRptConformacion(const TParamConformacion& p, int* documentos = nullptr);
