#pragma once
// Mailing a saved document to its company as a PDF, with subject and message from the account's
// templates, and mailing a company's account statement. Every PDF is written into the session's
// private temporary folder and deleted after the attempt, whatever happened.

#include "Registros.h"

#include <QDate>
#include <QString>
#include <functional>

struct TReporteCompuesto;

// The document-kind sets the groups of documents are told by.
enum TConjuntoMail { cmFacturasVenta, cmNDebitoVenta, cmNCreditoVenta, cmRemitos, cmRecibos, cmRetencionesPagos };

namespace GanchosCRM {
// The kind belongs to the set (documents).
extern std::function<bool(quint8 tipo, TConjuntoMail conjunto)> perteneceAConjunto;
// The document's abbreviated name and legal number (documents).
extern std::function<QString(int idComprobante)> nombreAbrevYNro;
// The documents the document applies, of any kind, as "(12,15)"; empty when none (documents).
extern std::function<QString(int idComprobante)> idsComprobantesAfectados;
// The province of the first other-tax row whose certificate is the document (documents).
extern std::function<int(int idComprobante)> provinciaRetencion;
// Loads the document's print form and prints it as a PDF into archivo; false when no form loaded
// (the loader has said why). Empty: no printing, the mailing says the PDF could not be made.
extern std::function<bool(const TRComprobante& c, int provincia, const QString& archivo)> imprimirPdfComprobante;
// The report of the company's listed documents, titled, written as a PDF into archivo (reports).
extern std::function<bool(int idEmpresa, const QString& ids, const QString& titulo, const QString& archivo)>
    pdfComprobantesImpagos;
// Saves a prepared report as a PDF, with the printing's check of the folder (printing).
extern std::function<bool(const TReporteCompuesto* reporte, const QString& archivo)> guardaReportePDF;
} // namespace GanchosCRM

// Mails the document; true when it was sent. sinConfirmar mails without the question and without
// the success message; conResumen adds the summary of the documents it applies.
bool EnviarComprobantePorMail(bool sinConfirmar, const TRComprobante& c, bool conResumen);
// Mails the prepared statement report of the company for the period to its EMail address.
void EnviarCtaCtePorMail(const TReporteCompuesto* reporte, const TREmpresa& e, const QDate& desde, const QDate& hasta);
