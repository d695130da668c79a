#pragma once
// "Impresión de Etiquetas": address labels of the companies of a class and category.

#include "DtModEtiquetasEmpresas.h"

// Modal; freed on closing.
void AbrirEtiquetasEmpresas();
