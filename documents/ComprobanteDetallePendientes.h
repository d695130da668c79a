#pragma once
// The lines of one stored document as the lines screen and the line picker show them, with how
// much of each line was delivered and how much is pending for the documents that are delivered or
// invoiced later (orders, quotations, delivery notes, work orders), and the change of a line's
// pending quantity with the states of the document and its lines that follow from it.

#include "qmkRConj.h"

#include <QString>

class QSqlQueryModel;

// The document shows delivered and pending quantities: kinds 10 and 126, orders and quotations,
// delivery notes, and sales invoices when stock leaves only through delivery notes (branch option
// BajaStockSoloConRemito). The picker adds kinds 95 and 114.
bool DetalleConPendientes(int tipoComprobante, bool seleccion);

struct TConsultaRenglones {
    int idComprobante = 0;
    bool pendientes = false; // Observaciones, Entregado and Pendiente from the snapshot, else constants
    bool seleccion = false; // the line picker: the filters below apply
    bool soloPendientes = false; // lines with something pending, and lines without article
    TSOBTiposArticulos tiposArticulo; // lines of these article kinds; empty: every kind
};

// Columns: Id_Venta, Id_Articulo, Id_Comprobante, CodigoEmisor, CodigoArticulo,
// DescripcionArticulo, Cantidad, PreciounitRenglon, PrecioTotalRenglon, Observaciones, Entregado,
// Pendiente, DivisaAbreviacion; in line order. Deleted lines (state 22) are never listed.
QString SqlRenglonesComprobante(const TConsultaRenglones& consulta);
bool AbrirRenglonesComprobante(QSqlQueryModel* modelo, const TConsultaRenglones& consulta);

// Sets the line's pending quantity (two decimals), then every line of the document to 42
// (Finalizado) or 8 (No Facturado) by whether it has anything pending, and the document to 42 when
// no line has anything pending, else to 8. All of it or nothing: false when any step failed.
bool CambiaPendienteRenglon(int idComprobante, int idVenta, double pendiente);
