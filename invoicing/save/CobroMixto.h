#pragma once
// The mixed payment in the save of a sales document: the card surcharge as a line of the document
// before it is written, and the draft's payment rows turned into the receipt, cash movements,
// payment details, bank transfers and current-account entries inside the save's transaction.

#include "Registros.h"

#include <QList>

// The branch collects this type through the mixed payment when the document is saved: sales
// invoices and credit notes, and orders when the branch also collects orders that way.
bool UsaCobroMixtoEnGrabacion(quint8 tipo);

// The surcharge line of the rows' card surcharges appended to the draft (the branch uses the mixed
// payment, the type is an order or a sales invoice, there is a surcharge and the branch names the
// surcharge article); the VAT rows are rebuilt from the header. Answers the id of the line added,
// 0 when none was.
qint64 AgregarRecargoCobroMixto();
// Whether the branch takes mixed payments when invoicing (the surcharge line above reads and writes
// the draft).
bool UsaCobroMixto();
// The surcharge line taken out again after a save that did not go through, so that the next
// attempt charges the surcharge once.
void QuitarRecargoCobroMixto(qint64 idRenglon);

// What a credit note paid partly to the current account applies to: the unpaid documents chosen
// before the save's transaction. Asked only when the rows hold a current-account amount.
bool PrepararAplicacionCobroMixto(QList<TRComprobanteImpago>& aplicaciones);

// The rows of the saved document made into money, inside the caller's transaction. idRecibo gets
// the receipt made (0 when none). False after the failing step was reported: the caller rolls back.
bool GrabarCobroMixto(const TRComprobante& c, const QList<TRComprobanteImpago>& aplicaciones, int& idRecibo);

// The collection the last save of a document recorded with it (the mixed payment's receipt or the
// cash collection); 0 when it recorded none. It outlives the editor: the main window reads it once
// the editor has closed and clears it before opening another.
qint64 IdUltCobroGrabado();
void FijarUltCobroGrabado(qint64 id);
