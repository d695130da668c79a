#pragma once
// The statement of the article list report: code, description, category, stock, cost and one
// price of the articles marked "Figura en Lista", of a set of categories or of a set of articles,
// within the session user's scope.

#include <QString>

struct TParamRptArticulos {
    bool PorDescripcion = false;
    // The price column (an article price column, as ColumnaPrecioArticulo gives it).
    QString ColumnaPrecio;
    // The price with its VAT (the branch option MuestraPreciosConImps).
    bool ConImpuestos = false;
    // A comma list of category codes; used when Ids is empty.
    QString Rubros;
    // A comma list of article ids.
    QString Ids;
    int IdMarca = 0;
};

// The list's numbers rebuilt as integers joined by ",": anything that is not a whole number is
// left out, so the list can only ever name values. Empty when none is left.
QString ListaEnteros(const QString& lista);

// The whole statement; empty when the price column is not an article price column or the list
// names nothing.
QString SqlArticulosRptArticulos(const TParamRptArticulos& p);
