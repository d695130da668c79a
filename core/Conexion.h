#pragma once
// What the login dialog works out before it connects: the server, port, database, database account
// and account password of an attempt. Widget-free so that the rules can be checked without a screen.
//
// An application user connects through the firm database's shared connection account, whose
// password is derived from the account name with the installation key (ClaveCifrado of the INI
// file); it is never typed, shown, logged or stored. The technical users "supervisor" and "tecnico"
// are accounts of the server and connect with their own name and the typed password.

#include "DtMod.h"

#include <QString>

enum TModoConexion { MCConectar, MCCambiarUsr, MCCambiarConexion, MCConectarMySql, MCChkUsr };

// The typed name in lower case is "supervisor" or "tecnico".
bool EsUsuarioTecnicoLogin(const QString& usuario);

// The installation's prefix followed by the database box, in lower case.
QString NombreBaseCompleto(const QString& baseSinPrefijo);

// The values of one attempt. servidorPerfil and puertoPerfil are the profile's values in clear
// (empty: the workstation's defaults); a server beginning with "/" is a Unix socket. False, with
// the reason in error, when the port is not a whole number, a socket path holds a ";" or no
// installation key is set.
bool ArmaParametrosConexion(TModoConexion modo, const QString& servidorPerfil, const QString& puertoPerfil,
    const QString& baseSinPrefijo, const QString& usuario, const QString& clave, TParametrosConexion& p,
    QString* error);

// The server and port text of an open connection as a profile holds them (the socket path for a
// socket connection, with an empty port).
void ServidorDeConexion(const QSqlDatabase& db, QString& servidor, QString& puerto);

// First use of a private server reached through its socket: when the server's administrator gets
// in through the socket without a password, a missing firm database is created from the program's
// scripts (only while the server holds no database of this installation, so a mistyped name is
// not taken for a new firm) and a missing connection account is created with its derived
// password. Anything else is left to the connection attempt, which reports it. False only when a
// creation was started and failed (already reported).
bool PreparaServidorPrivado(const TParametrosConexion& p);
