/*
 * Composes the SQL for ledgers and trial balances, and runs it itself only for the grouped
 * balance. sumasPorCuenta yields debit and credit per account for the active year; totales wraps
 * it with codes, names and a balance for the two summary queries, and BalanceSumasYSaldos joins it
 * to the accounts. The Sql functions return text for the caller to run. The date condition is
 * shared by all of them and also offered on its own.
 */
#include "ContabMayores.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModContab.h"
#include "FiltroSis.h"
#include "qmkFecha.h"

#include <QHash>

namespace {

const QString kPropietario = QStringLiteral("DtModContab");

// Both limits are inclusive, and the condition disappears only when both dates are null. It starts
// with AND, so it has to follow an existing WHERE condition.
QString condicionFechas(const QDate& desde, const QDate& hasta, const QString& alias)
{
    if (EsFechaNula(desde) && EsFechaNula(hasta))
        return {};
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    return QStringLiteral("AND(%1Fecha >= %2)AND(%1Fecha <= %3)").arg(a, FechaSQL(desde), FechaSQL(hasta));
}

// The account totals of the active year's lines; extra narrows the lines.
QStringList sumasPorCuenta(const QString& extra, const QDate& desde, const QDate& hasta)
{
    // extra must be empty or start with AND. The text has no ORDER BY and no semicolon because it
    // is placed inside FROM ( ... ). A sum over nothing but NULLs is NULL, and IFNULL makes it 0
    // so that the balance can be subtracted.
    return { QStringLiteral("SELECT Id_CuentaContab,"),
        QStringLiteral("       IFNULL(SUM(ValorDebe), 0)AS Debe,"),
        QStringLiteral("       IFNULL(SUM(ValorHaber), 0)AS Haber"),
        QStringLiteral("FROM ContabAsientosDetalle"),
        QStringLiteral("WHERE (Id_Ejercicio = %1)").arg(GetIdEjercicioActivo()), extra,
        condicionFechas(desde, hasta, {}), QStringLiteral("AND") + GetFiltroSis(0x21, QString()),
        QStringLiteral("GROUP BY Id_CuentaContab") };
}

// Code and description are looked up outside the grouped subquery, so per account and not per
// journal line. The three names passed in become the column names of the result, which is all that
// differs between the callers' outer queries.
QString totales(const QStringList& sumas, const QString& debe, const QString& haber, const QString& saldo)
{
    return QStringList { QStringLiteral("SELECT S.Id_CuentaContab,"),
        QStringLiteral("       GetCodigoCuentaContab(S.Id_CuentaContab)AS CodCuenta,"),
        QStringLiteral("       GetDescripcionCuentaContab(S.Id_CuentaContab)AS DescCuenta,"),
        QStringLiteral("       S.Debe AS %1, S.Haber AS %2, (S.Debe - S.Haber)AS %3").arg(debe, haber, saldo),
        QStringLiteral("FROM (") + sumas.join(u'\n') + QStringLiteral(") AS S"),
        QStringLiteral("ORDER BY CodCuenta;") }
        .join(u'\n');
}

} // namespace

QString CondicionFechasContab(const QDate& desde, const QDate& hasta)
{
    return condicionFechas(desde, hasta, {});
}

// Account 0 means all accounts, since the condition is then left empty.
QString SqlConsultarMayores(int idCuenta, const QDate& desde, const QDate& hasta)
{
    const QString cuenta
        = idCuenta != 0 ? QStringLiteral("AND(Id_CuentaContab = %1)").arg(idCuenta) : QString();
    return totales(sumasPorCuenta(cuenta, desde, hasta), QStringLiteral("TtlDebe"),
        QStringLiteral("TtlHaber"), QStringLiteral("TtlSaldo"));
}

// The balance starts at zero with the first row inside the dates: a debit of 100 and then a credit
// of 30 show 100 and 70, and earlier movements are not carried in. Id_AsientoDet settles the order
// within one day. Unlike the other queries, this one sets no Id_Ejercicio condition of its own,
// and account 0 does not mean all.
QString SqlLineasMayor(int idCuenta, const QDate& desde, const QDate& hasta)
{
    // The running balance follows the rows' sorted order (date, then line), which a window sum
    // gives and a user variable updated while the rows are read does not.
    return QStringList { QStringLiteral("SELECT Id_CuentaContab, Id_Asiento, Fecha,"),
        QStringLiteral("       GetNroAsientoContab(Id_Asiento)AS NroAsiento,"),
        QStringLiteral("       GetConceptoAsientoContab(Id_Asiento)AS CptAsiento,"),
        QStringLiteral("       ValorDebe, ValorHaber,"),
        QStringLiteral(
            "       SUM(IFNULL(ValorDebe, 0) - IFNULL(ValorHaber, 0)) OVER (ORDER BY Fecha, Id_AsientoDet "
            "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)AS Saldo"),
        QStringLiteral("FROM ContabAsientosDetalle"),
        QStringLiteral("WHERE (Id_CuentaContab = %1)").arg(idCuenta), condicionFechas(desde, hasta, {}),
        QStringLiteral("AND ") + GetFiltroSis(0x20, QString()),
        QStringLiteral("ORDER BY Fecha, Id_AsientoDet;") }
        .join(u'\n');
}

