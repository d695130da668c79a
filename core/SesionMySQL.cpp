/*
 * Sends two SET statements on the given connection; they last only as long as that server session.
 */
#include "SesionMySQL.h"

#include <QSqlQuery>

void FijarSesionMySQL(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET SESSION sql_mode='STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,"
                          "NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"));
    q.exec(QStringLiteral("SET time_zone='-03:00'"));
}
