#pragma once
// "Observaciones Descripción Adicional": the three additional description lines of one article.

// "&Aceptar" stores the lines, each cut to its 40 characters; "&Cancelar" discards them. Returns
// the modal result; cancel without showing anything for an article not found.
int AbrirArticulosABMDescripcionAdicional(int IdArticulo);
