#pragma once
// What the export files of a whole master table (companies, articles) share: writing the file of
// fixed records, and the last step of the import, which replaces the table by the file staged in
// a temporary copy of it.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// Writes the export file: the rows of tabla are counted first (none: no file, and true); then the
// walk hands each record's bytes, in order, to escribir, which answers false when the file could
// not take them. The file appears whole or not at all: a half-written export would import as
// fewer rows. Every cadaCuantos records (and at the last) the progress gets prefijo + "n de
// total". False, after "ERROR: imposible acceder al archivo " and the name in upper case, when
// the file cannot be written; false as well when the count or the walk failed (reported there).
bool EscribirArchivoTabla(QSqlDatabase db, const QString& propietario, const QString& tabla,
    const QString& archivo, const QString& prefijo, int cadaCuantos,
    const std::function<void(const QString&, int, int)>& progreso,
    const std::function<bool(const std::function<bool(const QByteArray&)>& escribir)>& recorrer);

// Replaces every row of tabla by the rows of the temporary copy, in one transaction, so other
// workstations see the old rows or the new ones, never an empty table. The rows get the ids 1…N
// in the copy's id order, whatever step the counter has (on a cluster it steps by the number of
// nodes); the time of the last change is the import's. Refused (referidas true, nothing changed)
// while sqlReferidas, a query of one boolean, answers true inside the transaction. After the
// commit the table's counter is set past the highest id (a change of the table's definition would
// commit a transaction it ran in). The copy is dropped in every case. False when refused or when
// the transaction failed (reported).
bool ReemplazarTablaPorCopia(QSqlDatabase db, const QString& propietario, const QString& tabla,
    const QString& columnaId, const QString& copia, const QString& sqlReferidas, bool& referidas);
