#pragma once
// The stock count "Generar Inventarios" and the printed count sheet of an inventory document.

#include "qmkReporte.h"

int AbrirInventariosABM();
// Previews the count sheet of the inventory document; nothing for 0.
void ImprimirInventario(int idComprobante);
// The count sheet as laid out (the same for the first print and a reprint).
TReporteCompuesto ComponerInventario(int idComprobante);
