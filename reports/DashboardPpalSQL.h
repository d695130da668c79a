#pragma once
// The dashboard's main page: the firm's position of the active own company at a glance. The
// balances, the cash on hand and the valued stock are first copied to temporary tables of the
// connection, in the currency to show; each figure is then one sum over them (or over the cheques).

#include "DashBoardConfig.h"

#include <QDateTime>
#include <QString>

// The statements that rebuild SaldosTMP, CajaEftTMP and StockValTMP, one per line group, for the
// script runner; only the tables of the figures switched on (empty when none is).
QString ScriptDashboardTemporales(const TDashBoardConfig& c, qint64 idEntidad);

// Each figure's query over the temporary tables, with the settings' lists (already parsed).
QString SqlDashSaldosAlDebe(const TDashBoardConfig& c);
QString SqlDashSaldosAlHaber(const TDashBoardConfig& c);
QString SqlDashCajaEft();
QString SqlDashStockVal(const TDashBoardConfig& c);
QString SqlDashChqEnCartera(qint64 idEntidad);
QString SqlDashChqRechazados(qint64 idEntidad);

// The figures of the page; one whose flag is off stays 0 and is never queried. The stock in
// delivery notes is not computed.
struct TFigurasDashboard {
    double SaldosAlDebe = 0;
    double CajaEft = 0;
    double StockAlCosto = 0;
    double ChqEnCartera = 0;
    double StockRemitido = 0;
    double SaldosAlHaber = 0;
    double ChqRechazados = 0;

    double totalActivo() const
    {
        return SaldosAlDebe + CajaEft + StockAlCosto + ChqEnCartera + StockRemitido;
    }
    double totalPasivo() const { return SaldosAlHaber + ChqRechazados; }
    double diferencia() const { return totalActivo() - totalPasivo(); }
};

// Rebuilds the temporary tables on the program's connection and reads the flagged figures. False
// when a statement failed (reported); the figures read until then are kept.
bool CalcularFigurasDashboard(const TDashBoardConfig& c, qint64 idEntidad, TFigurasDashboard& f);

// "RESULTADO POSITIVO : <amount>" when the difference is above 0, "RESULTADO NEGATIVO : …" else.
QString TituloResultadoDashboard(double diferencia);
// "<day name> dd/MM/yyyy HH:mm:ss".
QString TextoRelojDashboard(const QDateTime& fechaHora);
