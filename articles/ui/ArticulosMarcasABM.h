#pragma once
// The brands of the active own company: their maintenance screen and the brand picker of the
// article screens, reports and price tools.

#include <QtGlobal>

// ModoABM true: maintenance ("ABM de Marcas de Articulos"); false: the picker ("Seleccione Marca"),
// whose cancel button reads "Sin Marca". The list opens on IdMarca (the first brand when it is not
// listed); on OK IdMarca becomes the current brand's id, otherwise it is left as it was. Returns
// the modal result.
int AbrirArticulosMarcasABM(bool ModoABM, quint16& IdMarca);
