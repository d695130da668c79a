#pragma once
// "Puntos de ventas disponibles": one point of sale of an own company, or of a given list.

#include "qmkRConj.h"

#include <QString>

// The company's points of sale the session user may use, of the classes given (every class for an
// empty set). Returns the modal result; IdPtoVta is 0 unless the user confirms a row. With nothing to
// show it says so and shows no window (result 0).
int AbrirPuntosDeVentasMuestra(const Conjunto256& Clases, quint16& IdPtoVta, qint64 IdEntidad);
// The same over the listed points of sale ("3,7"), whatever their company; 0 at once for an empty
// list or one that is not a list of ids.
int SeleccionaPuntosDeVentas(const QString& Lista, quint16& IdPtoVta);
