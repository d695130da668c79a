#pragma once
// The printed cheque listings (history, portfolio, portfolio at a date, of or to a company, own
// cheques of a bank by issue and payment dates) and the risk summary by issuer.

#include "ChequesInformes.h"
#include "qmkReporte.h"

// Lays the listing out over rows of SqlChequesRpt; cantidad receives the printed cheques.
TReporteCompuesto ComponerChequesRpt(const TParamChequesRpt& p, TFuenteReporte& fuente, int* cantidad = nullptr);
// Asks what the kind needs (Tipo 0 to 9), then "Consulta sin Resultado." or the preview.
void AbrirChequesRpt(quint8 Tipo);

TReporteCompuesto ComponerRptChequesRiesgoFinanciero(
    const QString& titulo, TFuenteReporte& fuente, int* cantidad = nullptr);
void AbrirRptChequesRiesgoFinanciero();
