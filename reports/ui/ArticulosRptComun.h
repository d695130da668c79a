#pragma once
// What the article reports share on top of the listing frame: display masks on columns and their
// totals, the summary's own caption, the category-and-set text and the pass per currency.

#include "ReporteListado.h"

#include <QChar>
#include <functional>

enum class TPartesFormato { Todo, Detalle, Totales };
// The display mask (GetFormatoPrecio, GetFormatoUnidades …) for the columns and their totals;
// an empty mask means "#,##0.00". prefijo goes before each total's text.
void FormatoColumnas(TListado& l, const QStringList& columnas, const QString& mascara,
    TPartesFormato partes = TPartesFormato::Todo, const QString& prefijo = {});
// The summary's caption in place of the row count's.
void LeyendaResumen(TListado& l, const QString& leyenda);
// The detail element of a column.
TElementoBanda* ElementoDetalle(TListado& l, const QString& columna);
// The category's code, or "name - set name" when the category has a name; one look-up per
// category for the whole report.
std::function<QVariant(const TFilaReporte&)> RubroYConjunto(const QString& columna);

// With no currency "Consulta sin Resultado."; with more than one the information box; then, for
// each currency in order, the report is composed and previewed when it has rows.
void PrevisualizarPorDivisa(
    const QList<QChar>& divisas, const std::function<TReporteCompuesto(QChar divisa, int& filas)>& componer);
