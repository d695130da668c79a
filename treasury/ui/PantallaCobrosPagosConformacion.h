#pragma once
// "Cobro/Pago a Empresa - Conformación": how a collection, payment, bank deposit or cheque sale is
// made up (cash, cheques, transfers, cards, withholdings, credit notes, current account) before it
// is saved. The composition itself and its save live in the data layer (CobrosPagosConformacion.h,
// CobrosPagos.h); this screen edits it.

#include "Registros.h"

#include <QDateTime>

// Shows the screen modally: 1 confirmed and saved, 2 cancelled, 3 gone back, 0 not shown (a
// company's withholding registry is out of date). An empty date is the server's now. A
// re-application of an excess leaves the new documents and amount in impagos and importeAImputar.
int AbrirCobrosPagosConformacion(TOperCobranza oper, TOrigenImputacion origen, TAComprobantesImpagos& impagos,
    const QDateTime& fechaImputacion, TREmpresa& e, double& importeAImputar);
