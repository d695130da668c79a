#pragma once
// Own companies (table Entidades) and their branches (Sucursales) as the choice of the active
// company and branch offers them, the rule that decides whether that choice needs the dialog, and
// the steps run once a company and a branch are accepted.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace GanchosEntidades {
// Steps of an accepted choice owned by units built later. Empty: skipped.
extern std::function<void(qint64 idEntidad)> regCreaClaveEntidad;
extern std::function<void(int idSucursal, qint64 idEntidad)> regCreaClaveSucursal;
extern std::function<bool(qint64 idEntidad)> creaClasesEmpresaPorDefecto;
} // namespace GanchosEntidades

struct TREntidadSeleccion {
    qint64 IdEntidad = 0;
    QString RazonSocial;
    QString NroCUIT;
    QByteArray Logo;
};

struct TRSucursalSeleccion {
    int IdSucursal = 0;
    qint64 IdEntidad = 0;
    QString Nombre;
    QString LocProv;
};

// Companies not deleted; for a user who is not a technical user, only the user's companies when
// the user has any. soloEntidad (not 0) limits the list to that company.
QList<TREntidadSeleccion> ListaEntidadesSeleccion(bool filtrarUsuario, qint64 soloEntidad = 0);
// Branches of the company not deleted, limited to the user's branches in the same way.
QList<TRSucursalSeleccion> ListaSucursalesSeleccion(qint64 idEntidad, bool filtrarUsuario);

// What the choice at login has to do.
struct TPlanEntidadSucursal {
    enum class Paso {
        SinEntidades, // no company at all: the first one has to be created
        SinAsignadas, // the user has no company ("Usuario sin Entidades asignadas.")
        Aceptar, // one company and one branch: accepted without the dialog
        Dialogo,
    };
    Paso paso = Paso::SinEntidades;
    // The companies the dialog (or the automatic acceptance) works on.
    QList<TREntidadSeleccion> entidades;
    qint64 idEntidad = 0;
    int idSucursal = 0;
    // The company panel is shown only when more than one company is listed.
    bool mostrarEntidades = false;
};
TPlanEntidadSucursal PlanificaEntidadSucursal();

// Makes the company and the branch active with their registry keys, VAT rates and company classes.
// False when either could not be made active.
bool AceptaEntidadSucursal(qint64 idEntidad, int idSucursal);
