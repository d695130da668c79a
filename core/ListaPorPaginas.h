#pragma once
// Long lists read a page at a time through the query wrapper: the first page when the list opens,
// the next ones as the grid scrolls, the count of rows read apart only when a screen shows it.

#include <QString>
#include <QVariantList>
#include <functional>

class TConsultaPorPaginas;

// The statement of one page, given its clause "LIMIT n OFFSET m" (empty: the whole list). Its
// rows must come in an order that orders every row (the last key unique), so that each page
// follows the rows read before it.
using TSqlPagina = std::function<QString(const QString& limite)>;

// Opens the list by pages of filasPorPagina rows, on the program's connection; sqlTotal counts the
// same rows (empty: only the rows read are counted). The values are bound in order to the "?" marks
// of every page (and of sqlTotal). False (after reporting, with no rows) when the first page could
// not be read.
bool AbrirListaPorPaginas(TConsultaPorPaginas* modelo, const QString& propietario, const QString& componente,
    TSqlPagina sqlPagina, const QString& sqlTotal, int filasPorPagina, const QVariantList& valores = {});
// The same for one SELECT whose own ORDER BY ends it: each page's clause goes at its end.
TSqlPagina SqlPaginaAlFinal(const QString& sql);
