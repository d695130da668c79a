#pragma once
// Buying and selling foreign currency at the cash box: a withdrawal (kind 108) and a contribution
// (kind 109) without company, each with its cash movement, written together in one transaction so
// that a withdrawal never stays without its contribution.

#include <QChar>
#include <QString>

struct TRCpraVtaDivisa {
    bool Compra = true; // buying the currency; otherwise selling it
    QChar Divisa; // the foreign currency
    QString Simbolo; // its symbol, for the descriptions
    double Cantidad = 0; // units of it
    double Cotizacion = 0; // its rate in branch currency
    double Total = 0; // in branch currency
};

// "Total" from the quantity and the rate.
double TotalCpraVtaDivisa(double cantidad, double cotizacion);
// The quantity a total buys at the rate; 0 for a rate of 0.
double CantidadCpraVtaDivisa(double total, double cotizacion);

// Records the operation. The branch currency itself is refused with its message; a header that
// cannot be numbered shows "Operación Cancelada." and nothing is kept. idRetiro and idAporte
// receive the two documents' ids.
bool RegistrarCpraVtaDivisa(const TRCpraVtaDivisa& op, int& idRetiro, int& idAporte);
