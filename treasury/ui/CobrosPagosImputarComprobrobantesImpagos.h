#pragma once
// "Imputar Comprobantes Impagos": the amount of a collection or payment spread over the company's
// unpaid documents, by hand or automatically oldest first.

#include "Registros.h"

// 1 accepted (or no unpaid documents and a payment on account wanted): the array holds the
// documents touched and the amount the total as finally set. 2 cancelled, or no unpaid documents
// and no payment on account: the array is cleared. 0: the amount was 0 or less ("Operación
// Cancelada"). With automatico the dialog is not shown: the amount is applied oldest first.
int AbrirCobrosPagosImputarComprobrobantesImpagos(
    TOperCobranza oper, bool automatico, TAComprobantesImpagos& impagos, TREmpresa& e, double& importe);