// Returns single lines, not sums. The left joins keep a line whose account or entry is not found,
// with NULL in those columns. Sorting by account id after the code keeps the lines of two accounts
// with the same code from mixing.
QString SqlReporteMayores(int idCuenta, const QDate& desde, const QDate& hasta)
{
    QStringList sql { QStringLiteral(
                          "SELECT D.Id_CuentaContab, C.Codigo AS CodCuenta, C.Descripcion AS DescCuenta,"),
        QStringLiteral("       D.Fecha, A.NroAsiento, A.Concepto AS CptAsiento,"),
        QStringLiteral("       IFNULL(D.ValorDebe, 0)AS ValorDebe, IFNULL(D.ValorHaber, 0)AS ValorHaber"),
        QStringLiteral("FROM ContabAsientosDetalle AS D"),
        QStringLiteral("LEFT JOIN ContabCuentas AS C ON C.Id_CuentaContab = D.Id_CuentaContab"),
        QStringLiteral("LEFT JOIN ContabAsientos AS A ON A.Id_Asiento = D.Id_Asiento"),
        QStringLiteral("WHERE (D.Id_Ejercicio = %1)").arg(GetIdEjercicioActivo()) };
    if (idCuenta != 0)
        sql << QStringLiteral("AND(D.Id_CuentaContab = %1)").arg(idCuenta);
    sql << condicionFechas(desde, hasta, QStringLiteral("D"))
        << QStringLiteral("AND") + GetFiltroSis(0x21, QStringLiteral("D"))
        << QStringLiteral("ORDER BY C.Codigo, D.Id_CuentaContab, D.Fecha, D.Id_AsientoDet;");
    return sql.join(u'\n');
}

// idPadre 0 takes all accounts. Otherwise only those with that ancestor in Id_CCPadre1 count; the
// ancestor itself is included only if its own Id_CCPadre1 names it.
QString SqlConsultarSumasYSaldos(qint64 idPadre, const QDate& desde, const QDate& hasta)
{
    // The first-level ancestor is read once per account, not once per line.
    const QString padre = idPadre != 0
        ? QStringLiteral(
            "AND Id_CuentaContab IN (SELECT Id_CuentaContab FROM ContabCuentas WHERE Id_CCPadre1 = %1)")
              .arg(idPadre)
        : QString();
    return totales(sumasPorCuenta(padre, desde, hasta), QStringLiteral("SumasAlDebe"),
        QStringLiteral("SumasAlHaber"), QStringLiteral("Saldo"));
}

// Two queries are merged in memory: first the top-level accounts, each opening a group, then the
// sums of the accounts below them. A group without movements stays in the list. If the second
// query fails, grupos already holds the groups without amounts, so the result is usable only on
// true.
bool BalanceSumasYSaldos(const QDate& desde, const QDate& hasta, QList<TGrupoBalance>& grupos)
{
    grupos.clear();
    if (!HayConexionPrograma())
        return false;
    // Maps a top-level account id to its position in grupos. Positions stay valid while the list
    // grows, which pointers to its elements would not.
    QHash<qint64, int> indice;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQPadres"));
        if (!q.ejecutar({ QStringLiteral("SELECT Id_CuentaContab, Codigo, Descripcion"),
                QStringLiteral("FROM ContabCuentas"),
                QStringLiteral("WHERE (Id_Entidad = %1)AND(IFNULL(Id_CCPadre1, 0) = 0)")
                    .arg(GetIdEntidadActiva()),
                QStringLiteral("ORDER BY Codigo, Id_CuentaContab;") }))
            return false;
        while (q.siguiente()) {
            TGrupoBalance g;
            g.cuenta.id = q.valor(0).toLongLong();
            g.cuenta.codigo = q.valor(1).toString();
            g.cuenta.descripcion = q.valor(2).toString();
            // Stored before the append, when the size is still the position the new group will
            // get: 0 for the first one.
            indice.insert(g.cuenta.id, int(grupos.size()));
            grupos << g;
        }
    }
    ConsultaSQL q(kPropietario, QStringLiteral("MyQSumasYSaldos"));
    if (!q.ejecutar(
            { QStringLiteral(
                  "SELECT S.Id_CuentaContab, C.Codigo, C.Descripcion, C.Id_CCPadre1, S.Debe, S.Haber"),
                QStringLiteral("FROM (") + sumasPorCuenta({}, desde, hasta).join(u'\n')
                    + QStringLiteral(") AS S"),
                QStringLiteral("JOIN ContabCuentas AS C ON C.Id_CuentaContab = S.Id_CuentaContab"),
                QStringLiteral("ORDER BY C.Codigo, S.Id_CuentaContab;") }))
        return false;
    while (q.siguiente()) {
        // An account whose ancestor is not among the groups is left out. That includes sums posted
        // directly to a top-level account, whose NULL ancestor reads as 0.
        const auto it = indice.constFind(q.valor(3).toLongLong());
        if (it == indice.cend())
            continue;
        TCuentaBalance c;
        c.id = q.valor(0).toLongLong();
        c.codigo = q.valor(1).toString();
        c.descripcion = q.valor(2).toString();
        c.debe = q.valor(4).toDouble();
        c.haber = q.valor(5).toDouble();
        // The reference holds because grupos no longer grows here. Accounts with debits of 100 and
        // 50 under one ancestor give its group 150, and they arrive in code order, so the group's
        // list is sorted too.
        TGrupoBalance& g = grupos[*it];
        g.cuenta.debe += c.debe;
        g.cuenta.haber += c.haber;
        g.cuentas << c;
    }
    return true;
}
