#pragma once
// Saving the open editor's draft as a stored document, in three phases:
//  1. Before any write, everything that must be asked: the empty lines dropped, the vehicle and
//     lote checks, the preparation of the header (PrepararComprobante.h) and every question of the
//     money effect (payment mode, balance in favour, credit notes and their application dialogs).
//     Cancelling there writes nothing.
//  2. One transaction, opened by GuardaComprobanteNuevo, which numbers the header under its
//     numerator's row lock: the draft's own updates, the header, lines, VAT and other-tax rows,
//     the snapshot, articles, lotes, stock, vehicles, base documents, rejected cheques, the
//     scanned image, the cost centre of a purchase and the money effect. A failure anywhere rolls
//     all of it back — the draft, the numerator and every table stay as they were — and the
//     failing step's message shows after the rollback. The unit asks nothing and keeps nothing
//     outside itself, so the guard may run it again after a conflict. The transaction reads at
//     READ COMMITTED: scanning the shared draft tables then takes no gap locks that would stop
//     another workstation editing its own draft.
//  3. After the commit, in order: the combined payment's collection screen, fiscal printing,
//     dispatch, electronic authorisation, printing, mail, unpaid report, accounting entry, purchase
//     labels and the closing messages; each later subsystem through its slot, an empty slot skips
//     its step (an empty fiscal slot counts as the printer's refusal).
// A save run inside a caller's transaction (a silent entry called by another subsystem) leaves its
// after-commit steps pending; the caller runs them with CompletarGrabacionPendiente after its own
// commit.

#include "GanchosFacturacion.h"
#include "Registros.h"

#include <QList>
#include <QString>

class QSqlRecord;

// The money effect of a saved document as phase 1 decided it.
struct TRCobroComprobante {
    // Payment mode of a sale: 1 cash, 2 current account, 3 balance in favour, 4 combined payment;
    // 0 when the document has no money effect of this kind.
    quint8 Modo = 0;
    // Credit notes: the unpaid documents chosen in the application dialog, with the amount applied
    // to each; empty when the note goes to the current account only.
    QList<TRComprobanteImpago> Aplicaciones;
    // A purchase applies the supplier's balance in favour.
    bool AplicarSaldo = false;
    // With EsPelvar the supplier's unapplied payment orders are offered once the document is saved;
    // the balance pays it only when none is applied.
    bool OrdenPagoSinAplicar = false;
    double ImporteAImputar = 0;
    // The collection (cash, balance in favour) or payment (a purchase's balance) recorded without
    // its screen, prepared with its questions; empty when there is none.
    GanchosFacturacion::TCobroPagoSinPantalla Recibo;
};

// What the save still has to do once its transaction is committed.
struct TRPosteriorComprobante {
    TRComprobante C;
    bool Pendiente = false;
    quint8 ModoPago = 0;
    bool ConCtaCte = false;
    // A purchase whose balance in favour waits for the unapplied payment orders' offer.
    bool OrdenPagoSinAplicar = false;
    double ImporteAImputar = 0;
    // The receipt's printing and mail.
    std::function<void()> CompletarCobro;
};

// Saves the open editor's draft. True when the document was written (also when a later hand-off
// failed or was cancelled); false when the preparation was cancelled, a check refused or the
// transaction was rolled back.
bool GrabarComprobante();
// Saves the changes of the stored quotation or order the editor reopened (IdCompEdit), in one
// transaction; printing follows the commit. True when the changes were saved.
bool GrabarComprobanteEditado();
// The after-commit steps a save inside a caller's transaction left pending; nothing when none are.
void CompletarGrabacionPendiente();

// ---- Steps of phase 2, on the open editor's draft and the program's connection ----
// Each answers false after the failing statement was reported; nothing of it is then kept once the
// save's transaction rolls back.

// The VAT-rate rows of the draft rebuilt from the header's nine slots; nothing changes when no slot
// holds an amount.
bool RegenerarTmpTasasIVA();
// The same from the draft header already read.
bool RegenerarTmpTasasIVA(const QSqlRecord& cabecera);
// The credit-note signs of the header amounts; 0 stays 0.
void InvertirSignosRComprobante(TRComprobante& c);
// What the draft holds beside its header and lines, read with the header inside the save's
// transaction: the statements that would copy an empty part are not sent. Unknown, all is copied.
struct TContenidoBorrador {
    bool compuestos = true; // a line of a composite article, not removed
    bool otrosTributos = true; // another tax with an amount
    bool lotes = true;
    bool series = true;
    bool expImp = true;
    bool cobroMixto = true; // a mixed-payment row with an amount
    bool stock = true; // a line the stock routine moves: its own flag, or a composite line
    bool fechaArticulos = true; // an article of the lines last operated before the document's date
    // Whether the draft's lines take the id of the line stored from each: a later step reads it
    // there. Otherwise whoever needs it finds it through the stored line's draft line.
    bool enlaceEnBorrador = true;
};
// The record completed from the draft header (after the numbering filled the rest); what the draft
// holds beside it in contenido, when given. The one statement in antes runs first, in the same
// request.
bool ArmarRComprobanteDesdeTmp(
    TRComprobante& c, TContenidoBorrador* contenido = nullptr, const QString& antes = QString());
bool GrabarRenglonesComprobante(const TRComprobante& c, const TContenidoBorrador& contenido = {});
bool GrabarTasasIVAComprobante(const TRComprobante& c);
bool GrabarOtrosTributosComprobante(const TRComprobante& c, const TContenidoBorrador& contenido = {});
bool GrabarCalculoComprobante(const TRComprobante& c, const TContenidoBorrador& contenido = {});
bool GrabarStockComprobante(const TRComprobante& c, const TContenidoBorrador& contenido = {});
bool ActualizarComprobantesBase(const TRComprobante& c);
// Applies a credit note to the unpaid documents chosen before the transaction, each amount through
// the guarded application; what it applied no longer remains on the note.
bool AplicarNotaCredito(const TRComprobante& nc, const QList<TRComprobanteImpago>& aplicaciones);
