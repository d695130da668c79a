#pragma once
// The company ranking: what each company bought from the firm in a period (net sales, cost, the
// difference and the margin), ordered as the user asks; with the companies without movements
// every company of the chosen classes is listed, those without lines at zero.

#include "Registros.h"
#include "RptVencimientosPagosSQL.h"
#include "qmkRConj.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct TParamRanking {
    QDate Desde;
    QDate Hasta;
    SetOfClasesEmpresas Clases; // '*' or empty: every class
    QString Rubros; // SQL list
    QString RubrosRango; // as typed
    QString Tipos; // kinds' codes
    QString IdsPtosVta; // empty: every point of sale
    QString Orden; // "Código" (or empty), "Nombre", "TotVta", "Diferencia", "Porcentaje"
    TREmpresa Vendedor; // IdEmpresa 0: every seller
    bool SinMovimientos = false; // companies without lines too
};
// Rows Id_Empresa, Codigo, Nombre, Direccion, Telefono, ImpTotVen, ImpTotCost, Diferencia,
// Porcentaje.
QStringList SqlRanking(const TParamRanking& p);
// The dashboard's form: the kinds and dates given, every class and category, no seller.
TParamRanking ParamRankingPeriodo(const SetOfTipoComprobante& tipos, const QDate& desde, const QDate& hasta);
// Title property and label; the form's caption is the label.
TTitulosRpt TitulosRanking(const TParamRanking& p, bool periodo);
