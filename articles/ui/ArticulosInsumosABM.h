#pragma once
// "Composición de Insumos": the inputs of one composite article, edited on a working copy and saved
// on closing, with the exploded tree and the composition's cost per price type. An input with
// inputs of its own opens another of these screens (up to 32 at once).

#include <QString>

// 0 without showing anything for article 0 or when 32 screens are already open (after saying
// so). An empty title gives "Composición de " + code + " - " + description. Returns the modal
// result.
int AbrirArticulosInsumosABM(const QString& Titulo, int IdArticulo);
