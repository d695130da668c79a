#pragma once
// Documents with their lines, by company: each document with its header values and its lines, a
// total of balances per company and the final totals.

#include "RptImpagosConDetalleSQL.h"
#include "qmkReporte.h"

#include <QString>

// The documents of the list ("(3,7)" or "3,7") under the company of one of them, titled `titulo`:
// previewed with an empty file name, else written to that PDF file (its folder made when missing).
// Nothing for an empty list. False when nothing was shown or written.
bool PDFComprobantesImpagosEmpresa(const QString& titulo, const QString& ids, const QString& archivoPdf);

TReporteCompuesto ComponerComprobantesConDetalleLista(const QString& titulo, const QString& ids, int* documentos = nullptr);

// The report with its dialogs: chosen types and states, one company or classes, dates.
void AbrirComprobantesRptImpagosPorVendedorConDetalle();
// The unpaid sales documents of one seller, of one zone when chosen, between dates.
void AbrirComprobantesRptImpagos();

// The documents the filters choose, company by company. The unpaid report (impagos) keeps the
// observation caption "Observacion" and prints no purchase order.
TReporteCompuesto ComponerComprobantesConDetalle(
    const QString& titulo, const TParamConDetalle& p, bool impagos, int* documentos = nullptr);
