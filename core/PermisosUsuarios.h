#pragma once
// What the users screens read and write: the users list, one user's editable row, the user's
// rights on places and photo, the profiles, and the four kinds of grant (numbered permissions,
// action lists, special actions, supervised actions) with their catalogues.
//
// Grants follow one rule whichever road they take (one row, all rows, a copy from another user):
// only what is in force in its catalogue is granted, and a special action only when the granting
// session user holds it himself (the administrative database users grant any). A copy keeps the
// other user's values and Activo flags.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QSqlQueryModel;

// ---- Users list and profiles --------------------------------------------------------------------

// Users not deleted with their profile's description (column Perfil). False leaves it empty.
bool AbrirListaUsuarios(QSqlQueryModel* modelo);
// Profiles in force by Descripcion (Id_Perfil, Descripcion).
bool AbrirPerfiles(QSqlQueryModel* modelo);

// ---- One user's row as the properties screen edits it -------------------------------------------

struct TRUsuarioPropiedades {
    int IdUsuario = 0;
    QString Usuario;
    QString Nombre;
    // Stored forms (hashes), never the secrets.
    QString PassW;
    QString CodigoSupervisor;
    // The code's look-up tag (EtiquetaBusquedaCodigo), changed together with the code.
    QString CodigoSupervisorBusqueda;
    int IdPerfil = 0;
    qint64 IdEmpVendedor = 0;
    bool FiltraSisXVendedor = false;
    bool FiltraSisXEntActiva = false;
    bool FiltraSisXSucActiva = false;
    QString FotoPerfilFileNameServer;

    friend bool operator==(const TRUsuarioPropiedades&, const TRUsuarioPropiedades&) = default;
};

// The row of a user not deleted; false when there is none.
bool LeerUsuarioPropiedades(int idUsuario, TRUsuarioPropiedades& r);
// Writes only the columns in which editado differs from original (the values read when the screen
// opened or last saved), so a change made meanwhile to other columns is kept. The name is cut to
// its 60 characters; a stored secret that does not fit is refused. True when nothing differs.
bool GrabarUsuarioPropiedades(const TRUsuarioPropiedades& original, const TRUsuarioPropiedades& editado);

// "Codigo - Nombre" of a company; empty for 0 or a missing one.
QString GetCodigoNombreEmpresa(qint64 idEmpresa);

// The user's rights on places, in force: Id_Entidad and RazonSocial; Id_Sucursal and Sucursales
// ("CodSucursal - Nombre") of one own company; Id_PtoVta and PuntoDeVenta ("NroPtoVta -
// Descripcion") of one own company.
bool AbrirEntidadesUsuario(QSqlQueryModel* modelo, int idUsuario);
bool AbrirSucursalesUsuario(QSqlQueryModel* modelo, int idUsuario, qint64 idEntidad);
bool AbrirPtosVtaDenegadosUsuario(QSqlQueryModel* modelo, int idUsuario, qint64 idEntidad);

// The profile photo: see UsuariosFotos.h.

// ---- Grants -------------------------------------------------------------------------------------

enum class TTipoGrant { Permisos, ALists, AListsEspeciales, AListsSupervisadas };

// Catalogue rows the session user may grant (Id, Nombre), those whose name contains the text
// when it is not empty. Special actions: all for an administrative user, else those he holds.
// Supervised actions: both action catalogues, each row once.
bool AbrirCatalogoGrant(QSqlQueryModel* modelo, TTipoGrant tipo, const QString& busqueda);
// The user's rows in force (Clave, Id, Nombre, and Valor or Activo), filtered the same way.
bool AbrirGrantsUsuario(QSqlQueryModel* modelo, TTipoGrant tipo, int idUsuario, const QString& busqueda);

// Whether the user holds the catalogue row in force.
bool UsuarioTieneGrant(TTipoGrant tipo, int idUsuario, int id, const QString& nombre = QString());
// Adds the catalogue rows the user does not hold yet and the session user may grant; answers how
// many were added (-1 when a statement failed). Permission 25 added alone gets "0-2047".
int AgregarGrants(TTipoGrant tipo, int idUsuario, const QList<int>& ids, const QStringList& nombres = {});
// Every row the catalogue search lists that the user does not hold.
int AgregarTodosGrants(TTipoGrant tipo, int idUsuario, const QString& busqueda);
// Withdraws rows of the user by key (state 22).
bool QuitarGrants(TTipoGrant tipo, int idUsuario, const QList<int>& claves);
bool QuitarTodosGrants(TTipoGrant tipo, int idUsuario);
bool CambiarActivoGrant(TTipoGrant tipo, int idUsuario, int clave);
bool SetValorPermiso(int idUsuario, int clave, const QString& valor);
// Replaces the user's rows of that kind by the other user's rows in force, in one transaction.
// Not for supervised actions.
bool CopiarGrants(TTipoGrant tipo, int idUsuarioDestino, int idUsuarioOrigen);
