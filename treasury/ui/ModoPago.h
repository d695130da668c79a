#pragma once
// "Seleccione forma de pago": cash, current account or combined payment, among the modes allowed.

#include "qmkRConj.h"

// The chosen payment-condition type: 1 cash, 2 current account, 4 combined. Only the allowed
// modes can be chosen (every mode for an empty set; 5 "ask" allows the combined payment). The
// dialog has no close box and no cancel: it ends only with a choice.
quint8 AbrirModoPago(const Conjunto256& permitidos);
