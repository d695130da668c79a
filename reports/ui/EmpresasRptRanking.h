#pragma once
// The company ranking: a grid of what each company bought in a period, with the totals under it,
// and its printed report one key away.

#include "RankingSQL.h"
#include "qmkReporte.h"

// The ranking with its dialogs.
void AbrirEmpresasRptRanking();
// The ranking of the kinds between the dates, every class and category, no seller, no dialogs.
void AbrirEmpresasRptRankingPeriodo(
    const SetOfTipoComprobante& tipos, const QDate& desde, const QDate& hasta);

// Runs the ranking's query and lays out its printed report; filas gets the rows. costos: whether
// the user may see cost figures.
TReporteCompuesto ComponerRanking(const TParamRanking& p, bool periodo, bool costos, int* filas);
