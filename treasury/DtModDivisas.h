#pragma once
// Currencies: the names and symbols shown beside amounts, the current rates of Divisas, the
// currencies of the active branch and of a document, the conversion of an amount between two
// currencies, and the currency codes the tax agency expects.
//
// A code is one letter; 'P' is the base currency (pesos). Where a routine says so, no letter (a null
// or blank character) counts as 'P'. Conversions never divide by zero: a target rate of 0 gives 0.
// Server errors are reported by the query wrapper and read as a missing currency (empty name,
// rate 0).

#include <QChar>
#include <QString>

// The currency's name (Divisas.Nombre of the first row with the code); empty when there is none.
// No letter counts as 'P'.
void NombreDivisa(QChar codigo, QString& texto);
// The symbol shown beside amounts (Abreviacion), the same way.
void NombreAbrDivisa(QChar codigo, QString& texto);
QString NombreDivisa(QChar codigo);
QString NombreAbrDivisa(QChar codigo);
// The current rate (Valor) whatever the row's state; 0 when there is none. No letter counts as 'P'.
double CotizacionDivisa(QChar codigo);

// The equivalence currency of a stored document; the branch currency for id 0 or a document
// without one.
QChar DivisaDeComprobante(int idComprobante);
// The equivalence rate of a stored document; 0 for id 0.
double CotizacionDeComprobante(int idComprobante);

// The amount in the target currency at the current rates; untouched (nothing read) when both codes
// are the same character.
double ConvertirDivisa(QChar desde, QChar hacia, double importe);
// The amount converted between two given rates; untouched when they are equal.
double ConvertirPorCotizacion(double importe, double cotizacionDesde, double cotizacionHacia);
// An amount stated at a given rate, expressed in the currency at its current rate; untouched for a
// rate of 0.
double ConvertirImporteADivisa(QChar codigo, double importe, double cotizacion);

// The tax agency's code: "PES" for 'P' (and no letter), "DOL" for 'D', "060" for 'E'; any other
// letter leaves the text as the caller passed it.
void CodigoAfipDivisa(QChar codigo, QString& texto);

// The active branch's currency (Moneda) and equivalence currency (MonedaEq): no letter when there is
// no data module; an empty column counts as 'P', the column's default.
QChar DivisaSucursal();
QChar DivisaEqSucursal();
// The symbol of the branch currency; the text is left as passed when there is no data module.
void NombreAbrDivisaSucursal(QString& texto);

// A code that is a null or blank character (no letter).
bool SinLetraDivisa(QChar codigo);
