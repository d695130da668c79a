#pragma once
// "Tipo de Precios": the price type a document or list works with.

#include <QtGlobal>

// The active price types ("Costo" only for users allowed to see costs), starting on the type in use
// of the central data module. Returns the modal result; on OK Tipo is the chosen type, which also
// becomes the type in use.
int AbrirTiposDePrecios(quint8& Tipo);
