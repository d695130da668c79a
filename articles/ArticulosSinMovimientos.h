#pragma once
// The articles of the active own company without a document line of the chosen kinds between two
// dates, with their current stock: idle stock to be found.

#include <QDate>
#include <QString>
#include <functional>

namespace GanchosArticulosSinMovimientos {
// The movements dialog "Movimientos a Incluir" (reports): on OK the comma list of the document
// kinds to count, a title and, unless purchases were chosen, the points of sale ("3,7", empty for
// all). Answers the modal result.
extern std::function<int(QString& tipos, QString& titulo, QString& idsPtosVta)> seleccionarMovimientos;
} // namespace GanchosArticulosSinMovimientos

struct TParamArticulosSinMovimientos {
    QDate Desde;
    QDate Hasta;
    // Comma lists; no kind means no line counts as a movement.
    QString Tipos;
    QString PtosVta;
    bool ConStockCero = true;
};

// Columns: every column of Articulos and Stock, by Codigo. An article moved counts when a line of
// Ventas of the kinds (and points of sale), dated in the range, of the company's rows neither
// annulled nor deleted, names it.
QString SqlArticulosSinMovimientos(const TParamArticulosSinMovimientos& p);
// "Reporte - Articulos sin movimientos entre el " + from + " y " + to.
QString TituloArticulosSinMovimientos(const QDate& desde, const QDate& hasta);
