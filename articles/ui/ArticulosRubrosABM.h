#pragma once
// The edit dialog of one category ("ABM Rubros De Artículos"): its name and whether it is active.

#include <QString>

// 0 at once, without showing anything, for an empty code.
int AbrirArticulosRubrosABM(const QString& CodRubro);
