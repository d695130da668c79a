#pragma once
// A statement run outside ConsultaSQL (the script runner) that failed with a conflict (1213, 1205)
// marks the connection's transaction, so its owning guard runs the unit again as it does for the
// query wrapper's own statements.

#include <QSqlDatabase>
#include <QSqlError>

void MarcaConflictoSQL(const QSqlDatabase& db, const QSqlError& error);
