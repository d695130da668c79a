#pragma once
// "Verifica Comprobantes": the numbering, dates and amounts of the sales documents of one point of
// sale over a period, as a printed list of findings.

#include "VerificaComprobantes.h"
#include "qmkReporte.h"

void AbrirComprobantesRptVerifica();

// Runs the check and lays its findings out, as the entry previews them.
TReporteCompuesto ComponerComprobantesRptVerifica(const TParamVerifica& p, int* lineas = nullptr);
