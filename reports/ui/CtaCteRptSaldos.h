#pragma once
// Current-account balance reports at a date: the debit or credit lists (one report per currency),
// the same per seller, the dashboard's variant over a fixed set of classes, and "Saldos Generales".

#include "CtaCteDatos.h"
#include "qmkRConj.h"
#include "qmkReporte.h"

void AbrirCtaCteRptSDebeHaber(bool alDebe, bool filtraXClaseEmpresa);
void AbrirCtaCteRptSDebeHaberXVendedor();
void AbrirCtaCteRptSDebeHaberClases(bool alDebe, const SetOfClasesEmpresas& clases);
void AbrirCtaCteRptSaldos();

// The debit or credit list over the balances built last (ArmaSaldosCtaCte); filas receives the
// count of companies listed.
TReporteCompuesto ComponerSaldosDebeHaber(
    const TFiltroSaldosCtaCte& f, const QString& titulo, int* filas = nullptr);
// "Saldos Generales" over the balances built last (ArmaSaldosGenerales).
TReporteCompuesto ComponerSaldosGenerales(const QString& titulo, int* filas = nullptr);
