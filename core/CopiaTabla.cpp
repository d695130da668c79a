/*
 * Swaps the rows of a table for those of a staged copy. The column list is read from the table
 * itself, so the copy must have the same column names. The check, the DELETE and the INSERT share
 * one transaction, and the copy is dropped at the end.
 */
#include "CopiaTabla.h"

#include "ConsultaSQL.h"

#include <QSqlRecord>
#include <QStringList>

bool ReemplazarTablaPorCopia(QSqlDatabase db, const QString& propietario, const QString& tabla,
    const QString& columnaId, const QString& copia, const QString& sqlReferidas, bool& referidas)
{
    referidas = false;
    QStringList columnas;
    const QSqlRecord registro = db.record(tabla);
    // The id is left out because it is renumbered, and LastUpdate so that the server fills it at
    // the import.
    for (int i = 0; i < registro.count(); ++i)
        if (registro.fieldName(i).compare(columnaId, Qt::CaseInsensitive) != 0
            && registro.fieldName(i).compare(QLatin1String("LastUpdate"), Qt::CaseInsensitive) != 0)
            columnas << u'`' + registro.fieldName(i) + u'`';
    bool ok = false;
    if (!columnas.isEmpty()) {
        const QString lista = columnas.join(QStringLiteral(", "));
        ok = EjecutaTransaccion(db, propietario, [&] {
            referidas = ValorSQL(db, sqlReferidas, propietario, QStringLiteral("MyQBool")).toBool();
            if (referidas)
                return false;
            // DELETE is used since TRUNCATE would commit the transaction in MySQL. ROW_NUMBER
            // turns copy ids 5, 12 and 40 into 1, 2 and 3.
            return EjecutaSQL(db, propietario, QStringLiteral("MySptImp"),
                       QStringLiteral("DELETE FROM ") + tabla + u';')
                && EjecutaSQL(db, propietario, QStringLiteral("MySptImp"),
                    QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnaId
                        + QStringLiteral(", ") + lista
                        + QStringLiteral(")\nSELECT ROW_NUMBER() OVER (ORDER BY ") + columnaId
                        + QStringLiteral("), ") + lista + QStringLiteral("\nFROM ") + copia + u';');
        });
        if (ok)
            EjecutaSQL(db, propietario, QStringLiteral("MySptImp"),
                QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" AUTO_INCREMENT = 1;"));
    }
    EjecutaSQL(db, propietario, QStringLiteral("MySptTmp"),
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + copia);
    return ok;
}
