#pragma once
// The application users (table Usuarios): reading them, the login check that fills UsuarioActivo,
// the first administrator, creating users and their profile grants, their rights on own companies,
// branches and points of sale, the user log UsuariosLog and the supervisor-code look-up.
//
// Passwords and supervisor codes never reach the table as typed: they are kept as salted
// PBKDF2-HMAC-SHA256 hashes in the text form "$P2$<log2 of the iterations>$<salt>$<hash>" (base64,
// 56 characters, so it fits the 60-character columns). A stored value not in that form is a plain
// secret of an earlier installation: it is accepted once and rewritten as a hash.
//
// Every statement runs on DtMod's connection; without DtMod the readers answer 0, empty or false.

#include "Registros.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace GanchosUsuarios {
// The login dialog in its user-check mode: asks a user name and a password; false when cancelled
// or timed out. Empty: cancelled.
extern std::function<bool(QString& usuario, QString& clave)> pedirUsuarioClave;
// Asks the password of the first administrator when the installation gives none; false when
// cancelled. Empty: cancelled (no administrator is created).
extern std::function<bool(QString& clave)> pedirClaveAdmin;
} // namespace GanchosUsuarios

// Texts the program writes to the user log.
inline const QString AccionLogInicioSesion = QStringLiteral("Inicio de sesion");
inline const QString AccionLogFinSesion = QStringLiteral("Fin de sesion");
inline const QString AccionLogAltaComprobante = QStringLiteral("Alta Comprobante");
inline const QString AccionLogCambioEstadoComprobante = QStringLiteral("Cambió Estado Comprobante");
inline const QString AccionLogCambioSaldoComprobante = QStringLiteral("Cambió Saldo Comprobante");
inline const QString AccionLogEliminoComprobante = QStringLiteral("Eliminó Comprobante");
inline const QString AccionLogAltaArticulo = QStringLiteral("Alta Articulo");
inline const QString AccionLogEliminoArticulo = QStringLiteral("Eliminó Articulo");
inline const QString AccionLogCambioStock = QStringLiteral("Cambió Manualmente Stock");
inline const QString AccionLogAltaEmpresa = QStringLiteral("Alta Empresa");
inline const QString AccionLogEliminoEmpresa = QStringLiteral("Eliminó Empresa");
inline const QString AccionLogAltaCheque = QStringLiteral("Alta Cheque");
inline const QString AccionLogEliminoCheque = QStringLiteral("Eliminó Cheque");

// The INI key (program section) of the first administrator's password.
inline const QString ClaveIniPassWAdmin = QStringLiteral("PassWAdmin");

// ---- Hashes of passwords and supervisor codes ---------------------------------------------------

// PBKDF2 with HMAC-SHA256 (RFC 8018), through OpenSSL.
QByteArray Pbkdf2Sha256(const QByteArray& secreto, const QByteArray& sal, int iteraciones, int largo);
// The supervisor code's look-up tag stored beside its hash: HMAC-SHA256 of the code keyed by the
// installation's key (base64). Without the key nobody can test codes against it, so it adds
// nothing to what the database alone gives away. Empty for an empty code or key.
QString EtiquetaBusquedaCodigo(const QString& codigo, const QString& claveInstalacion);
// The stored form of a secret with a new random salt; empty for an empty secret.
QString FormaHashSecreto(const QString& secreto);
// Whether a stored value is in the hash form (a well-formed one).
bool EsFormaHashSecreto(const QString& almacenado);
// Whether the typed secret matches the stored value: by hash, or, for a plain value of an earlier
// installation, by equality (esPlano then says so, so that the caller rewrites it). An empty stored
// value matches only an empty secret.
bool SecretoCoincide(const QString& secreto, const QString& almacenado, bool* esPlano = nullptr);

// ---- Reading users ------------------------------------------------------------------------------

bool LeerUsuario(int idUsuario, TRUsuario& r);
void RecargaUsuarioSesion();
// The first not-deleted user of that name (any letter case) whose password matches the given one.
bool LeerUsuarioXNombre(const QString& usuario, const QString& clave, TRUsuario& r);
bool ExisteUsuario(const QString& usuario);
int GetCantUsuarios();
int GetUltimoIdUsuario();
QString GetNombreUsuario(int idUsuario);
QString GetNombrePerfil(int idPerfil);
bool EsPerfilVendedor();

// ---- Login and confirmation ---------------------------------------------------------------------

// r.PassW is the password as typed. On success UsuarioActivo is the user's row.
bool VerificaUsuario(TRUsuario r, bool mostrarMensaje);
void CreaUsuarioAdmin();
bool ConfirmaUsuarioConPerfil(int idPerfil);
int GetIdUsuarioSupervisor(const QString& codigo);

// ---- Writing users and rights -------------------------------------------------------------------

// r.PassW is the password as typed; it is stored in its hash form. r.IdUsuario gets the new id.
bool InsertaUsuario(TRUsuario& r);
// Stores a new password or supervisor code of a user in its hash form (empty clears it).
bool GuardaClaveUsuario(int idUsuario, const QString& clave);
bool GuardaCodigoSupervisor(int idUsuario, const QString& codigo);
// Replaces the user's permissions and action lists by those the profile grants.
bool SetPerfilUsuario(int idPerfil, int idUsuario);

bool CambiaEstadoUsuario(int idUsuario, bool borrar, quint8 estado);
bool CambiaEstadoUsuarioPermisos(int idUsuario, bool borrar, quint8 estado);
bool CambiaEstadoUsuarioALists(int idUsuario, bool borrar, quint8 estado);
bool CambiaEstadoUsuarioEntidad(int idUsuario, bool borrar, quint8 estado, qint64 idEntidad);
bool CambiaEstadoUsuarioSucursal(int idUsuario, bool borrar, quint8 estado, int idSucursal);
bool CambiaEstadoUsuarioPtoVtaDenegado(int idUsuario, bool borrar, quint8 estado, int idPtoVta);

bool InsertaUsuarioEntidad(int idUsuario, qint64 idEntidad);
bool InsertaUsuarioSucursal(int idUsuario, int idSucursal);
bool InsertaUsuarioPtoVtaDenegado(int idUsuario, int idPtoVta);

// ---- Rights on places, read ---------------------------------------------------------------------

bool GetListaEntidadesUsuario(int idUsuario, QString& lista);
bool GetListaSucursalesUsuario(int idUsuario, QString& lista);
QString GetSucursalesUsuario(int idUsuario);
int CantEntidadesUsuario(int idUsuario);
qint64 GetUltimaEntidadUsuario(int idUsuario);
// "(3,5,7)" for the session user; false and empty when none.
bool GetPtosVtaDenegados(QString& lista);

// ---- User log -----------------------------------------------------------------------------------

// Nothing with the INI switch NoUsersLog on or an empty action; the action is cut to 80 characters.
void RegistraLogUsuario(const QString& accion, const QString& tabla, qint64 idKey, quint8 estado);

// Fills the start-up slots of this unit (administrator, user check, user log) and the data
// module's before-disconnect slot.
void RegistrarUsuarios();
