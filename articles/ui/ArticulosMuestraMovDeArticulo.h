#pragma once
// "Movimientos de un Artículo": the document lines of one article between two dates, with the
// running balance, totals, averages, a chart of prices and quantities and the export to a
// spreadsheet.

#include "MovimientosArticulo.h"
#include "RegistrosArticulos.h"

#include <QtGlobal>

class QDialog;

// Asks for dates and shows every stock-moving line of the article, again and again, until the
// date dialog is cancelled.
void AbrirArticulosMuestraMovDeArticulo(const TRArticulo& Art);
// Asks for dates once and shows every line of the article with the company; TipoComprobante is
// the kind of the document being edited, which decides how the lines are priced.
void AbrirArticulosMuestraMovDeArticuloEmpresa(quint8 TipoComprobante, int IdArticulo, int IdEmpresa);

// The screen filled for one query and not yet shown (the entries above show it modally); the
// caller owns it.
QDialog* CrearArticulosMuestraMovDeArticulo(const TConsultaMovArticulo& consulta, const QString& caption);
