#pragma once
// "Consulta General de Mayores": per account the debit and credit totals and the balance of a
// period, the chosen account's ledger lines with their running balance, and the printed ledgers.

#include <QDate>

struct TReporteCompuesto;

// Shown modally; the answer is the modal result.
int AbrirContabMayoresMuestra();

// "Reporte General de Mayores" of the period (one account, or every one for 0), laid out.
TReporteCompuesto ReporteMayores(
    int idCuenta, const QDate& desde, const QDate& hasta, const QString& periodo);
