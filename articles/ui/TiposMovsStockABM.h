#pragma once
// Stock movement types: their maintenance screen ("ABM de TiposMovsStock") and the picker of the
// stock entry and exit documents.

#include <QtGlobal>

// modo 0: the picker of the types of one direction (incStock true: those that increase stock);
// any other value: maintenance of every type. When the list is empty the default types are created
// for the active own company first. On OK idTipo receives the current type's id, otherwise 0.
// Returns the modal result.
int AbrirTiposMovsStockABM(quint8 modo, bool incStock, int& idTipo);
