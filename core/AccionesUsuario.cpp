/*
 * Decides whether a window action needs a supervisor's approval and asks for it. Two counts over
 * UsuariosAListsSupervisadas, both run through DtMod, tell whether the action is supervised at all
 * and whether the session user has a row for it. The full check combines them with their error
 * flags and ends in the dialog hook, once RegistrarAccionesSupervisadas has connected it to the
 * window's own hook.
 */
#include "AccionesUsuario.h"

#include "Acciones.h"
#include "DtMod.h"
#include "Registros.h"
#include "qmkString.h"

namespace GanchosAccionesUsuario {
std::function<bool(const QString& accion)> abrirDlgSupervisarAccion;
} // namespace GanchosAccionesUsuario

namespace {

qint64 cuenta(const QString& sql, bool* ok)
{
    if (!DtMod) {
        if (ok)
            *ok = false;
        return 0;
    }
    return DtMod->MyQInt(sql, ok);
}

bool esSupervisada(const QString& accion, bool* ok)
{
    return cuenta(QStringLiteral("SELECT COUNT(*)AS Result\n"
                                 "FROM UsuariosAListsSupervisadas\n"
                                 "WHERE (ActionListName = %1)AND NOT(Estado = 22)\n"
                                 "GROUP BY Id_AList;")
                      .arg(SqlStr(accion)),
               ok)
        > 0;
}

bool usuarioLaTiene(int idUsuario, const QString& accion, bool* ok)
{
    return cuenta(QStringLiteral("SELECT COUNT(*)AS Result\n"
                                 "FROM UsuariosAListsSupervisadas\n"
                                 "WHERE (Id_Usuario = %1)AND(ActionListName = %2)AND NOT(Estado = 22);")
                      .arg(idUsuario)
                      .arg(SqlStr(accion)),
               ok)
        > 0;
}

} // namespace

bool EsAccionSupervisada(const QString& accion)
{
    // The error flag is dropped here, so without the data module the answer is simply false,
    // whereas VerificaAccionSupervisadaUsuario treats the same case as a reason to ask.
    if (accion.isEmpty() || EsUsuarioTecnico())
        return false;
    return esSupervisada(accion, nullptr);
}

bool UsuarioTieneAccionSupervisada(int idUsuario, const QString& accion)
{
    if (idUsuario == 0 || accion.isEmpty())
        return false;
    return usuarioLaTiene(idUsuario, accion, nullptr);
}

bool VerificaAccionSupervisadaUsuario(const QString& accion)
{
    if (accion.isEmpty() || EsUsuarioTecnico())
        return true;
    // A look-up that fails cannot tell the action is free: it asks for the approval.
    bool okAccion = true;
    // Starts as true because the second look-up is skipped when the action is not supervised or
    // the session has no user; a skipped look-up must not count as a failed one.
    bool okUsuario = true;
    const bool pregunta = esSupervisada(accion, &okAccion) && UsuarioActivo.IdUsuario != 0
        && usuarioLaTiene(UsuarioActivo.IdUsuario, accion, &okUsuario);
    if (okAccion && okUsuario && !pregunta)
        return true;
    return GanchosAccionesUsuario::abrirDlgSupervisarAccion
        && GanchosAccionesUsuario::abrirDlgSupervisarAccion(accion);
}

// The dialog hook is read at each call, so it may be filled after this runs.
void RegistrarAccionesSupervisadas()
{
    GanchosAcciones::VerificaAccionSupervisada
        = [](const QString& accion) { return VerificaAccionSupervisadaUsuario(accion); };
}
