#pragma once
// The main window's ways of turning pending orders into documents through the document editor:
// express invoicing of orders and quotations (each invoiced at once without showing the editor,
// until the browser is closed), orders to invoices (the editor shown for each, until one is left
// without an invoice) and an order to its delivery note (once).

#include "Facturador.h"

// "Facturación Express de Pedidos". False: nothing of it is left open.
bool FacturarPedidosExpress();
// "Pedidos a Factura" (an invoice of articles, again and again) and "Pedidos a Remito" (a delivery
// note, once).
bool PedidosAComprobante(TFacturador tipo, bool repetir);
