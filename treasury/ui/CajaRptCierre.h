#pragma once
// The cash-closing report: a summary of opening, shift operations and amount handed in, then one
// section per kind of movement with its lines and its total.

#include "qmkReporte.h"

struct TRComprobante;

// The report of the closing (only its id and number are read); id 0: the open movements ("Muestra
// Cierre de Caja - Sin Valor").
TReporteCompuesto ComponerCajaRptCierre(int idCierre, const QString& nroCierre);
// Previews it full-screen at the page's width.
void AbrirCajaRptCierre(const TRComprobante& comp);
