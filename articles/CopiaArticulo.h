#pragma once
// The data step of the copy of an article onto another one.

#include <QtGlobal>

// Every field of the origin goes onto the destination, which keeps its own id, code and extended
// code (at most 20 characters each); its dates of creation, last change and last purchase become
// the server's date and its last supplier is cleared. False when either article cannot be read or
// the write fails.
bool CopiaDatosArticulo(qint64 idOrigen, qint64 idDestino);
