#pragma once
// The current-account ledger (CCEmpre): one signed row per document or sub-document that moves a
// company's account, positive a debit of the company, negative a credit, in the company's own
// currency. The balance of each company and own company (CCEmpreInxSaldos) is kept by the table's
// triggers as the sum of its rows that are neither annulled (3) nor deleted (22).
//
// Every write joins the caller's transaction when there is one (and otherwise commits on its own):
// a failed statement leaves the caller's transaction to roll back. Amounts are stored rounded to 2
// decimals. The reads by key see every state; balances, sums and counts skip states 3 and 22 and
// keep to the session user's scope.
//
// The credit-risk check of a company (CalcularRiesgoFinanciero) is built on these balances.

#include "Registros.h"

#include <QDate>
#include <QString>

// The kinds whose total enters the ledger with its sign inverted: purchases, receipts, cheques,
// card coupons, VEP, paid bank transfers, current-account credits and bank expenses.
bool EsTipoCCEmpreInvertido(quint8 tipo);

// Inserts the document's row (see the .cpp for how it is built); false after "Error al guardar
// Cta.Cte, Comuniquese con el Dpto. de Soporte." when it could not be written.
bool InsertaCCEmpre(const TRComprobante& c);
// Rewrites every row of the document from the record (state and sub-document kept), converting the
// total at the current rates. A record without document id shows "Parametro debe tener cargo el
// campo Id" and changes nothing.
bool ActualizarCCEmpre(const TRComprobante& c);
// Rewrites the row of the record's Id_CCEmpre with every field as it stands.
bool ModificarCCEmpre(const TRCCEmpre& r);
bool ActualizarConceptoCCEmpre(int idComprobante, const QString& concepto);

// With borrar the matching rows are deleted, otherwise they take the state. False (without a
// message) for an id of 0 or less and when the statement fails.
bool BorrarCCEmpreDeComprobante(int idComprobante, bool borrar, quint8 estado);
bool BorrarCCEmpreDeSubComprobante(int idSubComprobante, bool borrar, quint8 estado);
// Limited to the rows dated on or before hasta unless it is null.
bool BorrarCCEmpreDeEmpresa(int idEmpresa, bool borrar, quint8 estado, const QDate& hasta);

// The record is cleared and filled; false (record untouched for id 0) when no row exists.
bool LeerCCEmpreDeComprobante(int idComprobante, TRCCEmpre& r);
bool LeerCCEmpre(int idCCEmpre, TRCCEmpre& r);
bool LeerCCEmpreDeSubComprobante(int idSubComprobante, TRCCEmpre& r);
// The first row of the company's latest live document of the active own company.
bool GetUltComprobanteCCEmpre(int idEmpresa, TRCCEmpre& r);

// The company's balance from the balance index, over the own companies the user may see.
double GetSaldoCtaCte(int idEmpresa);
// The plain SELECT that answers it.
QString SQLSaldoCtaCte(int idEmpresa);
double GetSumaCCEmpreHastaFecha(int idEmpresa, const QDate& fecha);
double GetSumaCCEmpreAntesDeFecha(int idEmpresa, const QDate& fecha);
double GetSumaCCEmpreDespuesDeFecha(int idEmpresa, const QDate& fecha);
double GetSumaCCEmpreEntreFechas(int idEmpresa, const QDate& desde, const QDate& hasta);
int GetCantCCEmpreEntreFechas(int idEmpresa, const QDate& desde, const QDate& hasta);
int GetCantCCEmpre(int idEmpresa);
bool EsCtaCteSinMovimientos(int idEmpresa);
double GetSaldoCCEmpreCategoria(int idCategoria);

// Weighs the company's commitments (balance, and as the branch options say its cheques in
// portfolio, its cheques passed on and not yet due, its delivery notes not invoiced) plus the amount
// of the new operation against its credit limit (the branch's when its own is 0 or less). True when
// they stay strictly under it. The record is cleared first and filled unless the company is 0,
// keeps no current account or cannot be read.
bool CalcularRiesgoFinanciero(int idEmpresa, QChar divisa, double importe, TRRiesgoFinanciero& r);
