#pragma once
// The documents listing: one line per document with its type and legal number, dates, company,
// seller, amounts, balance, exchange rate and state, with page and final totals.

#include "qmkRConj.h"
#include "qmkReporte.h"

#include <QStringList>

// From the menu: types and states, dates and filters, then the listing; again until the types
// and states are cancelled.
void AbrirComprobantesRptComprobantes();
// The listing of the documents of the id list ("3,7,12"); nothing for an empty list.
void RptComprobantesLista(const QString& ids);

// The report over the statement's rows; `estados` is the set the user chose (annulled documents
// print their amounts and count in the totals only when "Anulado" is in it).
TReporte DeclararRptComprobantes(const QString& titulo, const QString& tituloEtiqueta, const SetOfEstadoComprobante& estados);
TReporteCompuesto ComponerRptComprobantes(const QStringList& sql, const QString& titulo, const QString& tituloEtiqueta,
    const SetOfEstadoComprobante& estados, int* filas = nullptr);
