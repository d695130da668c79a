#pragma once
// The last step of the imports that replace a whole master table (companies, articles) by a file
// staged in a temporary copy of it.

#include <QSqlDatabase>
#include <QString>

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
