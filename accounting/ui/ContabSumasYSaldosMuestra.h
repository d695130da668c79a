#pragma once
// "Consulta General de Sumas y Saldos": the debit and credit sums and the balance of every account
// with lines in a period, exported to a spreadsheet or printed as a trial balance grouped under
// the first-level accounts of the chart.

#include <QDate>
#include <QString>

struct TReporteCompuesto;

// Shown modally; the answer is the modal result.
int AbrirContabSumasYSaldosMuestra();

// "Balance de comprobación de Sumas y Saldos" of the period, laid out.
TReporteCompuesto ReporteSumasYSaldos(const QDate& desde, const QDate& hasta, const QString& periodo);
