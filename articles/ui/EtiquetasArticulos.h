#pragma once
// "Impresión de Etiquetas": a list of articles with how many label pages each, printed through a
// label print form.

void AbrirEtiquetasArticulos();
