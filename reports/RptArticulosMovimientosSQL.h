#pragma once
// The article movement reports over the document lines (Ventas): one line per stored line (of a
// company, of an article, purchased, purchased from a supplier, all of them in detail), totals by
// month and by year, the bought and sold quantity of each article, and the totals per article.
//
// Lines carry their sign: credit notes are stored with negative quantities, so their amounts
// subtract wherever they enter. The amount of a line is its quantity times the price after the
// line's and the document's discounts, worked out in double precision as the program's discount
// routine does; where a report converts to pesos the price is multiplied by the line's rate first.
//
// The header values of a line (point of sale and number, company code and name, the buyer's VAT
// condition) come from Facturas joined by Id_Comprobante, names from joins on their tables: these
// reports run over the whole line table, so no stored function that reads a table is called per
// line.

#include "Registros.h"
#include "RptVencimientosPagosSQL.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlQuery;

// The user's choices, as the report forms keep them.
struct TParamMovArticulos {
    QDate Desde;
    QDate Hasta;
    QString WhereInRubros; // "1,2,3"
    QString Rubros; // the range as typed
    QString ConjDeCompro; // the kinds' codes
    QString ConjuntoTitulo;
    QString IdsPtosVtsIN; // empty: every point of sale
    TREmpresa E; // the company (the supplier in the purchases from one)
    TREmpresa V; // the seller
    quint16 IdCatEmp = 0;
    QString NomCatEmp;
    quint16 IdCatVen = 0;
    QString NomCatVen;
    int IdArticulo = 0;
    QString CodigoArticulo;
    quint16 IdMarca = 0; // 0: every brand
    bool OrdXVendido = false;
};

enum class TRptMovArticulos { DeEmpresa, DeUnArticulo, Comprados, CompradosAProveedor };

// The unit price after both discounts, in double precision, of a price expression.
QString SqlPrecioConDescuentos(const QString& precio);

// The currencies present, for the reports that print one report per currency.
QStringList SqlDivisasMovArticulos(TRptMovArticulos r, const TParamMovArticulos& p);
// The lines of one currency (the purchased reports, which convert to pesos, ignore it).
QStringList SqlMovArticulos(TRptMovArticulos r, const TParamMovArticulos& p, QChar divisa);
TTitulosRpt TitulosMovArticulos(TRptMovArticulos r, const TParamMovArticulos& p);

// Every line of the period in detail, in pesos, with the buyer's VAT condition.
QStringList SqlDivisasMovTodosDetallado(const TParamMovArticulos& p);
QStringList SqlMovTodosDetallado(const TParamMovArticulos& p, QChar divisa);
TTitulosRpt TitulosMovTodosDetallado(const TParamMovArticulos& p);
// The same lines summed by the buyer's VAT condition and by rate (21, 10.5, any other as 0).
QStringList SqlIvaMovTodosDetallado(const TParamMovArticulos& p, QChar divisa);

// The closing VAT table: one row per condition of the table and its "Totales" row. The rates are
// compared exactly; other conditions stay out of the table.
struct TFilaTablaIva {
    double NetTot = 0, IvaTot = 0, Net21 = 0, IVA21 = 0, Net105 = 0, IVA105 = 0, Tot = 0;
};
struct TTablaIva {
    // Consumidor Final, Monotributo, Resp. Inscripto, Resp. No Inscripto, Exento: codes 1, 7, 2, 3, 4
    TFilaTablaIva Filas[5];
    TFilaTablaIva Totales; // its Tot adds the lines' sale amounts
};
inline constexpr int kCondicionesTablaIva[5] = { 1, 7, 2, 3, 4 };
// Adds one group of lines (condition, rate, net, VAT, sale amount) to the table.
void SumarTablaIva(TTablaIva& t, int condicion, double tasa, double neto, double iva, double venta);
// Runs SqlIvaMovTodosDetallado and builds the table.
bool LeerTablaIva(const QString& propietario, const QStringList& sql, TTablaIva& t);

// Totals per month, in pesos.
QStringList SqlMovTotalesMensuales(const TParamMovArticulos& p);
TTitulosRpt TitulosMovTotalesMensuales(const TParamMovArticulos& p);
// The years month by month, the sale amounts as the server's FORMAT texts, closed by "Totales".
QStringList SqlMovTotalesAnuales(const TParamMovArticulos& p);
TTitulosRpt TitulosMovTotalesAnuales(const TParamMovArticulos& p);

// Bought and sold quantity of each article of the categories in the period, into the connection's
// temporary table ArtMovsCompVend_TMP; one statement per step, the totals from one grouped query.
QStringList ScriptMovCompraVenta(
    const TParamMovArticulos& p, const QString& tiposCompras, const QString& tiposVentas);
// The view's rows, by code.
QString SqlMovCompraVentaGrilla();

// Totals per article of one currency into the connection's temporary table VTMP; idEntidadStock
// is the own company whose stock is shown.
QStringList SqlDivisasMovTodos(const TParamMovArticulos& p);
QStringList ScriptMovTodos(const TParamMovArticulos& p, QChar divisa, qint64 idEntidadStock);
// The report's rows over VTMP.
QString SqlMovTodosReporte();
TTitulosRpt TitulosMovTodos(const TParamMovArticulos& p, const QString& nombreDivisa);

// Runs one statement, forward only, under the form's name.
bool AbrirRptMovArticulos(const QString& propietario, const QStringList& sql, QSqlQuery& q);
// Runs the statements one by one; false at the first that fails.
bool EjecutarScriptMovArticulos(const QString& propietario, const QStringList& script);
// The currency codes the statement lists, in its order.
QList<QChar> DivisasMovArticulos(const QString& propietario, const QStringList& sql);
