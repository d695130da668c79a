#pragma once
// "Formatos Listas De Precios": the price lists from which a printed list or a sheet of price
// labels is chosen, created, edited, deleted and printed.

#include "RegistrosArticulos.h"

#include <QtGlobal>

// muestraEdicion shows "&Nuevo", "&Edita" and "&Elimina"; orden is the article order a printed
// list takes; tipoLista 0 shows every list, another value only lists of that type;
// idComprobanteEtiquetas is the document whose lines give a label sheet's articles (0: none).
// idListaPrecio receives the list under the cursor when the window closes. Returns the modal
// result.
int AbrirListaDePreciosFormatos(bool muestraEdicion, TArticulosOrdenadosX orden, quint8 tipoLista,
    int idComprobanteEtiquetas, int& idListaPrecio);
