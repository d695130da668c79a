#pragma once
// "Consulta de Cobros y Pagos" (what was collected or paid, by means of payment), the report of a
// collector's operations and the debit balances of the customers of every seller.

#include "qmkReporte.h"

#include <QDate>

class QSqlQueryModel;

void AbrirCobrosPagosMuestra();
void AbrirRptOperacionesPorCobrador();
void AbrirCtaCteRptSDebeHaberAgrupadoXVendedores();

// The browser's grid printed as a list with its sums.
TReporteCompuesto ComponerCobrosPagosRpt(const QSqlQueryModel& filas, const QString& titulo, bool conComprobante);
TReporteCompuesto ComponerRptOperacionesPorCobrador(TFuenteReporte& fuente, const QString& titulo,
    const QString& encabezado, int* cantidad = nullptr);
TReporteCompuesto ComponerRptSaldosXVendedor(TFuenteReporte& fuente, const QString& titulo, int* cantidad = nullptr);
