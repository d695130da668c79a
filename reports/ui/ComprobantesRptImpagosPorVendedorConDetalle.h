#pragma once
// Documents with their lines, by company: each document with its header values and its lines, a
// total of balances per company and the final totals.

#include "qmkReporte.h"

#include <QString>

// The documents of the list ("(3,7)" or "3,7") under the company of one of them, titled `titulo`:
// previewed with an empty file name, else written to that PDF file (its folder made when missing).
// Nothing for an empty list. False when nothing was shown or written.
bool PDFComprobantesImpagosEmpresa(const QString& titulo, const QString& ids, const QString& archivoPdf);

TReporteCompuesto ComponerComprobantesConDetalleLista(const QString& titulo, const QString& ids, int* documentos = nullptr);
