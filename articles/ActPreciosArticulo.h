#pragma once
// Cost and sale prices of one article: the six prices with their markups over the cost, the
// breakdown of each price into its taxed share, VAT, internal taxes and final price, prices from
// the cost and markups or markups from the prices, a typed final price turned back into the net
// price, and the write of cost, prices and markups.
//
// Statements run on the program's connection through ConsultaSQL with the owner
// "FrmArticulosActPrecios".

#include "RegistrosArticulos.h"

#include <QString>
#include <array>

constexpr int kFilasPrecios = 6;

// The price type whose name titles each price row (PrecioVenta1 to PrecioVenta6).
constexpr std::array<quint8, kFilasPrecios> kTiposFilasPrecios { 2, 3, 4, 5, 7, 8 };

struct TDesglosePrecio {
    double Gravado = 0;
    double Iva = 0;
    double ImpInt = 0;
    double Final = 0;
};

// The working state of the update: the article's tax data, the cost the calculations use and the
// six prices and markups being edited.
class TCalculoPrecios {
public:
    double GravadoIVA = 100;
    double FactorIva = 0;
    double ImpIntFijo = 0;
    double ImpIntPorc = 0;
    double NuevoCosto = 0;
    std::array<double, kFilasPrecios> Precios {};
    std::array<double, kFilasPrecios> Recargos {};

    // Tax data, prices and markups of the article; the VAT percentage comes separately.
    void Cargar(const TRArticulo& articulo, double factorIva);

    // The breakdown of a row from its net price.
    TDesglosePrecio Desglose(int fila) const;
    // The taxed amount of a final price: (F - fixed internal tax) / (1 + (internal % + VAT %) / 100).
    double GravadoDesdeFinal(double final) const;

    // Every price from the cost and its markup.
    void CalcularXCosto();
    // Every markup from its price and the cost (-100 with a cost of 0).
    void CalcularXVenta();
    void PrecioDesdeRecargo(int fila);
    void RecargoDesdePrecio(int fila);
    // A final price typed on a row: its net price becomes the one whose breakdown gives that final
    // (the taxed amount scaled back by the taxed percentage; unchanged when nothing is taxed), and
    // its markup follows.
    void PrecioDesdeFinal(int fila, double final);

    // The heading of the internal-tax column.
    QString TituloImpInt() const;
};

// The heading of the internal-tax column for the article's internal taxes.
QString TituloImpIntPrecios(double impIntFijo, double impIntPorc);

// The currency's name ("PESOS"); empty when unknown.
QString GetNombreDivisaArticulo(QChar divisa);

// Whether prices or markups differ from the stored article (the cost alone is no change).
bool PreciosModificados(const TRArticulo& guardado, const TCalculoPrecios& calculo);

// Writes cost, prices and markups and the server's date as FechaCambioPrecio, as one unit (joining
// the caller's transaction when one is open). False when the write failed or the article is gone.
bool GuardarPreciosArticulo(int idArticulo, double costo, const TCalculoPrecios& calculo);

// The automatic update a purchase save runs: the six prices from the new cost and the stored
// markups, written with the cost and today's date, nothing shown. Joins the save's open
// transaction. 1 when the article existed and was written, else 0 (also for id 0).
int AbrirArticulosActPreciosCosto(int idArticulo, double costo);
