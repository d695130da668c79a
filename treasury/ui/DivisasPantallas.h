#pragma once
// The currency screens: the list (also the currency picker), a new quoted rate, the history of a
// currency's rates, and buying or selling foreign currency at the cash box.

#include <QChar>
#include <QString>

// "Datos de Divisas". With edita the rows may be added, edited and deleted and a new rate quoted.
// codigo receives the code of the row current at closing, whatever the answer.
int AbrirDivisasABM(bool edita, QChar& codigo);
// "Nueva Cotización Divisa".
int AbrirDivisasCotizacion();
// "Histórico Divisa": a currency, a range of days and its quotes.
void AbrirDivisasHistorico();
// "Compra de Divisa" / "Venta de Divisa" for "Compra" / "Venta"; any other text records nothing.
int AbrirDivisasCpraVta(const QString& operacion);
