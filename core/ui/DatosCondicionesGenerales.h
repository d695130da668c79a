#pragma once
// "Condiciones Generales": the active branch's general options and the own company's skin.
// Changes are saved only on OK, and only the options changed here; the default warehouses are
// written as soon as they are chosen.

// Returns the modal result (on OK the main window applies the skin again).
int AbrirDatosCondicionesGenerales();
