#pragma once
// Short questions to the agency on the firm's shared access tickets: the last number the
// electronic-invoicing service holds for a point of sale and type, the CAE of one document, a
// taxpayer in the agency's registry and the verification of a received document.

#include <QDate>
#include <QString>
#include <QtGlobal>

struct TREmpresa;
struct TRComprobante;
struct ComprobanteConsultadoFE;

// The last number authorised for the point of sale (its id and number) and the system's document
// type; 0 when anything fails (the reason is shown). The ticket is kept for the next call.
int ConsultarUltNroFE(int idPtoVta, quint16 nroPtoVta, quint8 tipo);

// The CAE and its due date the agency holds for the document number; false when it has none or
// could not be asked.
bool ConsultarCAEFE(quint16 idPtoVta, quint16 nroPtoVta, quint16 tipo, int numero, QString& cae, QDate& vto);

// What the agency holds of one number of the point of sale and the system's type: export types
// through the export service (the customer's country CUIT as DocNro, type 80), the rest through the
// invoicing service. Hallado fills c; NoHallado means the agency refused (its text was shown);
// SinConexion, that the certificate check or the login failed (each said why).
enum class ConsultaComprobanteFE { Hallado, NoHallado, SinConexion };
ConsultaComprobanteFE ConsultarComprobanteAFIP(int idPtoVta, int tipo, qint64 numero, ComprobanteConsultadoFE& c);

// The taxpayer of the CUIT in the agency's registry (always the production service): true when it
// answered; the company record is then cleared and filled, and estadoClave holds the state of the
// tax id.
bool ConsultarPadronAFIP(const QString& cuit, TREmpresa& empresa, QString& estadoClave);

// The agency's verification of a received document's authorisation code (the record's CAIE, or the
// one stored with the document): true when the agency confirms it. The answer is waited for at
// most segundosLimite.
bool ConstatarComprobanteFE(const TRComprobante& comprobante, int segundosLimite = 60);

// The registry's address (INI URLPadron / URLPadronHomologacion) and the verification service's.
QString DireccionPadronAFIP(bool test);
QString DireccionWSCDC(bool test);
