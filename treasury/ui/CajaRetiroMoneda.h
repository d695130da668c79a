#pragma once
// Contributions to and withdrawals from a user's cash box outside any sale or payment: plain, in
// any currency, and contributions by an own cheque or by a cheque from the portfolio.

#include "CajaOperaciones.h"

// The whole operation: the cheque first for the cheque variants, then the screen and the
// recording. True when the screen was accepted.
bool AbrirCajaRetiroMoneda(TOperCaja oper);
