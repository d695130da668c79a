#pragma once
// What the cheque-book screen, the cheque listings, the risk report and the issued-cheques calendar
// read and write. Widget-free: the screens in ui/ ask the questions and show the rows.

#include "Registros.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class QSqlQueryModel;

// ---- Cheque books ----

constexpr quint8 kEstadoChequeraDisponible = 33;

// The cheque books of the active own company (GetNombreEstado as EstadoStr), only the available
// ones with soloDisponibles.
bool AbrirChequerasModelo(QSqlQueryModel* modelo, bool soloDisponibles);
// The highest book number of the whole table plus one (1 for an empty table).
int ProximoNroChequera();

struct TDatosChequera {
    int idChequera = 0;
    int nroChequera = 0;
    qint64 nroDesde = 1;
    qint64 nroHasta = 51;
    TREmpresa banco;
    bool esECheque = false;
};
// "El nro. del primer cheque no puede ser superior al último." (and false) when the last number
// is below the first.
bool ValidaNumerosChequera(const TDatosChequera& d);
// A new available book of the active own company, branch and point of sale; its id goes back in
// d. Checks the numbers first.
bool InsertaChequera(TDatosChequera& d);
// Rewrites number, range, bank and user of the book d.idChequera. Checks the numbers first.
bool ActualizarChequera(const TDatosChequera& d);
// The book's number, range, bank id and e-cheque mark; false when there is no such row.
bool LeerChequera(int idChequera, TDatosChequera& d);
// Whether a cheque in any state but deleted was written on the book.
bool ChequeraTieneCheques(int idChequera);
// Gives the book the deleted state.
bool EliminarChequera(int idChequera);
// The book's numbers with the cheque written on each, ordered by number (TMPChqChequera).
bool AbrirNumerosChequeraModelo(QSqlQueryModel* modelo, int idChequera);

// Registers the number as voided: a cheque in state 3 on the book's bank, out of portfolio, with
// the next internal number. Refuses a number that already has a cheque with the box that says so.
bool AnularNroChequera(int idChequera, const QString& nroCheque);
// An own cheque declared expired at the server's moment ahora: refused while ahora is not later
// than the start of its payment date.
bool VencerCheque(int idCheque, const QDateTime& ahora);
// An own cheque reconciled on the date: refused when the date is before the cheque's delivery.
bool ConciliarCheque(int idCheque, const QDate& fecha);

// ---- Listings ----

struct TParamChequesRpt {
    quint8 tipo = 0; // 0 to 9, the listing kind
    QDate desde; // also the date of kind 2
    QDate hasta;
    TREmpresa empresa; // kinds 3 and 4
    bool porFechaDeposito = false; // kinds 3 and 4
    TREmpresa banco; // kinds 5 to 9
};
// The listing's statement.
QString SqlChequesRpt(const TParamChequesRpt& p);
// The preview's title and the page label.
void TitulosChequesRpt(const TParamChequesRpt& p, QString& tituloReporte, QString& tituloPagina);

// ---- Risk by issuer ----

// idBancoReceptor 0: every receiver.
QString SqlChequesRiesgoFinanciero(const QDate& desde, const QDate& hasta, int idBancoReceptor);

// ---- Issued cheques calendar ----

// Totals per payment date and bank of the own cheques from desde to hasta (one day when equal).
QString SqlChqEmitidosXFechaBco(const QDate& desde, const QDate& hasta);
// The own cheques of the day and bank.
QString SqlChequesCalendarioEmitidos(const QDate& fecha, const QString& codigoBanco);
// The own cheques of the last 30 days not reconciled, per bank (empty code) or of one bank.
QString SqlChqNoConciliados(const QString& codigoBanco, bool porBanco);
