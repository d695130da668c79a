#pragma once
// Text measures in pixels, for laying out grids and printed columns.

#include <QFont>
#include <QString>

int AnchoTextoEnPixeles(const QFont& fuente, const QString& texto);
// Width of n letters "X".
int AnchoCaracteresEnPixeles(const QFont& fuente, int n);
// Height of "X".
int AltoTextoEnPixeles(const QFont& fuente);
