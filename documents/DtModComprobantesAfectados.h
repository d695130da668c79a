#pragma once
// Applications between documents (table ComprobantesAfectadosSaldos): a receipt that pays an
// invoice, a credit note that cancels part of one, an invoice that bills a delivery note or an
// order. Each link is one row: the applying document, an optional sub-document (commissions, the
// parts of a collection), the applied document, the amount and the applied document's balance
// before and after. Here the rows are written and the questions about them answered.
//
// Two ways of writing a link:
// - InsertaComprobanteAfectadoSaldo writes the row with the balances the caller gives. It is for
//   links that settle nothing: amounts of 0, instalments, projects, transfers.
// - ImputaComprobanteAfectado settles a balance: it locks the applied document's row, refuses an
//   amount above what is still pending, and writes the row and the document's new balance, state
//   and payment date from the locked balance. Every save that pays or cancels a balance goes
//   through it, so two workstations can never settle the same pending amount twice.
//
// "Live" rows below are those neither annulled (3) nor deleted (22). Rows with a sub-document
// are commission rows and stay out of the lists of applications. Without an open connection
// everything answers false, 0 or an empty text.

#include "Registros.h"
#include "qmkRConj.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// ---- Writing links ------------------------------------------------------------------------------

// One row with the values as given (an id of 0 is written as NULL, so no sub-document stores NULL
// in Id_SubComprobante and TipoSub). The date and kinds come from the documents' headers. False,
// without a message, when the applying or applied id is 0 or the statement failed.
bool InsertaComprobanteAfectadoSaldo(int idComprobante, int idSubComprobante, int idComprobanteAfectado,
    double saldoAnt, double importeAplicado, double saldoPos, quint8 estado);

enum class TResultadoImputacion {
    Imputado,
    // Refusals: nothing was written and the transaction is marked to be rolled back.
    ImporteMayorAlSaldo,
    ComprobanteAnulado, // the applied document is annulled (3) or deleted (22)
    ComprobanteInexistente,
    ImputacionInvalida, // an id of 0, or an amount that is not above 0 at 2 decimals
    // A statement failed; the failure was reported where it happened.
    ErrorImputacion,
};

// What the applied document looked like before and after.
struct TRImputacion {
    double SaldoAnt = 0;
    double ImporteAplicado = 0;
    double SaldoPos = 0;
    // 1 "Pago" when nothing remains at 2 decimals, 2 "Impago" otherwise.
    quint8 EstadoPos = 0;
};

// Applies the amount to the applied document inside the caller's transaction (or a transaction
// of its own when there is none): its row is read with SELECT … FOR UPDATE, so a second
// workstation applying to the same document waits here until the first one ends. The amount and
// the locked balance are compared cut to 2 decimals. On success the link row gets SaldoAnt = the
// locked balance, SaldoPos = SaldoAnt − amount and the state after, and the document gets that
// balance and state, and when paid the applying document's date as FechaPago.
//
// A refusal shows nothing: the row is still locked. The caller rolls back, and only then shows
// the refusal with MsjImputacionRechazada.
TResultadoImputacion ImputaComprobanteAfectado(int idComprobante, int idComprobanteAfectado, double importe,
    TRImputacion* resultado = nullptr, int idSubComprobante = 0);
TResultadoImputacion ImputaComprobanteAfectado(QSqlDatabase db, int idComprobante, int idComprobanteAfectado,
    double importe, TRImputacion* resultado = nullptr, int idSubComprobante = 0);

// True for the results that are refusals.
bool EsImputacionRechazada(TResultadoImputacion r);
// "No puede Imputar un Importe Mayor al Saldo del Comprobante." for a refusal; nothing for the
// other results. Call it after the rollback.
void MsjImputacionRechazada(TResultadoImputacion r);

// ---- Lists --------------------------------------------------------------------------------------

// The documents the document applied, of the kinds (any for an empty set), live rows, as
// "(12,15)". False and an empty text when there is none or for id 0.
bool GetIdsComprobantesAfectados(int idComprobante, const SetOfTipoComprobante& tipos, QString& lista);
// The documents that applied the document, of the kinds, live rows, as "(12,15)". An empty set of
// kinds answers false without asking.
bool GetIdsComprobantesAfectantes(int idComprobanteAfectado, const SetOfTipoComprobante& tipos, QString& lista);
// The headers of the documents the document applied (live rows), in the list's order. The array
// is cleared first; when the document applied more than the array holds, the first ones are kept.
bool GetIdsComprobantesAfectadosScope(int idComprobante, TARComprobante& comprobantes);
// The first applied document of any row, whatever its state; 0 when none.
int GetIdComprobanteAfectado(int idComprobante);

// ---- Counts -------------------------------------------------------------------------------------

// Whether a live row of an applying document of the kind applied the document; false when either
// argument is 0.
bool GetCantAfectacionesTipo(quint8 tipo, int idComprobanteAfectado);
// The number of live rows of applying documents of the kind, as text ("0" when none).
QString GetCantAfectacionesTipoTxt(int idComprobanteAfectado, quint8 tipo);
// The number of live rows of the document applying documents of the kind; 0 on any failure,
// which is not reported.
int GetCantAfectadosTipoComprobante(int idComprobante, quint8 tipoAfectado);
// The document of the kind whose calculated snapshot names the document as applied; 0 when none.
int GetIdInteresComprobante(quint8 tipo, int idComprobanteAfectado);

// ---- Unapplied documents ------------------------------------------------------------------------

// The company's documents of the kinds and states between the dates (empty states and null dates
// restrict nothing) that applied nothing: only deleted rows (22) do not count as applications.
// The ids joined by ","; false when none or for an empty set of kinds.
bool GetIdsComprobantesSinAfectar(int idEmpresa, const SetOfTipoComprobante& tipos,
    const SetOfEstadoComprobante& estados, const QDate& desde, const QDate& hasta, QString& lista);
// The company's live payment orders (kind 5) with a total whose applied amount differs from it,
// joined by ","; asked only for a company other than 0 and a kind that is 5 or a receipt.
void GetIdsPagosSinAplicar(int idEmpresa, quint8 tipo, QString& lista);
// The total of the collection or payment less what it has applied; 0 for id 0.
double GetSaldoSinAplicarCobroPago(int idComprobante);
