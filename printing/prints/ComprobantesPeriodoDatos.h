#pragma once
// The documents a mass printing run prints.

#include <QList>
#include <QString>

// The ids of the comma list (already checked to be integers) that exist as document headers, of
// that point of sale unless it is 0, in the server's order.
QList<int> IdsComprobantesAImprimir(const QString& listaIds, int idPtoVta);
