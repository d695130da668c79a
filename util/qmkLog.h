#pragma once
// The application log: one text file per installation, next to the program, that grows across runs
// with one line per event, "yy-mm-dd HH:MM - text". Every write opens, appends and closes the file,
// so the log is complete even when the program ends abruptly and several running copies can share
// it. Whatever a caller passes is written as it is: never pass a password or a text that may hold
// one (a connection string, say).

#include "Txt.h"

#include <QDateTime>
#include <QString>

// Creates the log empty (or empties it) with the line "Inició Aplicación.". Throws ErrorArchivo.
void IniciarLog();
// Appends one line; it carries hora, or the workstation's current time when hora is an empty date.
// A missing log is first created with IniciarLog. Throws ErrorArchivo.
void EscribirLog(const QString& texto, const QDateTime& hora = QDateTime());

// Program start, before any window: fixes the log's name when none is fixed and appends
// "Inició Aplicación." (creating the log when missing). Throws ErrorArchivo.
void abrirLogAplicacion();
// Program end, after the main window is gone: appends "Finalizó Aplicación." when the log exists
// and clears the name. Nothing is left to report a failure to, so it answers false instead.
bool cerrarLogAplicacion() noexcept;

// The log's path; when none is fixed yet, the default one is fixed first. Throws ErrorArchivo when
// there is no application object to take the program's path from.
QString archivoLog();
// Fixes the log's path (tests, or an installation that keeps it elsewhere); empty clears it.
void fijarArchivoLog(const QString& ruta);
// The program's file name with ".Log" in place of a final ".exe", in the program's folder when the
// log can be written there, otherwise in carpetaDatos.
QString archivoLogPorDefecto(const QString& rutaPrograma, const QString& carpetaDatos);
