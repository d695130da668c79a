#pragma once
// The totals of each seller, collector or guarantor between two dates: a grid with sums from
// which the user prints or exports them, or the printed report at once.

#include "CobradoresTotalesSQL.h"
#include "qmkRConj.h"
#include "qmkReporte.h"

// EsVendedor: 1 sellers, 0 collectors; Imprime: 1 the printed report, 0 the screen. Returns the
// screen's modal result, 0 when nothing was shown.
int AbrirComprobantesCobradoresTotales(quint8 EsVendedor, quint8 Imprime);
// The guarantors of the documents of the kinds given.
int AbrirComprobantesCobradoresTotalesGarantes(quint8 Imprime, const SetOfTipoComprobante& Tipos);

// After the dialogs: the screen (imprime 0) or the printed report (1) of the parameters' rows.
int MostrarCobradoresTotales(const TParamCobradoresTotales& p, quint8 imprime);
// The printed report over the rows of the parameters' query; filas gets their number.
TReporteCompuesto ComponerCobradoresTotales(const TParamCobradoresTotales& p, int* filas);
