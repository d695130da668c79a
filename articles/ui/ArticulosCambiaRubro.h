#pragma once
// "Reasigna Rubros en Productos e Historicos": the category of one article, or of every article
// of a category, in the articles and in their document lines.

class QWidget;

// Returns the modal result.
int AbrirArticulosCambiaRubro();
// The same window, built and not shown, for the tests.
QWidget* CrearFrmArticulosCambiaRubro();
