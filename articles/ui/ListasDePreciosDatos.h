#pragma once
// "Listas De Precios Datos": the definition of one price list (which articles, which prices and how
// they are shown, the layout of the printed list).

// With nueva a new list of the active own company starts from the defaults; otherwise the list
// idListaPrecio is edited. On OK the list is saved and idListaPrecio receives its id. Returns the
// modal result.
int AbrirListasDePreciosDatos(bool nueva, int& idListaPrecio);
