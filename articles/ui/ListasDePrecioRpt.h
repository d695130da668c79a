#pragma once
// "Lista de Precios": a Standard price list printed with up to four price columns, grouped by
// article set and category and/or by brand, previewed on screen; and the entry that prints the
// labels of a label list.

#include "RegistrosArticulos.h"
#include "qmkReporte.h"

// Lays the list out. False when there is nothing to print: an ungrouped list without articles says
// "Consulta sin Resultado." first.
bool ComponerListaDePrecios(int idListaPrecio, TArticulosOrdenadosX orden, TReporteCompuesto& salida);
// Previews a Standard list and stamps its printing date. An id of 0 does nothing.
void ImprimirListaDePrecios(int idListaPrecio, TArticulosOrdenadosX orden);
