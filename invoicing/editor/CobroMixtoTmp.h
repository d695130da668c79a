#pragma once
// Plain reads of the open editor's mixed-payment rows (TMP_CompCobroMixto): what a line of the
// surcharge article takes and what the document's payment condition says. Rows deleted in the
// dialog (state 22) do not count; with no editor or draft open the sums are 0 and the text empty.

#include <QString>

// Kinds of cash movement a row stands for (TiposMovimientosCaja).
enum : quint8 {
    kCobroMixtoEfectivo = 3,
    kCobroMixtoTarjetaCredito = 6,
    kCobroMixtoTransferencia = 7,
    kCobroMixtoSaldo = 9,
    kCobroMixtoTarjetaDebito = 15,
    kCobroMixtoCtaCte = 16,
};

// Sums over the draft's live rows, 0 when there are none.
double GetTotalCobroMixto();
double GetTotalCobroMixtoConRecargo();
double GetTotalCobroMixtoEfectivo();
double GetTotalCobroMixtoSaldo();
double GetTotalCobroMixtoCtaCte();
// The sum of the rows' card surcharges.
double GetTotalRecargoCobroMixto();
// The payment text walking the rows in their order: with soloTarjetas the credit cards alone
// (the description of the surcharge line), otherwise every means of payment (the document's
// payment condition).
void GetDetalleCobroMixto(bool soloTarjetas, QString& texto);

// The rows cover the document's total in cash alone (both brought to 2 decimals).
bool EsCobroMixtoTotalEnEfectivo();
// Every row of the draft removed (the branch uses the mixed payment): the document moved to another
// point of sale and is paid anew.
bool BorrarCobroMixto();
// A document built by a caller with a means of payment: one row of that means for the whole total.
bool CargarCobroMixtoXParametro(double total);

// ---- Rows the mixed-payment dialog writes ----
// A card row on the plan (credit 6 or debit 15): the server takes the instalments and surcharge from
// the plan and computes the surcharge (truncated at 9 decimals), the instalment and the total.
bool AgregarTarjetaCobroMixto(quint8 tipoMovCaja, qint64 idTarjetaPlan, double importe);
// A transfer row to the bank company.
bool AgregarTransferenciaCobroMixto(int idBanco, double importe);
// Cash, balance in favour or current account: added to the live row of that kind or a new one.
bool AgregarImporteCobroMixto(quint8 tipoMovCaja, double importe);
// The row marked deleted (state 22).
bool EliminarFilaCobroMixto(qint64 idCompCMixto);
// Whether the draft has a live row of the kind.
bool HayFilaCobroMixto(quint8 tipoMovCaja);
