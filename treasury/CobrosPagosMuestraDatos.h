#pragma once
// What was collected or paid by means of payment (per company, or per document of one company),
// a collector's collection documents, and the debit balances of each seller's customers. Widget-
// free: the screens and reports in ui/ show these rows.

#include "qmkRConj.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class QSqlQueryModel;

struct TFiltroCobrosPagos {
    bool pagos = false; // collections (false) or payments
    QDate desde; // both invalid: no date limit
    QDate hasta;
    int idEmpresa = 0; // 0: every company, one row each; else that company, one row per document
};

// The document kinds of the choice, as a comma list.
QString TiposCobrosPagos(bool pagos);
// Recreates CPTMP with the rows of the browser: Fecha, Id_Comprobante, Comprobante, Id_Emp,
// CodEmpresa, Empresa, and the split by means of payment Efectivo (3), Cheques (4, 5), TransfBanc
// (7), Tarjeta (6), Otros (10 to 14) and their Total; other means count nowhere.
bool CargaCPTMP(const TFiltroCobrosPagos& f);
// The rows of CPTMP ordered by company code.
bool AbrirCPTMPModelo(QSqlQueryModel* modelo);
QString SqlCPTMP();

// A collector's collection documents between the dates, at the points of sale of the list ("3,7";
// empty: all).
QString SqlOperacionesPorCobrador(int idCobrador, const QDate& desde, const QDate& hasta, const QString& idsPtosVta);

// The currencies of the ledger rows up to the date the session user sees.
QList<QChar> DivisasSaldosVendedores(const QDate& fecha);
// Recreates TmpCCSaldo with, per seller, the sum of the ledger rows of the seller's customers up
// to the date in the currency, left out when it reads "0.00" with two decimals.
bool CargaTmpCCSaldo(const QDate& fecha, QChar divisa);
// The sellers of TmpCCSaldo with a debit balance, largest first.
QString SqlSaldosAlDebeXVendedor();

namespace GanchosCobrosPagosMuestra {
// The points-of-sale chooser of the reports: the chosen ids ("3,7", empty for all) and the modal
// result.
extern std::function<int(QString& idsPtosVta)> seleccionarPtosVta;
} // namespace GanchosCobrosPagosMuestra
