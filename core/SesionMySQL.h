#pragma once

#include <QSqlDatabase>

// One fixed session mode and time zone, so that the behaviour of every statement (strict checks
// on transactional tables, zero dates refused, division by zero an error) and of NOW() does not
// depend on the server's defaults. Called on every connect and before routines are created,
// since a routine keeps the sql_mode it was created with.
void FijarSesionMySQL(QSqlDatabase& db);
