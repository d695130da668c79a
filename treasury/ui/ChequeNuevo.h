#pragma once
// "Datos Cheque": an own cheque drawn on one of the firm's bank accounts, optionally on one of the
// free numbers of its cheque books. The dialog fills the record; storing it is the caller's.

#include "Registros.h"

#include <QList>
#include <QString>
#include <functional>

namespace GanchosCheques {
// The current-account view over the given entries of a company, with its caption.
extern std::function<void(
    const QString& titulo, const TREmpresa& empresa, const QList<TRCCEmpre>& movimientos)>
    verCtaCteMovimientos;
} // namespace GanchosCheques

// The most deferred cheques of a bank the view is given.
constexpr int kMaxChequesDiferidos = 512;

// NOTIdChequeraIN and NOTNroChequesIN are comma lists of the cheque books and numbers the caller's
// unsaved operation already took (empty when none). Returns the modal result; on OK the bank,
// book, number, dates, currency, amount and electronic flag of the record are set.
int AbrirChequeNuevo(TRCheque& Cheque, const QString& NOTIdChequeraIN, const QString& NOTNroChequesIN);
