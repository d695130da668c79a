#pragma once
// "Comprobantes con CAI a vencer": shown when the main window becomes active and a point of sale
// under CAI control has a CAI close to its due date or at its last allowed number.

#include <QtGlobal>

// The window's modal result; 0 when there was nothing to show.
int ChequearVencimientoCAI(quint8 dias);
