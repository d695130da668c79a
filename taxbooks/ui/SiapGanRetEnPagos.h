#pragma once
// "Exportar Retenciones en Pagos a SICORE": the income-tax and VAT withholdings made in payments
// during a month or fortnight, their list, the import file and its ";"-separated listing.

#include <QDate>
#include <QString>

void AbrirSiapGanRetEnPagos();
// The screen on a period already chosen (its text as the period dialog gives it).
void AbrirSiapGanRetEnPagosPeriodo(const QString& periodo, const QDate& desde, const QDate& hasta);
