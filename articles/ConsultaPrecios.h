#pragma once
// The price checker of the shop floor: a code scanned or typed gives the article shown with its
// price by the branch's price type, with VAT when the branch shows prices with VAT, and its fixed
// discount. Inactive articles are never shown.

#include "RegistrosArticulos.h"

#include <QString>

struct TOpcionesConsultaPrecios {
    quint8 PrecioFactCliente = 0;
    bool PreciosConIVA = false;
    bool CodigosCompuestos = false;
    QString FormatoPrecio;
};

// The branch's options (PrecioFactCliente, PreciosConIVAEnFactura, UsaCodigosCompuestosEnArticulos
// and the price format).
TOpcionesConsultaPrecios OpcionesConsultaPrecios();

// Clears the record, then looks the text up: as a composite code when the branch uses them, then
// as Codigo, then as CodigoExtenso. False (the record cleared) when nothing matched or the article
// is inactive (state 21).
bool BuscaArticuloConsultaPrecios(const QString& texto, const TOpcionesConsultaPrecios& op, TRArticulo& a);

// The price of the type: 1 the last cost, 2 to 5 the prices 1 to 4, 7 and 8 the prices 5 and 6,
// any other 0; with VAT on the taxed share when asked.
double PrecioConsultaPrecios(const TRArticulo& a, const TOpcionesConsultaPrecios& op);
// "PRECIO X " + the unit's abbreviation + " : " + the price in the branch's format.
QString LineaPrecioConsulta(const TRArticulo& a, const TOpcionesConsultaPrecios& op);
// "DESCUENTO 10% - PRECIO : " + the price less the discount; empty without a fixed discount.
QString LineaDescuentoConsulta(const TRArticulo& a, const TOpcionesConsultaPrecios& op);
