#pragma once
// The cash book: every movement of money through a user's cash box (Caja) and the expense rows of
// withdrawals and contributions by category (CajaGas). A movement belongs to the open period of
// its user's box until a cash closing stamps it with the closing's id; a movement greater than 0
// enters the box, less than 0 leaves it.
//
// Writes join the caller's transaction when there is one; a zero id, an empty text and an empty
// date are stored as NULL; amounts are stored rounded to 2 decimals. Movements and expense rows
// follow their document's state (3 annulled, 22 deleted) and are marked, never removed, by the
// writers of documents.

#include "Registros.h"
#include "qmkRConj.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>

// A set of cash-movement kinds (TiposMovimientosCaja).
using TSOBTiposMovsCaja = Conjunto256;

// The kind of a cash report.
enum TReporteCaja : quint8 { CjHistorico, CjSoloEfectivo, CjaSoloChde3 };

// Cash-movement kinds the writers here use.
constexpr quint8 kMovCajaInicioContado = 1;
constexpr quint8 kMovCajaEfectivo = 3;
constexpr quint8 kMovCajaCheque = 4;
constexpr quint8 kMovCajaTransferencia = 7;

// One cash movement (a row of Caja). IdCaja and Estado are not written: the server gives the key
// and a new movement is always active.
struct TRMovCaja {
    qint64 IdCaja = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    int IdPtoVta = 0;
    int IdPtoVtaCaja = 0;
    QDate Fecha;
    QTime Hora;
    quint8 TipoMovCaja = 0;
    QString TipoRubroCaja;
    QString Detalle;
    double Importe = 0;
    QChar Divisa;
    double Cotizacion = 0;
    int IdComprobante = 0;
    quint8 TipoCompOri = 0;
    int IdEmpreOri = 0;
    int IdTarjeta = 0;
    QString NroCupon;
    QString NroIntTarjeta;
    int IdBanco = 0;
    int IdCheque = 0;
    int IdCjaRubGas = 0;
    int IdCierre = 0;
    int IdUsuarioAlta = 0;
    // 0: the session user.
    int IdUsuario = 0;
    quint8 Estado = 0;

    friend bool operator==(const TRMovCaja&, const TRMovCaja&) = default;
};

// One expense row (a row of CajaGas). IdCajaRub is not written; a state of 0 is written as 20.
struct TRCajaGas {
    int IdCajaRub = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    int IdPtoVta = 0;
    int IdComprobante = 0;
    quint8 CompTipo = 0;
    QString CompPtoVta;
    QString CompNro;
    int IdCjaRubGas = 0;
    int Codigo = 0;
    QDate Fecha;
    QString Descripcion;
    double Importe = 0;
    QChar Divisa;
    double ValDivisa = 0;
    quint8 Estado = 0;

    friend bool operator==(const TRCajaGas&, const TRCajaGas&) = default;
};

void LimpiaRMovCaja(TRMovCaja& mov);
void LimpiaRCajaGas(TRCajaGas& gas);

// Writes one movement; false when the statement failed.
bool InsertaCaja(const TRMovCaja& mov);
// Clears the movement and copies the document's company, branch, point of sale, id, kind, date,
// time, company and user (as recorder and as box holder), with the category letter (none for a null
// character). False for a document without id: its callers then write nothing.
bool InicMovCajaDeComprobante(const TRComprobante& c, QChar rubro, TRMovCaja& mov);

// The movements of a saved collection or payment (nothing, false, for a document without id):
// cash in a currency at a rate, one cheque, one bank transfer (the transfer document's total,
// currency and bank). Payments (and bank deposits, cheque sales and financed amounts) leave the
// box, collections enter it.
bool InsertaCajaEfectivo(const TRComprobante& c, QChar divisa, double importe, double cotizacion);
bool InsertaCajaCheque(const TRComprobante& c, const TRCheque& cheque);
bool InsertaCajaTransferencia(const TRComprobante& c, const TRComprobante& transferencia);

// The movements (expense rows) of a document: deleted with borrar, otherwise given the state. False
// for an id of 0 or less and, without a message, when the statement failed.
bool BorrarCajaDeComprobante(int idComprobante, bool borrar, quint8 estado);
bool BorrarCajaGasDeComprobante(int idComprobante, bool borrar, quint8 estado);

// Clears the row and copies the document's own company, branch, point of sale, id, kind, number
// texts and date; the category goes to IdCajaRub. False for a document without id.
bool InicGastoDeComprobante(const TRComprobante& c, int idCajaRub, TRCajaGas& gas);
bool InsertaCajaGas(const TRCajaGas& gas);

// What was moved under the expense category code between the dates (both included): live rows of
// the active own company and branch.
double GetTotalGastosRubro(int codigo, const QDate& desde, const QDate& hasta);
// The cash (opening and cash movements) of a user's box in one currency between the dates (from
// 2000-01-01 to 2200-01-01 when both are empty); with soloCajaActiva only the open period.
double GetSaldoEfectivoCaja(
    int idUsuario, QChar divisa, bool soloCajaActiva, const QDate& desde, const QDate& hasta);
