#pragma once
// "Chequeras Bancos": the firm's cheque books and, on demand, the numbers of one book with the
// cheque written on each; numbers are voided, own cheques declared expired or reconciled there.

#include <QtGlobal>

// Modo has no effect. On return IdChequera holds the current book (0 for an empty list).
quint8 AbrirChequeraABM(quint8 Modo, int& IdChequera);
