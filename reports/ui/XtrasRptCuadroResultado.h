#pragma once
// "Cuadro de Resultado": month by month between two dates, what was sold, bought, collected and
// paid, the delivery notes and quotations, and the two differences.

#include "qmkReporte.h"

#include <QDate>

void AbrirXtrasRptCuadroResultado();
TReporte DeclararCuadroResultado(const QString& titulo);
TReporteCompuesto ComponerCuadroResultado(const QDate& desde, const QDate& hasta, int* filas = nullptr);
