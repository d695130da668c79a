#pragma once
// The category list ("Rubros Artículos"): a picker of categories, and the maintenance list of the
// categories in use.

#include <QString>

// The picker of active categories. MultiSel allows several rows, ConCantidad shows each category's
// article count. On OK Rubros is the comma list of the selected codes in the grid's order;
// otherwise empty.
int AbrirArticulosRubrosMuestra(bool MultiSel, bool ConCantidad, QString& Rubros);
// The categories with articles of the active own company, to name them and switch them on or off.
void ListarRubrosConArticulos();
