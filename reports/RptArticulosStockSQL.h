#pragma once
// The article listings on stock and prices: articles at or below their minimum stock, the stock
// valued at a price type, the articles with their bill of materials and the articles whose prices
// changed. The stock of an article is worked out once per article (no stored function per row),
// from the stock index rows in state 20, of one warehouse or of all, of one own company or of all.

#include "RptVencimientosPagosSQL.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The own company whose stock the session sees: the active one when the user is bound to it, else
// 0 (all of them).
qint64 EntidadStockSesion();

struct TParamStockCritico {
    bool OrdenPorDescripcion = false;
    bool IncluyeStockCero = false;
    QString RubrosIN;
    QString RubrosTexto;
    int IdDep = 0; // 0: in general
    QString CodDep;
    QString NomDep;
    quint16 IdMarca = 0; // 0: every brand
    bool UsaMarcas = false; // the branch shows brands
    qint64 IdEntidadStock = 0;
};
QStringList SqlStockCritico(const TParamStockCritico& p);
TTitulosRpt TitulosStockCritico(const TParamStockCritico& p);

struct TParamStockValorizado {
    bool IncluyeStockCero = false;
    QString RubrosIN;
    QString RubrosTexto;
    QString NombrePrecio; // the price type's Nombre
    QString ColumnaPrecio; // an Articulos price column, checked by the caller
    int IdProveedor = 0;
    QString CodProveedor;
    QString NomProveedor;
    quint16 IdMarca = 0;
    QString NomMarca;
    bool UsaMarcas = false;
    bool XDeposito = false;
    int IdDep = 0; // one warehouse
    QString IdsDepositos; // several: "3,7", IdDep 0
    QString Ubicacion; // a prefix of the location in the chosen warehouses
    quint8 Orden = 0; // 1 code, 2 description, 3 value ascending, 4 descending, 0 the server's
    qint64 IdEntidadStock = 0;
};
QStringList SqlStockValorizado(const TParamStockValorizado& p);
TTitulosRpt TitulosStockValorizado(const TParamStockValorizado& p);
// The price type's name and its Articulos column (empty when it names no price column).
bool LeerTipoPrecioArticulos(quint8 tipo, QString& nombre, QString& columna);

// Every article of the categories with an active bill of materials, one row per active input,
// ordered by article code and the input's order; EsPrimera is 1 on each article's first row.
QStringList SqlArticulosConInsumos(const QString& rubrosIN);
TTitulosRpt TitulosArticulosConInsumos(const QString& rubrosTexto);

struct TParamPreciosModificados {
    QDate Desde;
    QDate Hasta;
    QString RubrosIN;
    QString RubrosTexto;
    bool PorDescripcion = true;
    bool TodosLosPrecios = false;
    QString NombrePrecio;
    bool ConImpuestos = false;
};
QStringList SqlPreciosModificados(const TParamPreciosModificados& p);
TTitulosRpt TitulosPreciosModificados(const TParamPreciosModificados& p);
// A price with its VAT: price × (GravadoIVA / 100) × (1 + rate / 100), a zero divisor giving 0.
double PrecioConImpuestos(double precio, double gravadoIVA, double alicuota);

// Runs one statement of these reports, forward only.
bool AbrirRptArticulosStock(const QString& propietario, const QStringList& sql, QSqlQuery& q);
