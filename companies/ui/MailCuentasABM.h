#pragma once
// The firm's sending mail accounts: kept in edit mode, chosen in picker mode.

#include "qmkRConj.h"

// Edit mode shows every account of the active own company and branch with the edit panels; picker
// mode lists those of kind 0 or of a kind in tipos (all for an empty set) and, on OK, puts the
// chosen account's id into idCuentaMail. With nothing to offer the picker says so and shows no
// window (result 0). Returns the modal result.
int AbrirMailCuentasABM(bool modoEdicion, const Conjunto256& tipos, int& idCuentaMail);

#include <functional>

namespace GanchosMailCuentas {
// The point-of-sale picker of the own company; the chosen id in idPtoVta (documents).
extern std::function<int(qint64 idEntidad, qint64& idPtoVta)> elegirPuntoDeVenta;
// Picks one of the listed points of sale ("3,7"); the chosen id in idPtoVta (documents).
extern std::function<int(const QString& lista, qint64& idPtoVta)> seleccionarPuntoDeVenta;
} // namespace GanchosMailCuentas
