#pragma once
// The choice of the active own company and branch (at login, after a log-out, from the menu) and
// the same dialog as a plain picker.

#include <QtGlobal>
#include <functional>

namespace GanchosEntidadesSucursales {
// The own-companies screen positioned on a company (0: the first); answers its modal result and,
// on OK, the company shown. Used to create the first company. Empty: not available (cancelled).
extern std::function<int(qint64& idEntidad)> abrirEntidadesABM;
} // namespace GanchosEntidadesSucursales

// True when a company and a branch became active; false when cancelled or the user has none.
bool AbrirEntidadesSucursales();
// Picker over every company not deleted: both values preselect and, on OK, return the choice.
// Changes nothing active. Returns the modal result.
int ElegirEntidadSucursal(qint64& idEntidad, qint16& idSucursal);

// Fills the start-up slot of the choice.
void RegistrarEntidadesSucursales();
