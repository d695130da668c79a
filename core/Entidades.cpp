/*
 * Reads the companies and branches a user may choose from and turns what it finds into a plan for
 * login. PlanificaEntidadSucursal calls the two list functions and settles on acceptance without a
 * dialog, on the dialog, or on one of two dead ends. AceptaEntidadSucursal then carries out a
 * choice, made by the plan or in the dialog. The parts share the session user in UsuarioActivo and
 * the DtMod connection, without which both lists come back empty.
 */
#include "Entidades.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Registros.h"
#include "Usuarios.h"

namespace GanchosEntidades {
std::function<void(qint64 idEntidad)> regCreaClaveEntidad;
std::function<void(int idSucursal, qint64 idEntidad)> regCreaClaveSucursal;
std::function<bool(qint64 idEntidad)> creaClasesEmpresaPorDefecto;
} // namespace GanchosEntidades

namespace {

const QString kPropietario = QStringLiteral("FrmEntidadesSucursales");

} // namespace

QList<TREntidadSeleccion> ListaEntidadesSeleccion(bool filtrarUsuario, qint64 soloEntidad)
{
    QList<TREntidadSeleccion> lista;
    if (!HayConexionDtMod())
        return lista;
    QString sql = QStringLiteral(
        "SELECT Id_Entidad,\nRazonSocial,\nNroCUIT,\nLogo\nFROM Entidades\nWHERE NOT(Estado = 22)");
    QString ids;
    // The IN clause is added only when GetListaEntidadesUsuario returns true. Otherwise the list
    // stays unrestricted, so its size alone does not show how many companies the user was given.
    if (filtrarUsuario && !EsUsuarioTecnico() && GetListaEntidadesUsuario(UsuarioActivo.IdUsuario, ids))
        sql += QStringLiteral("\nAND(Id_Entidad IN (") + ids + QStringLiteral("))");
    if (soloEntidad != 0)
        sql += QStringLiteral("\nAND(Id_Entidad = ") + QString::number(soloEntidad) + u')';
    // Id_Entidad breaks ties between equal names, so the first element, which the plan picks, is
    // the same on each run.
    sql += QStringLiteral("\nORDER BY RazonSocial, Id_Entidad;");
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQEntidades"));
    if (!q.ejecutar(sql))
        return lista;
    // Values are read by position: the order of the SELECT columns must match the order of the
    // struct's fields.
    while (q.siguiente())
        lista.append({ q.valor(0).toLongLong(), q.valor(1).toString(), q.valor(2).toString(),
            q.valor(3).toByteArray() });
    return lista;
}

QList<TRSucursalSeleccion> ListaSucursalesSeleccion(qint64 idEntidad, bool filtrarUsuario)
{
    QList<TRSucursalSeleccion> lista;
    if (!HayConexionDtMod())
        return lista;
    QString sql
        = QStringLiteral(
              "SELECT Id_Sucursal,\nId_Entidad,\n"
              // Branches the program creates have no code and may lack a town: a NULL must not
              // blank the whole name or address.
              "zttables.StrIf((IFNULL(CodSucursal, '') = ''), IFNULL(Nombre, ''), "
              "CONCAT(CodSucursal, ' - ', IFNULL(Nombre, '')))AS Nombre,\n"
              "CONCAT_WS(', ', NULLIF(Localidad, ''), NULLIF(Direccion, ''))AS LocProv\nFROM Sucursales\n"
              "WHERE NOT(Estado = 22)\n"
              "AND (Id_Entidad = ")
        + QString::number(idEntidad) + u')';
    if (filtrarUsuario && !EsUsuarioTecnico()) {
        // An empty id list means no restriction here, and it also keeps an invalid "IN ()" out of
        // the statement.
        const QString ids = GetSucursalesUsuario(UsuarioActivo.IdUsuario);
        if (!ids.isEmpty())
            sql += QStringLiteral("\nAND(Id_Sucursal IN (") + ids + QStringLiteral("))");
    }
    sql += QStringLiteral("\nORDER BY Id_Sucursal;");
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQSucursales"));
    if (!q.ejecutar(sql))
        return lista;
    while (q.siguiente())
        lista.append(
            { q.valor(0).toInt(), q.valor(1).toLongLong(), q.valor(2).toString(), q.valor(3).toString() });
    return lista;
}

TPlanEntidadSucursal PlanificaEntidadSucursal()
{
    using Paso = TPlanEntidadSucursal::Paso;
    TPlanEntidadSucursal plan;
    plan.entidades = ListaEntidadesSeleccion(true);
    if (plan.entidades.isEmpty()) {
        plan.paso = Paso::SinEntidades;
        return plan;
    }
    const bool tecnico = EsUsuarioTecnico();
    // With a single company in the list, the assignment checks are skipped and the plan goes
    // straight to its branches.
    if (plan.entidades.size() >= 2) {
        if (tecnico) {
            plan.paso = Paso::Dialogo;
            plan.mostrarEntidades = true;
            return plan;
        }
        // Counted separately because the list may be unrestricted: five companies listed with none
        // assigned must end in SinAsignadas, not in a dialog offering all five.
        const int asignadas = CantEntidadesUsuario(UsuarioActivo.IdUsuario);
        if (asignadas == 0) {
            plan.paso = Paso::SinAsignadas;
            return plan;
        }
        if (asignadas >= 2) {
            plan.paso = Paso::Dialogo;
            plan.mostrarEntidades = true;
            return plan;
        }
        // Exactly one company is assigned, so the list is read again for it alone; it may be empty
        // if that company is deleted.
        plan.entidades = ListaEntidadesSeleccion(true, GetUltimaEntidadUsuario(UsuarioActivo.IdUsuario));
        if (plan.entidades.isEmpty()) {
            plan.paso = Paso::SinAsignadas;
            return plan;
        }
    }
    plan.idEntidad = plan.entidades.first().IdEntidad;
    const auto sucursales = ListaSucursalesSeleccion(plan.idEntidad, true);
    // Only a single branch is accepted unasked. None or several lead to the dialog with idSucursal
    // still 0 and the company panel hidden, as the company is already settled.
    if (sucursales.size() == 1) {
        plan.paso = Paso::Aceptar;
        plan.idSucursal = sucursales.first().IdSucursal;
    } else {
        plan.paso = Paso::Dialogo;
    }
    return plan;
}

bool AceptaEntidadSucursal(qint64 idEntidad, int idSucursal)
{
    // Zero ids are refused before SetEntidadActiva runs, so an incomplete choice leaves the active
    // company as it was.
    if (idEntidad == 0 || idSucursal == 0 || !SetEntidadActiva(idEntidad))
        return false;
    if (GanchosEntidades::regCreaClaveEntidad)
        GanchosEntidades::regCreaClaveEntidad(idEntidad);
    InicTasasIVAEntidad(idEntidad);
    if (GanchosEntidades::creaClasesEmpresaPorDefecto)
        GanchosEntidades::creaClasesEmpresaPorDefecto(idEntidad);
    if (!SetSucursalActiva(idSucursal))
        return false;
    // The branch hook runs only once the branch is active; an empty hook is skipped, since calling
    // an empty std::function throws.
    if (GanchosEntidades::regCreaClaveSucursal)
        GanchosEntidades::regCreaClaveSucursal(idSucursal, idEntidad);
    return true;
}
