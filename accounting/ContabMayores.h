#pragma once
// Account totals of a period from the lines of the active fiscal year: the ledgers (per account,
// with the running balance of its lines) and the trial balance grouped under the first-level
// accounts of the chart.
//
// Lines carry their amount on one side; the other side may be NULL or 0, so every sum and balance
// takes a missing side as 0.

#include <QDate>
#include <QList>
#include <QString>

// "AND(Fecha >= …)AND(Fecha <= …)" for the dates that are set; empty when neither is.
QString CondicionFechasContab(const QDate& desde, const QDate& hasta);

// The accounts with lines in the period and their totals: Id_CuentaContab, CodCuenta, DescCuenta,
// TtlDebe, TtlHaber, TtlSaldo by code; only the account given when idCuenta is not 0.
QString SqlConsultarMayores(int idCuenta, const QDate& desde, const QDate& hasta);
// One account's lines in the period by date (and entry line within a date): Id_CuentaContab,
// Id_Asiento, Fecha, NroAsiento, CptAsiento, ValorDebe, ValorHaber, Saldo, the running balance
// from 0 at the period's first line.
QString SqlLineasMayor(int idCuenta, const QDate& desde, const QDate& hasta);
// The ledgers report's rows: every line of the accounts of SqlConsultarMayores with the account's
// CodCuenta and DescCuenta, by code, date and line.
QString SqlReporteMayores(int idCuenta, const QDate& desde, const QDate& hasta);

// The trial balance: Id_CuentaContab, CodCuenta, DescCuenta, SumasAlDebe, SumasAlHaber, Saldo by
// code; with idPadre not 0 only the accounts whose first-level ancestor it is.
QString SqlConsultarSumasYSaldos(qint64 idPadre, const QDate& desde, const QDate& hasta);

struct TCuentaBalance {
    qint64 id = 0;
    QString codigo;
    QString descripcion;
    double debe = 0;
    double haber = 0;
    double saldo() const { return debe - haber; }
};

// A first-level account (its Id_CCPadre1 NULL or 0) with the accounts under it that have lines in
// the period; its totals are theirs.
struct TGrupoBalance {
    TCuentaBalance cuenta;
    QList<TCuentaBalance> cuentas;
};

// The printed trial balance: every first-level account of the own company by code, each with its
// accounts; false after a failed query.
bool BalanceSumasYSaldos(const QDate& desde, const QDate& hasta, QList<TGrupoBalance>& grupos);
