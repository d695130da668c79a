#pragma once
// Small questions about stored documents, one query each: the kind, state, dates and user of an
// id, its name and legal number as text, the id of a document given its legal number, the latest
// document of a company, counts, totals and balances over lists of ids, and the flags of the
// calculated snapshot (electronic, authorised, fiscal, by concepts).
//
// A missing row answers 0, an empty text, a null date or false. Lists of ids travel as text, the
// ids joined by "," ("3,7,12"); a list given that is not such a text (surrounding parentheses
// aside) counts as empty, so nothing but ids reaches the statement. Empty sets of kinds or states
// and null dates add no condition.

#include "Registros.h"
#include "qmkRConj.h"

#include <QDate>
#include <QString>

// ---- One document -------------------------------------------------------------------------------

int GetTipoComprobanteXId(int idComprobante);
quint8 GetEstadoComprobante(int idComprobante);
QDate GetFechaComprobante(int idComprobante);
QDate GetVenceComprobante(int idComprobante);
bool GetAfectoStockComprobante(int idComprobante);
// The user name of who entered it.
QString GetUsuarioComprobante(int idComprobante);
QString GetNombreAbrevTipoCompXId(int idComprobante);
// The kind's name, a blank and the legal number; empty for id 0 or a missing header.
QString GetNombreYNroComprobante(int idComprobante);
QString GetNombreAbrevYNroComprobante(int idComprobante);
// The abbreviated names and legal numbers of the listed documents, in date order, joined by ",".
QString GetNombresAbrevYNroComprobantes(const QString& ids);

// ---- Ids by number ------------------------------------------------------------------------------

int GetIdComprobanteXNro(int tipo, int idPtoVta, const QString& numero);
int GetIdComprobanteEmisorXNro(int tipo, int idEmisor, const QString& nroPtoVta, const QString& numero);
// By point-of-sale text and number compared as integers, of the company for purchase kinds; the
// header found is read into c (cleared when none). True when it was read.
bool GetIdComprobanteEmpresaXNro(
    int tipo, int idEmpresa, const QString& nroPtoVta, TRComprobante& c, const QString& numero);

// ---- A company's documents ----------------------------------------------------------------------

// The company's latest document of the kinds (neither annulled nor deleted), by id, date or
// number; 0 for an empty set.
int GetIdUltComprobanteEmpresa(const SetOfTipoComprobante& tipos, int idEmpresa);
int GetIdUltComprobanteEmpresaXFecha(const SetOfTipoComprobante& tipos, int idEmpresa);
int GetIdUltComprobanteEmpresaXNro(const SetOfTipoComprobante& tipos, int idEmpresa);
// The newest delivery note of the kind in state 8 ("No Facturado"); 0 for other kinds.
int GetIdUltComprobanteEmpresaEstado(int tipo, int idEmpresa);
int GetCantComprobantesTipoEmpresa(int tipo, int idEmpresa);
int GetCantComprobantesEmpresa(int idEmpresa, const SetOfTipoComprobante& tipos,
    const SetOfEstadoComprobante& estados, const QDate& desde, const QDate& hasta);
// The same count, with the ids in lista.
int GetCantIdsComprobantesEmpresa(int idEmpresa, const SetOfTipoComprobante& tipos,
    const SetOfEstadoComprobante& estados, const QDate& desde, const QDate& hasta, QString& lista);
// The ids within the user's scope, of any company for company 0; the count as result.
int GetIdsComprobantes(int idEmpresa, const SetOfTipoComprobante& tipos,
    const SetOfEstadoComprobante& estados, const QDate& desde, const QDate& hasta, QString& lista);
// The same for one company; nothing for company 0.
int GetIdsComprobantesEmpresa(int idEmpresa, const SetOfTipoComprobante& tipos,
    const SetOfEstadoComprobante& estados, const QDate& desde, const QDate& hasta, QString& lista);
// The sum of Total of the first kind found (own branch and company within the user's scope).
double GetTotalesXTipoEmpresa(bool porEmpresa, int idEmpresa, const SetOfTipoComprobante& tipos,
    const SetOfEstadoComprobante& estados, const QDate& desde, const QDate& hasta);
int GetCantCCEmpreComprobante(int idComprobante, int idEmpresa);
// The issuer's latest document of the kind and point of sale with an authorisation code.
bool LeerUltComprobanteEmisorConCAIE(int idEmisor, int tipo, const QString& nroPtoVta, TRComprobante& c);

// ---- Lists of ids -------------------------------------------------------------------------------

int GetCantComprobantesXIds(const QString& ids);
double GetTotalComprobantes(const QString& ids);
// Cut to 2 decimals; 0 on a failure.
double GetSaldoComprobantes(const QString& ids);
// Keeps in the list the electronic documents that are authorised (autorizados) or not; true when
// any is left, false with the list unchanged otherwise.
bool FiltraComprobantesFEAutorizados(QString& ids, bool autorizados);

// ---- Amounts and the snapshot -------------------------------------------------------------------

// The amount by which the document does not balance, cut to 2 decimals; 0 for id 0 or a failure.
double GetDiferenciaBalanceoComprobante(int idComprobante);
double GetImporteDescuentoComprobante(int idComprobante);
QString GetNroOrdenCompraComprobante(int idComprobante);
bool EsComprobanteConcepto(int idComprobante);
bool EsComprobanteFE(int idComprobante);
bool EsComprobanteFEAutorizado(int idComprobante);
bool EsComprobanteFiscal(int idComprobante);
QString GetCAIEComprobante(int idComprobante);
QDate GetCAIEVtoComprobante(int idComprobante);
// The carrier's id and name (the carrier company's, else the free text of the snapshot).
void GetTransporteComprobante(int idComprobante, int& idTransporte, QString& transporte);
int GetIdLugarEntregaComprobante(int idComprobante);

// ---- Payment terms ------------------------------------------------------------------------------

QString GetDescripcionCondicionPago(int idCondicionPago);
int GetDiasVtoCondicionPago(int idCondicionPago);
// What the three functions above answer for one payment condition (GetTipoCondicionPago's kind
// included), read in one statement: a document's preparation wants all three.
struct TDatosCondicionPago {
    int Tipo = 0;
    QString Descripcion;
    int DiasVto = 0;
};
TDatosCondicionPago LeerDatosCondicionPago(int idCondicionPago);
