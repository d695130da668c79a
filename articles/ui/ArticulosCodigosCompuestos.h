#pragma once
// The composite barcode models of the own company, with a sample code built from test values.

// "Modelos de Codigos Compuestos para Articulos", modal.
int AbrirArticulosCodigosCompuestos();
