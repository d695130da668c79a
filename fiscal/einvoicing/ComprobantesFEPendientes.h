#pragma once
// The active company's electronic documents saved but not yet authorised, as the pending-documents
// screen lists them, and the CAE a technical user stores by hand for one of them.

#include <QDate>
#include <QString>
#include <functional>

class QSqlQueryModel;

struct TRComprobante;

namespace GanchosFE {
// Registers a sales document for dispatch. Empty until dispatch is built: nothing is registered.
extern std::function<void(const TRComprobante& c)> insertarExpedicionComprobante;
} // namespace GanchosFE

// The ids of the pending documents as "12,15" (empty when none).
QString IdsComprobantesFEPendientes();

// The list: Id_Comprobante, Id_PtoVta, NroComprobanteLegal, TipoComprobante, CodigoEmpresa,
// NombreEmpresa, CodigoEmisor, NroPtoVta, NroComprobante, Fecha, Total, Saldo, Estado,
// TipoAbreviado, EstadoSTR; only documents the session user may see.
QString SqlComprobantesFEPendientes(const QString& ids);
// Over the ids given, so that a reread keeps the rows of the last list.
bool AbrirComprobantesFEPendientes(QSqlQueryModel* modelo, const QString& ids);

// Stores the CAE the agency holds for the number and gives the document that number, together.
// Refused (false, with the documents' message) when another document of the point of sale and type
// already carries the number.
bool FijarNroYCAEFE(int idComprobante, int idPtoVta, int tipo, int numero, const QString& cae, const QDate& vto);
