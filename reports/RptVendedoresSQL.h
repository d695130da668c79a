#pragma once
// Sales lines seen by seller: the invoiced amount of each document against the cost of its lines,
// the lines of one seller (or of a seller category), and the documents of a seller with the
// commission of every line, one report per currency. The lines keep no document number nor
// company: both come from the document's header, joined.

#include "Registros.h"
#include "RptVencimientosPagosSQL.h"

#include <QDate>
#include <QString>
#include <QStringList>

// ---- Invoiced with cost ----
// The script that fills the connection's temporary table Ventas_Tmp with the sales lines between
// the dates, and the statement that reads it one row per document.
QStringList SqlFacturadoConCostoTmp(const QDate& desde, const QDate& hasta);
QStringList SqlFacturadoConCosto();
// The sums of the whole table: price and cost.
QString SqlFacturadoConCostoTotales();
TTitulosRpt TitulosFacturadoConCosto(const QDate& desde, const QDate& hasta);

// ---- Lines of a seller ----
struct TParamMovPorVendedor {
    QDate Desde;
    QDate Hasta;
    TREmpresa Vendedor;
    quint16 IdCategoria = 0; // set: every seller of the category, the seller is not used
    QString Categoria; // its name, for the titles
    QString Tipos; // kinds' codes "1,2"
    QString IdsPtosVta; // empty: every point of sale
    QString Rubros; // categories of articles as an SQL list
    quint16 IdMarca = 0; // 0: every brand
};
QStringList SqlMovimientosPorVendedor(const TParamMovPorVendedor& p);
TTitulosRpt TitulosMovimientosPorVendedor(const TParamMovPorVendedor& p);

// ---- Documents with commissions ----
struct TParamConComisiones {
    QDate Desde;
    QDate Hasta;
    TREmpresa Vendedor;
    quint16 IdCategoria = 0;
    QString Categoria;
    bool SoloEstadoPago = false; // paid documents by their payment date
    TREmpresa Empresa; // IdEmpresa 0: every company
    QString Rubros;
};
// The currencies of the documents in range.
QStringList SqlDivisasConComisiones(const TParamConComisiones& p);
// One row per line of each document of the currency (a document without lines of the chosen
// categories gives one row without line); the Doc… columns carry the document's figures on its
// first row only, 0 on the others.
QStringList SqlConComisiones(const TParamConComisiones& p, const QString& divisa);
TTitulosRpt TitulosConComisiones(const TParamConComisiones& p);
