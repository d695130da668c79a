#pragma once
// Saving and undoing a collection, payment, bank deposit or cheque sale.
//
// The save turns a composition (CobrosPagosConformacion.h) into stored documents in three phases:
//  1. PrepararCobroPago asks what must be asked (the receipt's kind, its legal number) before any
//     transaction; cancelling there writes nothing.
//  2. GrabarCobroPagoTransaccion numbers and writes the document, its ledger entry, the settled
//     documents' balances (through the guarded application), the commissions, every means of
//     payment and the withholding certificates as one unit: its own transaction, or the caller's
//     when one is open (the document editor). Any failure rolls all of it back, numbers included,
//     and the failing step's message shows once the transaction has ended. Run again after a
//     conflict, it starts afresh; it asks nothing and calls nothing outside the database.
//  3. CompletarCobroPago, after the commit: printing, mail, posting, each through its slot; a step
//     whose slot is still empty is skipped.
// GrabarCobroPago runs the three for the screen.
//
// The undo (BorrarCobroPago) gives every row the operation wrote the state 3, 21 or 22 and puts
// back what it moved (balances, cheques), as one unit joined to the caller's transaction.

#include "CobrosPagosConformacion.h"
#include "Registros.h"

#include <QList>
#include <QString>
#include <functional>

// Kinds written here.
constexpr quint8 kTipoOrdenPago = 5;
constexpr quint8 kTipoCobro = 42;
constexpr quint8 kTipoReciboX = 90;
constexpr quint8 kTipoCupon = 99;
constexpr quint8 kTipoTransfCobro = 104;
constexpr quint8 kTipoDepositoBanco = 106;
constexpr quint8 kTipoTransfPago = 107;
constexpr quint8 kTipoVentaCheque = 110;
constexpr quint8 kTipoComision = 113;

namespace GanchosCobrosPagos {
// The legal-number dialog over the own points of sale, for a composition that brings none.
extern std::function<bool(const QString& titulo, quint8 tipo, QString& numero, QString& nroPtoVta, int& idPtoVta)>
    pedirNroComprobante;
// Prints the saved document with the note of its numbering (or the composition's).
extern std::function<void(int idComprobante, const QString& nota)> imprimirComprobante;
extern std::function<void(int idComprobante)> enviarComprobantePorMail;
// Posts the document when the firm keeps accounting and posts automatically.
extern std::function<void(int idComprobante)> asentarComprobante;
// Invoices the part of a saved collection paid by bank means (the composition screen, with the INI
// switch EsBrulm on).
extern std::function<void(int idCobro)> facturarImporteBancarizado;
} // namespace GanchosCobrosPagos

// What phase 1 decided.
struct TRPreparacionCobroPago {
    quint8 Tipo = 0;
    int IdPtoVta = 0;
    QString NroPtoVta;
    // Empty: the next number of the point of sale and kind.
    QString NroComprobante;
};

// What is left for after the commit.
struct TRPosteriorCobroPago {
    int IdComprobante = 0;
    quint8 Tipo = 0;
    int IdPtoVta = 0;
    QString NroPtoVta;
    QString NroComprobante;
    QString Nota;
    bool Mail = false;
    TOrigenImputacion Origen = TOIMenu;
    // Certificates the firm issued (a payment's), in the order they were made.
    QList<int> Certificados;
};

// Phase 1. False when the user cancelled: nothing was written.
bool PrepararCobroPago(TConformacionCobroPago& s, TRPreparacionCobroPago& p);
// Phase 2. True once written (committed, or done inside the caller's transaction); false after
// the rollback, the failing step's message held until the owning transaction ends.
bool GrabarCobroPagoTransaccion(TConformacionCobroPago& s, const TRPreparacionCobroPago& p, TRPosteriorCobroPago& post);
// Phase 3.
void CompletarCobroPago(const TRPosteriorCobroPago& post, TConformacionCobroPago* s = nullptr);

// The three phases, with the screen disabled meanwhile. True when the operation was saved.
bool GrabarCobroPago(TConformacionCobroPago& s);
// The same over the screen's composition; false when there is none.
bool GrabarCobroPago();

// ---- Undo ---------------------------------------------------------------------------------------

// Nothing (false) for id 0 or a state other than 3, 21 and 22. True when every step ran; false
// otherwise, and then nothing of it is kept.
bool BorrarCobroPago(int idComprobante, quint8 estado);
// Undoes what the document's payment-detail rows moved: cheques received or issued take the state,
// cheques passed on go back to the portfolio, companion documents take the state. A debit note
// for a rejected cheque gives the cheque back its live state. "Error Eliminando Detalle de Pago."
// and false when a step failed.
bool BorrarFormaPagoDetalle(int idComprobante, quint8 estado);
// The commission documents (kind 113) of the operation take the state.
bool MarcarFacturasAfectadas(int idComprobante, quint8 estado);
