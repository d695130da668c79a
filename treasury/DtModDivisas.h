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
#include <QDate>
#include <QList>
#include <QTime>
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
// The same rate as a scalar subquery (NULL when the currency is missing).
QString SQLCotizacionDivisa(QChar codigo);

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

// ---- The currency list, its rates and their history ---------------------------------------------


struct TRDivisa {
    int IdDivisa = 0;
    QChar Codigo;
    QString Nombre; // at most 10
    QString Abreviacion; // at most 3
    double Valor = 0;
    QDate Fecha;
    QTime Hora;
    quint8 Estado = 0;
};

// The rows of Divisas under the scope flags (0x60: neither annulled nor deleted; 0x40: not
// annulled), by name.
QList<TRDivisa> ListaDivisas(quint8 flags);
// Inserts (IdDivisa 0; the new id is stored back) or rewrites the code, name and symbol of a row.
bool GuardaDivisa(TRDivisa& d);
// The base and the dollar are the system's own and are never deleted.
bool EsDivisaDeSistema(QChar codigo);
// Sale lines in the currency (0 or 1 is enough to decide).
int CantVentasDivisa(QChar codigo);
// The row leaves the list (state 22) and keeps its history.
bool EliminaDivisa(int idDivisa);

// A quoted rate: the history row and the currency's current rate (the sale price cut after
// 4 decimals) with the quote's date and time, in one transaction.
bool NuevaCotizacionDivisa(QChar codigo, const QDate& fecha, const QTime& hora, double compra, double venta);

struct TRCotizacionDivisa {
    QDate Fecha;
    QTime Hora;
    double ValorCompra = 0;
    double ValorVenta = 0;
    QString Divisa;
    QString Simbolo;
};
// The quotes of the currency between the two days, oldest first.
QList<TRCotizacionDivisa> HistoricoDivisa(QChar codigo, const QDate& desde, const QDate& hasta);
