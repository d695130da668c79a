#pragma once
// Settling a purchase document with the unapplied part of a payment order saved earlier as a
// payment on account: the order's link to the document, the document paid, and the order's concept
// (and that of its current-account rows) naming the document, in one transaction.

#include <QString>

enum class TResultadoOrdenSinAplicar {
    Aplicada,
    // The order's unapplied part, read again under its lock, does not cover the document's total;
    // or the document no longer owes its total. Nothing was written.
    Insuficiente,
    // A statement failed (reported where it happened); nothing was written.
    Error,
};

// Locks the order's row, reads its unapplied part again (sinAplicar, when given, receives it) and,
// when it covers the document's total, applies the total to the document through the guarded
// application, marks the document paid with balance 0 and adds the document's reference to the
// order's concept (at most 80 characters; "Pago a Cuenta" leaves it once nothing is unapplied), also
// on the order's current-account rows. Shows nothing: the caller tells the user after the rollback.
TResultadoOrdenSinAplicar AplicarOrdenDePagoAComprobante(
    int idOrden, int idComprobante, double* sinAplicar = nullptr);

// "La parte sin imputar del … : …" followed by "este es insuficiente para cubrir el total de …".
QString TextoOrdenInsuficiente(int idOrden, double sinAplicar, int idComprobante, double total);
