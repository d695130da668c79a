#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Creation of the shared schema zttables and of firm databases from the scripts the program
// carries (:/schema/<family>/). Widget-free: the administration screen asks its questions and
// shows the messages; these routines only run the scripts and report the first failure in error.

enum class FamiliaScripts {
    ZtTables, // shared schema, one per server
    Sistema, // system tables, procedures and functions of a firm database
    Datos, // data tables of a firm database
};

// Resource folder name of a family ("zttables", "sistema", "datos").
QString CarpetaFamilia(FamiliaScripts familia);

// The scripts of a family in the order they run: the suffixes listed in its orden.txt that have a
// file, then the family's other .sql files in alphabetical order. Each entry is a suffix.
QStringList ScriptsFamilia(FamiliaScripts familia);

// Text of one script of a family; empty when it has no file.
QString TextoScript(FamiliaScripts familia, const QString& sufijo);

// A firm database name: lower case letters, digits and "_", at most 64 characters.
bool EsNombreBaseValido(const QString& nombre);

bool ExisteBaseDeDatos(QSqlDatabase db, const QString& nombre);

// Creates zttables (its database and every script of its family) only when the server has none;
// an existing zttables is left untouched. A server lock makes concurrent callers wait for one
// creation. When a fresh creation fails the half-made schema is dropped again.
bool CrearZtTablesSiFalta(QSqlDatabase db, QString* error = nullptr);

// Runs every zttables script again on an existing (or new) zttables: each script drops and
// creates its objects, so rows added on the server since are lost.
bool RegenerarZtTables(QSqlDatabase db, QString* error = nullptr);

// Creates a firm database: refuses an existing name with "Esa DataBase ya existe !!! ", creates
// it latin1/latin1_spanish_ci, makes sure of zttables, then runs the system scripts and the data
// scripts, each after "USE <nombre>". The connection's default database is put back afterwards.
bool CrearBaseDeDatosFirma(QSqlDatabase db, const QString& nombre, QString* error = nullptr);

// Runs one script of a family, chosen by suffix ignoring case, on database base (ignored for
// zttables, whose scripts always run on zttables). For the data family "Todas" runs all of them.
// A suffix without a script runs nothing and succeeds.
bool EjecutarScriptFamilia(QSqlDatabase db, FamiliaScripts familia, const QString& sufijo,
    const QString& base, QString* error = nullptr);
