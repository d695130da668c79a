#pragma once
// The VAT rates of the active own company and the rewriting of a payment's VAT lines (by rate)
// from the bases and VAT the operator corrected, line by line, in the VAT-totals dialog.

#include "Registros.h"

#include <QList>
#include <QString>

// The dialog has a line for each of the rate ids 1 to 7; rates with a higher id are not shown.
constexpr int kLineasTasasIVA = 7;

struct TRTasaIVA {
    quint8 IdTasaIVA = 0;
    QString Descripcion;
    double PorcIVA = 0;
    bool Activo = false;
};

// The rates of the active own company (TasasIVA of its Id_Entidad), ordered by id.
bool LeerTasasIVAEntidad(QList<TRTasaIVA>& tasas);

// A line as the operator left it.
struct TRLineaTasaIVA {
    quint8 IdTasaIVA = 0;
    double BaseImp = 0;
    double ImporteIVA = 0;
};

// For each rate that has a line: a slot of that rate takes a base other than 0 with its VAT and is
// cleared by a base of 0; without a slot, a base other than 0 goes into the first slot with no rate,
// with the rate's percentage. Rates without a line, and slots of rates without one, stay as they are.
void AplicarLineasTasasIVA(
    TARCompIVA& aciva, const QList<TRTasaIVA>& tasas, const QList<TRLineaTasaIVA>& lineas);
