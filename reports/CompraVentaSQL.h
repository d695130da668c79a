#pragma once
// Company- and category-oriented views of the movements: each company's last document of the
// chosen kinds, the sales lines company by company (one report per currency), and the totals of
// each article category.

#include "Registros.h"
#include "RptVencimientosPagosSQL.h"
#include "qmkRConj.h"

#include <QDate>
#include <QString>
#include <QStringList>

// ---- Last purchase or sale ----
struct TParamUltCompraVenta {
    QString Tipos; // kinds' codes
    QString TituloTipos; // "Comprados"
    QString IdsPtosVta; // empty: every point of sale
    SetOfClasesEmpresas Clases; // '*' or empty: every class
    int IdZona = 0;
};
// Every company of the scope with the id, date and legal number of its last document of the
// kinds (the highest id), the days since, and nothing for a company without any: those go last.
QStringList SqlUltCompraVenta(const TParamUltCompraVenta& p);
QString TituloUltCompraVenta(const TParamUltCompraVenta& p);

// ---- Operations by company ----
struct TParamMovPorEmpresas {
    QDate Desde;
    QDate Hasta;
    QString Rubros; // SQL list
    QString RubrosRango; // as typed
    TREmpresa Vendedor; // IdEmpresa 0: every seller
    int IdZona = 0;
    QString CodigoZona;
    quint16 IdCategoria = 0;
    QString Categoria;
};
QStringList SqlDivisasMovPorEmpresas(const TParamMovPorEmpresas& p);
// The lines of the currency, company by company in the order of their completed codes, with the
// company's data for its header.
QStringList SqlMovPorEmpresas(const TParamMovPorEmpresas& p, const QString& divisa);
TTitulosRpt TitulosMovPorEmpresas(const TParamMovPorEmpresas& p);

// ---- Totals by category ----
struct TParamTotalesRubros {
    QDate Desde;
    QDate Hasta;
    QString Rubros;
    QString RubrosRango;
    QString Tipos;
    QString IdsPtosVta;
};
QStringList SqlTotalesRubros(const TParamTotalesRubros& p);
TTitulosRpt TitulosTotalesRubros(const TParamTotalesRubros& p);

// The order the company ranking's order dialog gives: "Código", "Nombre", "TotVta", "Diferencia"
// or "Porcentaje".
QStringList OrdenesCompraVenta();
