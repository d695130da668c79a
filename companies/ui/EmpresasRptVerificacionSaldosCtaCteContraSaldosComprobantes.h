#pragma once
// "Reporte Verificacion Saldo Cta Contra Saldo Comprobantes": for the companies of the chosen
// classes, the current-account balance beside the open balances of their sales and purchase
// documents and the difference, to find the companies whose ledger and documents disagree.

#include "MovimientosEmpresa.h"

#include <QList>

struct TReporteCompuesto;

// Asks the classes and previews the report; nothing for the class '*' alone or a cancelled choice,
// "Consulta sin Resultado." without rows.
void AbrirEmpresasRptVerificacionSaldosCtaCteContraSaldosComprobantes();

// The report laid out over the rows.
TReporteCompuesto ComponerVerificacionSaldos(const QList<TRVerifSaldoEmpresa>& filas);
