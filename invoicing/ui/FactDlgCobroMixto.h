#pragma once
// The mixed-payment dialog "Cobros con recargo" of the document editor: the payment rows of the
// open editor's draft (cash, credit and debit cards on a plan with its surcharge, bank transfers,
// the current account and the balance in favour) composed until they cover the amount.

#include <QString>
#include <functional>

// What the dialog asks of other screens; an empty member takes the program's own screen. Tests
// answer them in its place.
struct TPreguntasCobroMixto {
    // The number dialog "Importe" on the proposed amount; false when cancelled.
    std::function<bool(double& valor)> pedirImporte;
    // The card plans in pick mode.
    std::function<bool(bool debito, qint64& idTarjetaPlan)> elegirPlan;
    // The destination bank among the companies of class B.
    std::function<bool(int& idBanco)> elegirBanco;
};
extern TPreguntasCobroMixto PreguntasCobroMixto;

// Opens the dialog on the amount to collect for the editor's draft; 2 (cancel) at once without a
// draft or for an amount of 0. recargo receives the rows' surcharge whatever the result. Returns the
// modal result.
int AbrirFactDlgCobroMixto(double importe, double& recargo);
