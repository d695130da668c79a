#pragma once
// The operations of a user's cash box: its current totals, the closing, the plain and cheque
// contributions and withdrawals, the opening, the move between boxes and the recording of an
// external Z closing. Widget-free: the screens ask their questions first and hand the answers here.
//
// Every operation is one transaction: it writes all of its documents and movements or nothing.
// The closing and a move out of a box take the box's row of CajaBloqueos (own company, branch,
// user) FOR UPDATE first, so two closings of one box, or a closing and a move, run one after the
// other; the closing's totals are read under that lock from exactly the movements it stamps.

#include "Registros.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

enum TOperCaja : quint8 { CajaOperAporte, CajaOperRetiro, CajaOperAporteDdeBco, CajaOperAporteChqEnCartera };

// Cash-movement kinds of the box's own operations.
constexpr quint8 kMovCajaCierreContado = 100;
constexpr quint8 kTipoCierreCaja = 101;
constexpr quint8 kTipoCajaRetiro = 108;
constexpr quint8 kTipoCajaAporte = 109;
constexpr quint8 kTipoCierreZ = 80;

namespace GanchosCaja {
// The cost-centre allocation of an amount of a document at a date (accounting). Empty: no
// allocation is offered.
extern std::function<bool(int idComprobante, qint64 idSubCCCpto, double importe, const QDate& fecha)>
    InsertaCentroDeCostosDet;
} // namespace GanchosCaja

// The totals of a box: every amount in the branch's currency except the two foreign ones.
struct TRTotalesCaja {
    double TotalInicContado = 0;
    double TotalInicDivExt = 0;
    double TotalContado = 0;
    double TotalDivisaExt = 0;
    double TotalTarjetasDebito = 0;
    double TotalTarjetasCredito = 0;
    double TotaCheques = 0;
    double TotaTransfer = 0;
    double TotaCtaCte = 0;
    double TotaRetIVA = 0;
    double TotaRetGan = 0;
    double TotaRetIBB = 0;
    double TotaRetSuss = 0;
    double TotaRetOtrs = 0;
    double SaldoContado = 0;
    double SaldoContadoExt = 0;
    // The box total: every movement but transfers, foreign amounts at their currency's rate.
    double TotalCaja = 0;

    friend bool operator==(const TRTotalesCaja&, const TRTotalesCaja&) = default;
};

// The branch's currency and its foreign cash currency (MonedaExtranjeraCaja).
QChar MonedaCaja();
QChar MonedaExtranjeraCaja();

// The open movements of the user's box in the active company and branch dated up to fecha (the
// period a closing at that date takes). False when the query failed.
bool CargarTotalesCaja(const QDate& fecha, int idUsuario, TRTotalesCaja& t);
// The movements a closing stamped.
bool CargarTotalesCierre(int idCierre, TRTotalesCaja& t);

// What a closing leaves in the box for the next period, per currency.
struct TRCierreCaja {
    QDate Fecha;
    double DejaContado = 0;
    double DejaDivisa = 0;
};

// Closes the session user's box at the date: withdraws the balances, records the closing document
// (kind 101) with its totals and payment detail, stamps the open movements up to the date and
// opens the next period with what is left. cierre receives the closing document and totales what
// it closed. False (nothing written) when a number could not be taken or a statement failed;
// "Operación Cancelada." is shown for a numbering failure.
bool RegistrarCierreCaja(const TRCierreCaja& datos, TRComprobante& cierre, TRTotalesCaja& totales);

// A withdrawal or contribution of the closing: no screen, the session user, no category. False
// without writing for an amount of 0 and when the numbering failed. idCierre (not 0) stamps the
// movement with that closing.
bool RegistrarOperCajaAlCierre(
    TOperCaja oper, QChar divisa, int& idComprobante, double importe, const QDate& fecha, int idCierre = 0);

// An operation of the deposits and withdrawals screen.
struct TROperCaja {
    TOperCaja Oper = CajaOperAporte;
    QDate Fecha;
    QString Concepto;
    double Importe = 0;
    QChar Divisa;
    double Cotizacion = 0;
    // The box that holds it; 0 the session user.
    int IdUsuario = 0;
    // The expense category (CajaRub) and its code; 0 none.
    int IdCajaRub = 0;
    int CodigoRubro = 0;
    qint64 IdSubCCCpto = 0;
    // The bank variant: the own cheque as the dialog gave it and the bank company. The portfolio
    // variant: the cheque taken out of the portfolio.
    TRCheque Cheque;
    TREmpresa Banco;
};

// The monthly limit of the category: the refusal text when a withdrawal of importe in the month of
// hoy would pass it; empty when it passes or the category checks no limit.
QString ExcesoLimiteRubro(int idCajaRub, double importe, const QDate& hoy);

// Records the operation; doc receives its document. False, with nothing written, on failure
// ("Operación Cancelada." for a numbering failure).
bool RegistrarOperCaja(const TROperCaja& op, TRComprobante& doc);

// The opening of the session user's box: document kind 109 numbered in the kind-108 series and an
// opening movement.
bool RegistrarInicioCaja(const QDate& fecha, double importe, QChar divisa, double cotizacion, TRComprobante& doc);

// What a move between boxes may take: the giving box's open cash (opening and cash) in the currency.
double DisponibleCaja(int idUsuario, QChar divisa);

struct TRMovimientoCajas {
    int IdUsuarioOrigen = 0;
    QString UsuarioOrigen;
    int IdUsuarioDestino = 0;
    QString UsuarioDestino;
    QDate Fecha;
    double Importe = 0;
    QChar Divisa;
    double Cotizacion = 0;
};

// The first refusal of the move screen's check, in its order; empty when the move may go.
QString ValidarMovimientoCajas(const TRMovimientoCajas& m, double disponible);
// Writes both documents and movements; the available amount is read again under the giving box's
// lock, so two moves at once never take more than the box holds ("El importe a mover, no puede
// ser superior al disponible" and false when it no longer has it).
bool RegistrarMovimientoCajas(const TRMovimientoCajas& m, int& idRetiro, int& idAporte);

// An external Z closing: the document of kind 80 at the point of sale and number with its total
// split at the rate, and its VAT row. False when it could not be written.
struct TRCierreZExterno {
    QDate Fecha;
    int IdPtoVta = 0;
    QString NroPtoVta;
    QString Numero;
    double Total = 0;
    int IdTasaIVA = 0;
    double PorcIVA = 0;
};
void NetoEIvaCierreZ(double total, double porcIVA, double& neto, double& iva);
bool RegistrarCierreZExterno(const TRCierreZExterno& z, TRComprobante& doc);

// The users that keep a cash box (active, UsaCaja) by name; soloId (not 0) keeps only that user,
// excluirId (not 0) leaves that one out.
struct TRUsuarioCaja {
    int IdUsuario = 0;
    QString Usuario;
};
QList<TRUsuarioCaja> UsuariosCaja(int soloId = 0, int excluirId = 0);

// The expense categories of the active own company and branch, by code.
struct TRRubroCaja {
    int IdCajaRub = 0;
    int Codigo = 0;
    QString Nombre;
};
QList<TRRubroCaja> RubrosCaja();
