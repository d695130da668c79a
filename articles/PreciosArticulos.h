#pragma once
// Prices, costs and purchase history of an article: a price read by price type, sale prices
// recomputed from a cost and the article's markups, the last-purchase data kept up to date when a
// purchase is saved, the last discount and net price of an article bought from a supplier, special
// prices and the last price-update batch.
//
// Statements run on the program's connection through ConsultaSQL with the owner
// "PreciosArticulos"; a server error is reported there and the routine answers its empty value.
// The article table is the one of the article storage's table setting (GetTablaArticulos).

#include "RegistrosArticulos.h"
#include "qmkRConj.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace GanchosPreciosArticulos {
// The purchase-invoice kinds of the session (the documents layer's SCFacturasCompra), filled by
// the documents layer when it registers. Empty: no kind is a purchase invoice, so the last-purchase
// look-ups find nothing.
extern std::function<SetOfTipoComprobante()> facturasCompra;
} // namespace GanchosPreciosArticulos

// The article column a price type's EqEnTablaArticulos names, written as the article table spells
// it; empty when the name is not one of the article's price columns (CostoUltimaCompra,
// PrecioVenta1 to PrecioVenta6, CostoPromedio). Letter case is not significant, as for the server.
QString ColumnaPrecioArticulo(const QString& eqEnTablaArticulos);

// The article's price of an active price type (the central data module's list of active types).
// An inactive or unknown type answers 0 without a query; a type whose column is not an article
// price column is refused with an error box and answers 0. 0 as well when the article is missing.
double GetPrecioArticuloXTipo(int idArticulo, quint8 tipoPrecio);
// The same price taken from the article's record as read from the article table, without a query.
double PrecioArticuloXTipo(const TRArticulo& articulo, quint8 tipoPrecio);

// Sets the sale prices of the record from the cost: price type 2, 3, 4, 5, 7 or 8 recomputes its
// own price (PrecioVenta1 to PrecioVenta6) with its own markup (Recargos1 to Recargos6); any other
// type recomputes all six. Each price is cost × (markup / 100 + 1), not cut to any decimals.
// CostoUltimaCompra is left as it is.
void PreciosDesdeCosto(TRArticulo& articulo, quint8 tipoPrecio, double costo);

// Reads the article, recomputes its prices from the cost (PreciosDesdeCosto) and saves it whole.
// Nothing happens for id 0 or when the article cannot be read.
void ActualizaPreciosDesdeCosto(int idArticulo, quint8 tipoPrecio, double costo);

// Writes the cost as the article's CostoUltimaCompra; with a supplier other than 0 also the
// supplier's id, code and name as last supplier (id 0 and no code or name when the supplier does
// not exist). Nothing for article 0. False when the statement failed.
bool SetCostoUltimaCompraArticulo(int idArticulo, int idProveedor, double costo);

// Records the date and the supplier as the article's last purchase, only when the date is later
// than the stored one or none is stored. Nothing for article 0.
bool SetUltimaCompraArticulo(int idArticulo, int idProveedor, const QDate& fecha);

// Moves FechaUltimaOperacion forward to the date (or sets it when the article has none).
bool SetFechaUltimaOperacionArticulo(int idArticulo, const QDate& fecha);

// The cascaded-discount text, the discount and the net taxed amount of the newest purchase-invoice
// line of the article from the company, neither annulled nor deleted and of the active own
// company when the session user is bound to it. Empty text or 0 when there is none.
void GetUltPorcDescuentoStrArticuloEmpresa(int idArticulo, int idEmpresa, QString& texto);
double GetUltDescuentoArticuloEmpresa(int idArticulo, int idEmpresa);
double GetUltNetoGravadoArticuloEmpresa(int idArticulo, int idEmpresa);

// The article's price in a special price list (rows not deleted). False and the price untouched
// when either id is 0; otherwise the price found (0 when none) and true when it is above 0.
bool GetPrecioEspecialArticulo(int idListaPrecioEsp, int idArticulo, double& precio);

// The id of the newest price-update batch; 0 when there is none.
int GetUltIdActualPrecio();
