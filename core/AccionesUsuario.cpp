#include "AccionesUsuario.h"

#include "Acciones.h"
#include "DtMod.h"
#include "Registros.h"
#include "qmkString.h"

namespace GanchosAccionesUsuario {
std::function<bool(const QString& accion)> abrirDlgSupervisarAccion;
} // namespace GanchosAccionesUsuario

namespace {

qint64 cuenta(const QString& sql)
{
    return DtMod ? DtMod->MyQInt(sql) : 0;
}

} // namespace

bool EsAccionSupervisada(const QString& accion)
{
    if (accion.isEmpty() || EsUsuarioTecnico())
        return false;
    return cuenta(QStringLiteral("SELECT COUNT(*)AS Result\n"
                                 "FROM UsuariosAListsSupervisadas\n"
                                 "WHERE (ActionListName = %1)AND NOT(Estado = 22)\n"
                                 "GROUP BY Id_AList;")
                      .arg(SqlStr(accion)))
        > 0;
}

bool UsuarioTieneAccionSupervisada(int idUsuario, const QString& accion)
{
    if (idUsuario == 0 || accion.isEmpty())
        return false;
    return cuenta(QStringLiteral("SELECT COUNT(*)AS Result\n"
                                 "FROM UsuariosAListsSupervisadas\n"
                                 "WHERE (Id_Usuario = %1)AND(ActionListName = %2)AND NOT(Estado = 22);")
                      .arg(idUsuario)
                      .arg(SqlStr(accion)))
        > 0;
}

bool VerificaAccionSupervisadaUsuario(const QString& accion)
{
    if (accion.isEmpty() || EsUsuarioTecnico())
        return true;
    if (!EsAccionSupervisada(accion) || !UsuarioTieneAccionSupervisada(UsuarioActivo.IdUsuario, accion))
        return true;
    return GanchosAccionesUsuario::abrirDlgSupervisarAccion
        && GanchosAccionesUsuario::abrirDlgSupervisarAccion(accion);
}

void RegistrarAccionesSupervisadas()
{
    GanchosAcciones::VerificaAccionSupervisada
        = [](const QString& accion) { return VerificaAccionSupervisadaUsuario(accion); };
}
