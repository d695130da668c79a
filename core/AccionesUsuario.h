#pragma once
// Supervised actions: the actions a user may run only after a supervisor approves them on the spot
// (rows of UsuariosAListsSupervisadas, by action name). The grants of action lists and special
// actions per user and profile are written by the users data layer (SetPerfilUsuario, Usuarios.h).

#include <QString>
#include <functional>

namespace GanchosAccionesUsuario {
// The supervisor approval dialog (core/ui/DlgSupervisarAccion); true when approved. Empty: the
// dialog is not available and a supervised action is refused.
extern std::function<bool(const QString& accion)> abrirDlgSupervisarAccion;
} // namespace GanchosAccionesUsuario

// Some user has a row of the action that is not deleted. False for no action and for the
// administrative database users.
bool EsAccionSupervisada(const QString& accion);
// The user has such a row. False for user 0 or no action.
bool UsuarioTieneAccionSupervisada(int idUsuario, const QString& accion);

// The check a window action runs before its work (VerificaAccionSupervisada of Acciones.h runs it
// through its hook): true when no action is given, for the administrative database users and when
// the session user's action is not supervised; otherwise the supervisor dialog's answer. A row asks
// for approval whether its Activo flag is set or not.
bool VerificaAccionSupervisadaUsuario(const QString& accion);

// Fills the main window's supervision hook with the check above.
void RegistrarAccionesSupervisadas();
