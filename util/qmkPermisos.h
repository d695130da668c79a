#pragma once
// Numbered permissions (table UsuariosPermisos) and profiles of the session user. The user, the
// technical-account test and the connection come from the core (qmkGanchos.h); without them no
// permission and no profile is granted.

#include "qmkRConj.h"

#include <QString>

// Permission holding the article categories the user may work with, as a range text.
constexpr int kPermisoRubrosPermitidos = 25;

bool TienePermiso(int permiso, bool mostrar);
// As TienePermiso without the technical-account bypass; valor gets the row's Valor with "." made
// "," when found, and is emptied otherwise.
bool PermisoConValor(int permiso, bool mostrar, QString& valor);
// perfiles must not be empty.
bool TienePerfil(const Conjunto256& perfiles, bool mostrar);
// The range text of permission 25, "0-2047" when it is not held or empty.
QString GetRubrosPermitidos();
// Every allowed category, ascending, joined by "," (for SQL IN lists).
QString GetListaRubrosPermitidos();
