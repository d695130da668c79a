#pragma once
// Sales directives: rules of the firm that limit what a sale may carry (an amount or a quantity
// sold in a period, no discounts) or impose a price type or a discount from a quantity on. Each
// directive may be limited to listed companies, sellers, articles and points of sale, to a period
// and to the active own company. The line and discount procedures of the editor ask the check.

#include <QtGlobal>

// The kinds of directive the check evaluates (Id_DirectVenParam).
enum TTipoDirectivaVenta : quint8 {
    TDVImporte = 1, // until an amount sold in the period
    TDVCantidad = 2, // until a quantity sold in the period
    TDVDenegarDescuentos = 6,
    TDVTipoPrecio = 7, // above a quantity the article goes to another price type
    TDVDescuentoCantidad = 8, // above a quantity the article takes a discount
};

// Whether the sale passes every active directive of the kind. False when one blocked it (kinds 1,
// 2, 6; with muestraMensajes the user is told why) or imposes a value, left in valor (kinds 7 and
// 8). idDirectiva receives the last directive that matched. cantidad is the quantity or amount of
// the current sale.
bool ChkDirectivasDeVentas(quint8 tipo, qint64 idEmpresa, qint64 idVendedor, int& idDirectiva,
    bool muestraMensajes, double& valor, double cantidad, int idPtoVta, qint64 idArticulo);

// The highest directive id, 0 when there is none.
int GetUltIdDirectiva();

// The quantity discount of the open editor's sale for the article: true with the discount when a
// directive grants one (the directive is then recorded on the draft's lines of the article).
bool ChkDescuentoDirectivaCantidad(qint64 idArticulo, double& descuento);

// The quantity of the article already on the open editor's draft (lines not deleted).
double CantidadArticuloEnComprobante(qint64 idArticulo);
