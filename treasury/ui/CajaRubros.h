#pragma once
// "Rubros de Caja": the expense categories of the cash box (editor and picker), the movements of
// one category between two dates and the totals of every category, each with its printed report.

#include "qmkReporte.h"

#include <QDate>

class QSqlQueryModel;

// With Editable false a picker. Id receives the current row's Id_CajaRub whatever the answer.
int AbrirCajaRubros(bool Editable, int& Id);
// Asks the category and the dates; 0 when a step is cancelled or nothing is found.
int AbrirCajaGastosDeRubro();
// The same screen on a code and dates, without questions (annulled rows kept).
int AbrirCajaGastosDeRubroXCodigo(int Codigo, const QDate& Hasta, const QDate& Desde);
int AbrirCajaTotalesPorRubros();

// "Detalle Gastos del Rubro" over the rows of the movements screen.
TReporteCompuesto ComponerCajaGastosDeRubroRpt(const QSqlQueryModel& filas, const QString& titulo);
// "Totales Por Rubros de Caja" over the rows of the totals screen.
TReporteCompuesto ComponerCajaTotalesPorRubrosRpt(const QSqlQueryModel& filas, const QString& titulo);
