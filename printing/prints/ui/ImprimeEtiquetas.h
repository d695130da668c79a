#pragma once
// Label sheets on the label form the caller has loaded (CargaFormularioEtiqueta), printed on the
// report printer of slot 1 with no preview and no PDF. Every call ends with no form loaded.

#include <QString>

// Address labels of the listed companies (ids joined by commas), by name, one per label position;
// a sheet per page, titled titulo + "_Pag" + the page number.
void ImprimeEtiquetasEmpresas(const QString& titulo, const QString& idsEmpresas);
// A sheet per listed article of the table (the article-label screen's "ListArtsTMP"; any other name
// is refused), the article on every position, printed as many times as its Cantidad.
void ImprimeEtiquetasArticulos(const QString& titulo, const QString& tabla, const QString& idsArticulos);
