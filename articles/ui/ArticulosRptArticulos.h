#pragma once
// "Reprorte Articulos": the printed list of articles with code, description, stock, cost, one price
// and category, previewed on screen. The price is the one of the price type in use (the central
// data module's current price type).

#include "RptArticulos.h"
#include "qmkReporte.h"

#include <QString>
#include <functional>

namespace GanchosRptArticulos {
// The brand picker "Seleccione Marca" (its cancel button reads "Sin Marca"): true with the chosen
// brand's id and name, false for none. Empty: no brand is asked.
extern std::function<bool(int& idMarca, QString& nombre)> elegirMarca;
} // namespace GanchosRptArticulos

// The articles of the categories (a comma list of category codes), with the category text in the
// titles; asks for a brand first when the branch uses brands.
void ImprimirArticulosRptArticulos(bool PorDescripcion, bool MuestraCosto, const QString& Rubros, const QString& RubrosTexto);
// The articles of the id list (a comma list of Id_Articulo); nothing for an empty list.
void ImprimirArticulosRptArticulosIds(bool PorDescripcion, bool MuestraCosto, const QString& Ids);

// The report laid out: false (and the "no result" message) when no article matches.
bool ComponerRptArticulos(const TParamRptArticulos& p, bool muestraCosto, const QString& titulo,
    const QString& lineaTitulo, const QString& captionPrecio, TReporteCompuesto& salida);
