#pragma once
// The program's start and stop: the order in which it prepares itself, connects, logs a user in,
// fixes the active own company and branch, prepares the per-company sets, runs the main window and
// then frees everything. The steps belong to units built later (the login dialog, the version
// check, the main window, the documents' kind sets …): each one fills its slot below from its
// Registrar… routine, called by main. An empty slot is a step that is not available yet: it is
// skipped with the answer that lets the start go on, except the data module and the connection,
// without which the program cannot start.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace GanchosInicio {

// Application title and help file (widget side).
extern std::function<void(const QString& titulo, const QString& archivoAyuda)> FijarTituloAplicacion;

// The central data module. CreaDtMod false (or empty): the start is abandoned with the connector
// error.
extern std::function<bool()> CreaDtMod;
extern std::function<void()> LiberaDtMod;

// Developer mode: the login dialog in its server-only mode, then the databases-and-tables tool.
extern std::function<bool()> MuestraConexionMySql;
extern std::function<void()> AbrirBasesYTablas;

// Writing out auxiliary files; its answer is not looked at.
extern std::function<bool()> InstalarDependencias;

// The login dialog for the session user: true when connected. Empty: not connected.
extern std::function<bool()> MuestraConexion;
// 1 equal (or just written), 2 large difference (stop), 5 small difference. Empty: 1.
extern std::function<int()> VerificaVersionDB;
// Offers the update after a small difference; true when the updater was started (the program
// stops). Empty: false.
extern std::function<bool()> ActualizaSistema;
extern std::function<void()> CreaUsuarioAdmin;
// The application user's check; false counts as a failed attempt. Empty: true.
extern std::function<bool()> VerificaUsuario;
// The choice of the active own company and branch; false is a cancel. Empty: true.
extern std::function<bool()> AbrirEntidadesSucursales;

// The user log (action, table, key, state).
extern std::function<void(const QString& accion, const QString& tabla, qint64 clave, int estado)>
    RegistraLogUsuario;
// Maintenance mode of the database. Empty: false.
extern std::function<bool()> EnModoMantenimiento;

// The price-check display of a display-only user.
extern std::function<void()> MostrarArticulosDisplay;
extern std::function<void()> MostrarPresentacion;

// The active own company and its VAT condition (central data module).
extern std::function<qint64()> GetIdEntidadActiva;
extern std::function<quint8(qint64 idEntidad)> GetCodCondIVAEntidad;
// Fills the document-kind sets from the active own company's VAT condition (documents data layer).
// Run after login and after every change of own company or branch.
extern std::function<void(quint8 codCondIVA)> InicTiposComprobantes;
extern std::function<void()> AbrirQPtosVtasSis;
extern std::function<void(qint64 idEntidad)> CreaConjuntoTodosLosArticulos;

// Creates, sets up and shows the main window; true when it is shown. Empty: there is no main window
// and the program ends after logging that.
extern std::function<bool()> MostrarPrincipal;
// Runs the message loop until the main window closes. Empty: QCoreApplication::exec.
extern std::function<int()> EjecutarBucleMensajes;
extern std::function<void()> LiberarPrincipal;

// Empties every slot (tests).
void Limpiar();

} // namespace GanchosInicio

inline const QString TituloAplicacion = QStringLiteral("Norvaxa Suite");

// The program's file name without folder, its extension replaced by ".hlp".
QString ArchivoAyudaAplicacion(const QString& rutaPrograma);

// True when the first argument after the program's name is "/CREARDB" in any letter case.
bool EsModoCrearDB(const QStringList& argumentos);

// The start with the program's own arguments; returns when the work is over or the start was
// abandoned.
void IniciarSistema();
void IniciarSistema(const QStringList& argumentos);

// Developer start mode: server and port, the server-only login and the databases-and-tables tool;
// then the data module is freed. The caller stops afterwards whatever happened.
void ModoCrearDB();
