#pragma once
// "Actualización de Precios": the list of price-update batches, where they are created, looked
// at, deleted, applied and restored.

class QWidget;

// Shows the list modally; returns its modal result.
int AbrirActualPreciosABM();
// The same window, built and not shown, for the tests.
QWidget* CrearFrmActualPreciosABM();
