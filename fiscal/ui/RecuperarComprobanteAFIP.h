#pragma once
// "Recuperar Comprobante AFIP": a document the agency authorised but the database lacks (the
// answer was lost between the agency's approval and the local writing) is rebuilt with one line,
// saved through the document editor, given the agency's CAE and number, and may be cancelled at
// once with a credit note.

#include <QtGlobal>

#include <functional>

// The whole dialogue: point of sale, type, number, and the recovery.
void RecuperarComprobanteAFIP();

// The recovery of a number of the point of sale and the system's type. pedirNumero asks the number
// to recover (false: the user gave up); it is asked again while the number exists locally or the
// agency has no such document. The document is saved only when the editor would give it the
// queried type and the point of sale. The id of the recovered document; 0 when none was saved.
qint64 RecuperarComprobanteFE(int idPtoVta, int tipo, const std::function<bool(qint64& numero)>& pedirNumero);
