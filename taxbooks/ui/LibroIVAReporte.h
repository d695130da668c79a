#pragma once
// The printed VAT book: the format's columns laid out over the page, the company's titles on every
// page, "Transporte" from the second page on, page totals while lines remain, page and final totals
// after the last line, and the optional summaries by VAT condition and by province on pages of
// their own. Page numbers start at the titles' first page number.

#include "LibroIVA.h"
#include "LibroIVAImpresion.h"
#include "qmkReporte.h"

#include <QDate>

// Lays the book out; the summaries are printed when given.
TReporteCompuesto ComponerLibroIVA(const TFormatoLIVA& formato, const TTitulosLIVA& titulos,
    const QList<TLineaLIVA>& lineas, const QList<TResumenLIVA>* resumenCondIVA = nullptr,
    const QList<TResumenLIVA>* resumenProvincias = nullptr);

// Selects the book's documents and shows the printed book in the preview; the selection is dropped
// afterwards. False when nothing was shown (no format, no documents, a failure reported).
bool ImprimirLibroIVA(TClaseLIva clase, qint64 idFormato, const QString& ptosVta, const QDate& desde,
    const QDate& hasta, const QDate& listado, int idProvincia, bool consecutiva, int proximaPagina, bool agrupar,
    bool ordenPorTipo, bool conResumen, bool porProvincia, bool resumenProvincias, bool soloAutorizados,
    const QString& provincia = QString());

// Element names of the laid-out pages, for whoever reads them.
namespace NombresLibroIVA {
inline const QString NroPagina = QStringLiteral("NroPagina");
inline const QString Transporte = QStringLiteral("Transp"); // + column number 1–32
inline const QString TotalPagina = QStringLiteral("TtlPag"); // + column number
inline const QString TotalPaginaFinal = QStringLiteral("TtlTtlPag"); // + column number
inline const QString Total = QStringLiteral("TtlTtl"); // + column number
inline const QString Detalle = QStringLiteral("Det"); // + column number
inline const QString ResumenDetalle = QStringLiteral("RmDet"); // + column number
inline const QString ResumenNombre = QStringLiteral("RmNombre");
inline const QString ResumenTotal = QStringLiteral("RmTtl"); // + column number
inline const QString ResumenTitulo = QStringLiteral("RmTitulo");
} // namespace NombresLibroIVA
