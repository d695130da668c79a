#pragma once
// Where the query wrapper's debug dump (INI switch QUERYDEBUG) writes, and the same dump for a text
// that does not run through ConsultaSQL (a script about to run). The files go to the user's data
// folder of the program, never to the process's current folder (which may be the program's own,
// shared, or not writable).

#include <QString>
#include <QTime>
#include <functional>

QString CarpetaQueryDebug();
// Writes the text (in the database's code page) to "<owner>_<component>_<hhmmss>.Sql" in that folder,
// replacing a file of the same name. The dump never stops a statement: a file that cannot be
// written is passed over.
void EscribeArchivoQueryDebug(const QString& propietario, const QString& componente, const QString& texto);
// The clock the dump names its files by; empty for the time of day (tests fix it).
void SetRelojQueryDebug(std::function<QTime()> reloj);
