#pragma once
// "Reasigna el Costo de un Producto en los Historicos": the cost recorded in the sale lines of an
// article over a date range.

class QWidget;

// Returns the modal result.
int AbrirToolsCambiaCosto();
// The same window, built and not shown, for the tests.
QWidget* CrearFrmToolsCambiaCosto();
