#pragma once
// The dump of the long statements the invoicing procedures build at run time, for diagnosing them:
// with the INI switch QUERYDEBUG on, the text a query or script is about to run is written to
// "<owner>_<component>_<hhmmss>.Sql" in the program's data folder (CarpetaQueryDebug), replacing a
// file of the same name. A component's debug flag is that same dump of every statement it runs
// (ConsultaSQL's); nothing is ever shown in a box, since a box during a write would keep its locks.

#include <QString>

class ConsultaSQL;

// A query component: its owner, its name and its statement.
void VolcarSQLDebug(const ConsultaSQL& consulta);
// A script component: its owner, its name and the script's text.
void VolcarSQLDebug(const QString& propietario, const QString& componente, const QString& script);
