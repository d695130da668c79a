#pragma once
// The shape every listing report shares: the page header (the common header, the print date, the
// page number and the centred title), the grey column header, the detail in 6-point Arial, the
// page footer with the rows of the page and its totals, and the summary with the rows of the
// report and its totals. The totals are the engine's, so a print from the preview counts again
// from zero. A report states its columns, its query and its titles; this unit does the rest.

#include "qmkReporte.h"

#include <QHash>

class QSqlQuery;

struct TListado {
    TReporte reporte;
    QList<TColumnaReporte> columnas;
    QList<qreal> xs; // left edge of each column
};

// Declares the report: titulo is its title property (the preview's caption), tituloEtiqueta the
// centred title of the page header. `sumas` maps a totalled column to the column summed for it
// (a column that is 0 for the rows the totals leave out); unmapped ones sum themselves.
TListado NuevoListado(const QString& titulo, const QString& tituloEtiqueta, QPageLayout::Orientation orientacion,
    const QList<TColumnaReporte>& columnas, const QHash<QString, QString>& sumas = {});

// Lays the report out over the query's rows; filas gets how many there were.
TReporteCompuesto ComponerListado(const TReporte& reporte, QSqlQuery& q, int* filas = nullptr);
// The same report written straight to a PDF file as it is laid out (ComponerReportePdf).
bool GuardarListadoPdf(const TReporte& reporte, QSqlQuery& q, const QString& archivo, int* filas = nullptr);

// The same for reports of several rows per document: documentos gets the sum of the column
// `cuenta`, which is 1 on a document's first row and 0 on the others.
TReporteCompuesto ComponerContando(
    const TReporte& reporte, QSqlQuery& q, const QString& cuenta, int* documentos);

// With no rows the box "Consulta sin Resultado." and false; else the preview.
bool PrevisualizarListado(const TReporte& reporte, QSqlQuery& q);

// Names of the laid-out elements, for whoever reads the pages.
namespace NombresListado {
inline const QString TituloEtiqueta = QStringLiteral("TitRep");
inline const QString CantRengXPag = QStringLiteral("CantRengXPag");
inline const QString CantReng = QStringLiteral("CantReng");
inline const QString TotalPagina = QStringLiteral("TotalPagina"); // + column
inline const QString TotalFinal = QStringLiteral("TotalFinal"); // + column
} // namespace NombresListado
