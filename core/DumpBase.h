#pragma once
// Backup and restore of a firm database without an outside client. The program writes its own dump
// file: the tables' definitions, their rows (the attached files' table included), views, stored
// routines and triggers, in blocks compressed with zlib, so neither side holds the whole database
// in memory. Values of any size the server holds are read and written in pieces.
//
// A restore creates the tables and loads the rows before any routine or trigger exists: the rows
// of the summary tables come from the dump as they were, and the triggers that keep them would
// otherwise add every restored ledger row to them a second time.

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <functional>

// Progress texts for a status bar ("Tabla Facturas"); may let pending events run.
using ProgresoDump = std::function<void(const QString& texto)>;

struct ResultadoDump {
    bool ok = false;
    QString error;
    int tablas = 0;
    qint64 filas = 0;
};

// The dump file of a database inside a backup folder: <carpeta>/<base>/<base>.nvdump.
QString CarpetaRespaldo(const QString& carpeta, const QString& base);
QString ArchivoRespaldo(const QString& carpeta, const QString& base);

// Writes database base into archivo (which must not exist yet). The connection's default database
// is put back afterwards. Only InnoDB tables are read in one consistent snapshot.
ResultadoDump RespaldarBase(
    QSqlDatabase db, const QString& base, const QString& archivo, const ProgresoDump& progreso = {});

// Loads archivo into database base, creating it when missing; tables of the dump that already
// exist in base are replaced. The whole file is read first: one that is not a dump, is cut short
// or damaged is refused before anything is replaced. Views are made to name base even when the
// dump was taken from a database of another name.
ResultadoDump RestaurarBase(
    QSqlDatabase db, const QString& base, const QString& archivo, const ProgresoDump& progreso = {});

// Reads the whole of archivo as RestaurarBase does before it replaces anything: false, with the
// reason in error, for a file that is not a dump, is cut short or damaged; origen gets the database
// the dump was taken from.
bool VerificarRespaldo(const QString& archivo, QString& origen, QString& error);
