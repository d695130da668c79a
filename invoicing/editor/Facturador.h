#pragma once
// The kinds of document the editor composes and its editing modes, with the constant kind sets
// every procedure of the editor tests.

#include "qmkRConj.h"

#include <QtGlobal>

enum TFacturador : quint8 {
    TFFactArticulos = 0,
    TFFactConcepto = 1,
    TFNCreArticulos = 2,
    TFNCreConcepto = 3,
    TFNDebArticulos = 4,
    TFNDebConcepto = 5,
    TFRemitoArticulos = 6,
    TFPresupuestoArticulos = 7,
    TFPresupuestoConcepto = 8,
    TFNPedidoArticulos = 9,
    TFNPedidoArticulosExpress = 10,
    TFNPedidoConcepto = 11,
    TFFCompraArticulos = 12,
    TFFCompraConcepto = 13,
    TFNCreCompraArticulos = 14,
    TFNCreCompraConcepto = 15,
    TFNDebCompraArticulos = 16,
    TFNDebCompraConcepto = 17,
    TFNOrdenCompraArticulos = 18,
    TFNOrdenCompraConcepto = 19,
    TFNDebChequesRech = 20,
    TFNDebCompraChequesRech = 21,
    TFDespachoAPlaza = 22,
    TFIngresoStock = 23,
    TFEgresoStock = 24,
    TFOrdenTrabajo = 25,
    TFGastoBancario = 26,
    TFPresupuestoCompraArticulos = 27,
    TFRemitoCompraArticulos = 28,
};

enum TModoEdicionFacturador : quint8 {
    TMEFNormal = 0,
    TMEFChkItems = 1,
    TMEFChkQuantity = 2,
};

using SetOfFacturador = Conjunto256;

// Kinds edited by articles.
inline const SetOfFacturador SFArticulos { 0, 2, 4, 6, 7, 9, 12, 14, 16, 18, { 20, 28 } };
// Kinds edited by free concept lines.
inline const SetOfFacturador SFConceptos { 1, 3, 5, 8, 11, 13, 15, 17, 19 };
// Kinds that may become electronic documents.
inline const SetOfFacturador SFVentasFE { { 0, 5 }, 20 };
// Kinds that may go to a fiscal printer.
inline const SetOfFacturador SFFiscales { 0, 2, 4, 6, 20 };
// Kinds printed on a print form.
inline const SetOfFacturador SFImprimibles { { 0, 9 }, 11, 18, 19, 20, 25 };
// Purchase kinds (purchase orders are not: they take the sales-side header).
inline const SetOfFacturador SFCompras { { 12, 17 }, 21, 22, 26, 27, 28 };
// Internal stock movements.
inline const SetOfFacturador SFMovIntStk { 23, 24 };
// Kinds that carry the point of sale's printed authorisation code.
inline const SetOfFacturador SFRemitos { 6 };
// Kinds that use the workstation's current point of sale.
inline const SetOfFacturador SFPtoVtaDefault { 7, 8, 9, 11, 18, 19, 25, 26, 27 };
// Credit-note kinds.
inline const SetOfFacturador SFNotasCredito { 2, 3, 14, 15 };
