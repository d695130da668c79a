#pragma once
// Numbering of documents: preparing a new header with its legal number, the numerator rows of each
// point of sale and kind (next number, copies to print, the CAI of pre-printed forms), the
// duplicate checks and the legal number's text.
//
// Two workstations must never issue the same number. The numerator row of the point of sale and
// kind (the three sibling rows at a point of sale that shares one series among invoices and notes)
// is read with SELECT … FOR UPDATE inside a transaction, and the numerator is advanced in that same
// transaction; a second workstation waits on the row until the first one commits or rolls back.
// The auto-incremental numerators, whose number comes from the highest stored one, are serialised
// on their numerator row the same way.
//
// GuardaComprobanteNuevo numbers the header and runs the caller's save in one transaction, so a
// save that fails leaves the numerator where it was. GetProxNroComprobante alone joins the
// caller's transaction when there is one and otherwise commits the advance at once. Messages shown
// while the numerator row is locked (a number found taken, a failed statement) are held back and
// shown once the transaction owned here has been committed or rolled back, so no workstation waits
// on a lock while a user reads a box.

#include "Registros.h"

#include <QDate>
#include <QString>
#include <functional>

// The CAI of a numerator (authorisation code of pre-printed forms).
struct TRCAINumerador {
    quint16 IdPtoVta = 0;
    QString NroPtoVta;
    quint8 Tipo = 0;
    QString CAI;
    QDate CAIFechaVto;
    int CAICompHasta = 0;

    friend bool operator==(const TRCAINumerador&, const TRCAINumerador&) = default;
};

// ---- New headers --------------------------------------------------------------------------------

// Prepares the header of a new document of the kind for the company: keeps from the record its
// point of sale (id and text), number, dates, province and EsFE flag, clears the rest and stamps
// the session's own company, branch, user and the kind's initial state, the server's time, the
// branch's currency and rate and the company's data; then gives it its number. True when the
// header may be saved; false (after the error box) when its number is already taken.
bool GetProxNroComprobante(const TREmpresa& empresa, quint8 tipo, TRComprobante& c);

// GetProxNroComprobante and then guardar (which writes the header, its lines, stock …) in one
// transaction: true only when both succeeded and the transaction was committed; otherwise nothing
// of either is kept, the numerator included. With conPrimeraSentencia the transaction's start goes
// with its first statement (TransaccionSQL): for a guardar whose first statement, when the
// numbering sends none, goes through ConsultaSQL.
bool GuardaComprobanteNuevo(const TREmpresa& empresa, quint8 tipo, TRComprobante& c,
    const std::function<bool(TRComprobante&)>& guardar, bool conPrimeraSentencia = false);

// The state a new document of the kind starts in.
quint8 GetEstadoInicialComprobante(quint8 tipo);

// ---- Numerator rows -----------------------------------------------------------------------------

// ProximoNro of the numerator; empty text (0) when there is none. Nothing is reserved.
QString GetProxNroPtoVtaTipoTxt(int idPtoVta, int tipo);
qint64 GetProxNroPtoVtaTipo(int idPtoVta, int tipo);
bool IncProxNroPtoVtaTipo(int idPtoVta, int tipo);
// Inside an open transaction: locks the numerator row of the point of sale and kind until that
// transaction ends and gives its next number (existe false, 0, when there is no row). False when
// the statement failed.
bool BloqueaNumeradorPtoVtaTipo(int idPtoVta, int tipo, qint64& proximo, bool& existe);
bool SetProximoNroNumerador(int idPtoVta, int tipo, qint64 numero);
bool EsNumeradorAutoIncremental(int idPtoVta, int tipo);
int GetCopiasNumerador(int idPtoVta, int tipo);
bool SetCopiasNumerador(int idPtoVta, int tipo, int copias);
// Clears the record; false when the numerator has no row.
bool LeerCAINumerador(int idPtoVta, int tipo, TRCAINumerador& cai);
// Nothing for a point of sale or kind of 0.
bool ActualizaCAINumerador(const TRCAINumerador& cai);

// ---- Stored numbers -----------------------------------------------------------------------------

// The highest stored number of the point of sale and kind (own company, neither annulled nor
// deleted); "1" when there is none.
QString GetUltNroComprobantePtoVtaTipo(int idPtoVta, int tipo);
// One more than the highest all-digit number (or last number covered) used; "1" when none.
QString GetProxNroLegalPtoVtaTipo(int idPtoVta, int tipo);
QString GetProxNroLegalNroPtoVtaTipo(const QString& nroPtoVta, int tipo);
// The next gross-income withholding (kind 105) of the point of sale for the province.
QString GetProxNroRetIBProvincia(int idPtoVta, int codigoProvincia);

// Whether the number is taken in the active own company and branch; with mensaje, says so.
bool ExisteNroComprobante(int idPtoVta, int tipo, const QString& numero, bool mensaje);
// By legal number, leading zeros of the point of sale and of the number aside.
bool ExisteComprobanteNroLegal(int tipo, const QString& nroPtoVta, const QString& numero, bool mensaje);
// The same restricted to one issuer (a supplier's document); issuer 0 stands for none stored.
bool ExisteComprobanteProveedor(
    int tipo, int idEmisor, const QString& nroPtoVta, bool mensaje, const QString& numero);

// ---- Legal number -------------------------------------------------------------------------------

// "0001-00000123": the point of sale padded to 4, the number to 8 (kept whole when longer); the
// number alone for an empty point of sale.
QString FormateaNroComprobante(const QString& nroPtoVta, const QString& numero);
// The legal number of a stored header; empty for id 0.
QString GetNroComprobanteFormateado(int idComprobante);
