#pragma once
// "Movimientos de Caja": the cash movements between two dates filtered by type, currency and
// user, with totals, printable; and the inflow and outflow summary "Consulta de Entrada y Salida
// de Valores" per kind of value, with its drill-down into the movements.

#include "DtModCaja.h"
#include "qmkRConj.h"
#include "qmkReporte.h"

#include <QDate>

class QSqlQueryModel;

void AbrirCajaMovimientos(TReporteCaja TR);
void AbrirCajaMovimientosXParametros(const Conjunto256& SOBTipoMovsCaja, int IdUsr, int IdSuc, bool SoloMovCjaAct,
    qint64 IdEnt, const QDate& FDesde, const QDate& FHasta);
void AbrirCajaEntradasSalidasMuestra();

// The summary's printed report over its rows.
TReporteCompuesto ComponerCajaEntradasSalidasRpt(const QSqlQueryModel& filas, const QDate& desde, const QDate& hasta);
