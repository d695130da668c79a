#pragma once
// "Actualizar Precios": how a purchase moves the prices of its articles.

// The three outputs are false unless the user accepts; then they hold "Actualizar Precios de
// Compra", "Actualizar ponderando precios de Compra" and "Actualizar precios de ventas por su
// recargo" in that order. Returns the modal result (mrOk or mrCancel).
int AbrirFactDlgPreciosCompras(bool& upCompra, bool& upCompraPonderando, bool& upPreciosVenta);
