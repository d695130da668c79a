#include "DashboardPpalSQL.h"

#include "ConsultaSQL.h"
#include "ScriptSQL.h"
#include "qmkFecha.h"
#include "qmkGanchos.h"
#include "qmkNumero.h"
#include "qmkString.h"

namespace {

const QString kProp = QStringLiteral("FrmDashboardPpal");

// The class and left-out companies of a balance, from the parsed settings.
QString condicionesSaldo(const QString& clases, const QString& excluidas)
{
    QString s;
    const QString c = ListaClasesSql(clases);
    if (!c.isEmpty())
        s += QStringLiteral("\n      AND(Clase IN (") + c + QStringLiteral("))");
    QString ids;
    if (NormalizarIdsIN(excluidas, ids) && !ids.isEmpty())
        s += QStringLiteral("\n      AND NOT(Id_Emp IN (") + ids + QStringLiteral("))");
    return s;
}

double valor(const QString& componente, const QString& sql, bool& ok)
{
    bool bien = true;
    const QVariant v = ValorSQL(sql, kProp, componente, &bien);
    if (!bien)
        ok = false;
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

QString ScriptDashboardTemporales(const TDashBoardConfig& c, qint64 idEntidad)
{
    const QString id = QString::number(idEntidad);
    const QString d = SqlStr(QString(c.DivisaAMostrar));
    // Each table is written once: an amount in another currency than the one to show is multiplied
    // by that currency's rate as it is read (a currency without a rate is taken as it is). The stock
    // is valued by article: its rows (one per deposit, lot, series) are summed first, and the sum
    // takes cost, currency and category from the article in one join; the total is the same as
    // row by row, with a fifth of the rows to write.
    const auto enDivisa = [&d](const char* importe, const char* divisa) {
        return QStringLiteral(
            "IF(%2 = %3, %1, %1 * IFNULL((SELECT V.Valor FROM Divisas AS V WHERE V.Codigo = %2 "
            "LIMIT 1), 1))")
            .arg(QLatin1String(importe), QLatin1String(divisa), d);
    };
    // The tables live only while the page reads its sums, on this connection: they are written in
    // fixed-length rows without a transaction log (the engine the server keeps its own temporary
    // tables in), which halves what writing 50,000 balances costs. A table whose figures are all
    // switched off is not built, and a balance of 0 adds to no figure.
    const auto tabla = [](const char* nombre, const QString& select) {
        return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;\n"
                              "CREATE TEMPORARY TABLE %1 ENGINE=Aria TRANSACTIONAL=0 ROW_FORMAT=FIXED\n")
                   .arg(QLatin1String(nombre))
            + select + QStringLiteral(";\n");
    };
    QString s;
    if (c.ActivosSaldosAlDebe || c.PasivosSaldosAlHaber)
        s += tabla("SaldosTMP",
            QStringLiteral("  SELECT Id_Emp, Divisa, Clase, %2 AS Saldo\n"
                           "  FROM CCEmpreInxSaldos\n"
                           "  WHERE NOT(Estado IN (3,22))\n"
                           "        AND(Id_Entidad = %1)\n"
                           "        AND NOT(Saldo = 0)")
                .arg(id, enDivisa("Saldo", "Divisa")));
    if (c.ActivosCajaEft)
        s += tabla("CajaEftTMP",
            QStringLiteral("  SELECT CodDivisa, %2 AS ImporteEft\n"
                           "  FROM CajaINX\n"
                           "  WHERE (Id_Cierre IS NULL)\n"
                           "        AND NOT(Estado IN (3,22))\n"
                           "        AND(TipoMovCaja = 3)\n"
                           "        AND(Fecha <= CURDATE())\n"
                           "        AND(Id_Entidad = %1)")
                .arg(id, enDivisa("Importe", "CodDivisa")));
    if (c.ActivosStockVal)
        s += tabla("StockValTMP",
            QStringLiteral("  SELECT S.Id_Articulo, A.Divisa AS CodDivisa, A.Rubro,\n"
                           "         %2 AS ValorStock\n"
                           "  FROM (SELECT Id_Articulo, SUM(Stock) AS Stock\n"
                           "        FROM StockInx\n"
                           "        WHERE NOT(Estado IN (3,22))\n"
                           "              AND(Id_Entidad = %1)\n"
                           "        GROUP BY Id_Articulo) AS S\n"
                           "  LEFT JOIN Articulos AS A ON (A.Id_Articulo = S.Id_Articulo)")
                .arg(id, enDivisa("(S.Stock * A.CostoUltimaCompra)", "A.Divisa")));
    return s;
}

QString SqlDashSaldosAlDebe(const TDashBoardConfig& c)
{
    return QStringLiteral("SELECT SUM(Saldo)AS SaldoAlDebe\nFROM SaldosTMP\nWHERE (Saldo > 0)")
        + condicionesSaldo(c.ActivosSDebeClasesEmpIN, c.ActivosSDebeNOTEmpIN);
}

QString SqlDashSaldosAlHaber(const TDashBoardConfig& c)
{
    return QStringLiteral(
               "SELECT zttables.PasarAPositivo(SUM(Saldo))AS SaldoAlHaber\nFROM SaldosTMP\nWHERE (Saldo < 0)")
        + condicionesSaldo(c.PasivosSHaberClasesEmpIN, c.PasivosSHaberNOTEmpIN);
}

QString SqlDashCajaEft()
{
    return QStringLiteral("SELECT SUM(ImporteEft)AS TlEfectivo\nFROM CajaEftTMP");
}

QString SqlDashStockVal(const TDashBoardConfig& c)
{
    QString ids;
    const bool excluye = NormalizarIdsIN(c.ActivosStockValNOTIdArtsIN, ids) && !ids.isEmpty();
    const bool rango = c.ActivosStockValRubrosIN.trimmed() != QLatin1String("0-2047");
    QString rubros;
    if (rango) {
        rubros = RubrosStockSql(c);
        if (rubros.isEmpty())
            rubros = QStringLiteral("NULL");
    }
    QString s = QStringLiteral("SELECT SUM(ValorStock)AS StockValCosto\nFROM StockValTMP");
    if (!excluye && !rango)
        return s;
    s += QStringLiteral("\nWHERE ");
    if (excluye)
        s += QStringLiteral("NOT(Id_Articulo IN(") + ids + QStringLiteral("))");
    if (excluye && rango)
        s += QStringLiteral(" AND ");
    if (rango)
        s += QStringLiteral("(Rubro IN(") + rubros + QStringLiteral("))");
    return s;
}

QString SqlDashChqEnCartera(qint64 idEntidad)
{
    return QStringLiteral("SELECT GetChequesEnCarteraTot(%1)AS TotalChqEnCartera;").arg(idEntidad);
}

QString SqlDashChqRechazados(qint64 idEntidad)
{
    return QStringLiteral("SELECT GetChequesRechazadosTot(%1)AS TotalChqRechazados;").arg(idEntidad);
}

bool CalcularFigurasDashboard(const TDashBoardConfig& c, qint64 idEntidad, TFigurasDashboard& f)
{
    f = TFigurasDashboard {};
    const QString script = ScriptDashboardTemporales(c, idEntidad);
    bool ok = script.isEmpty() || EjecutaScriptSQL(Ganchos::Conexion(), script);
    if (c.ActivosSaldosAlDebe)
        f.SaldosAlDebe = valor(QStringLiteral("MyQSaldoAlDebe"), SqlDashSaldosAlDebe(c), ok);
    if (c.ActivosCajaEft)
        f.CajaEft = valor(QStringLiteral("MyQCajaEft"), SqlDashCajaEft(), ok);
    if (c.ActivosStockVal)
        f.StockAlCosto = valor(QStringLiteral("MyQStockVal"), SqlDashStockVal(c), ok);
    if (c.ActivosChequesEnCartera)
        f.ChqEnCartera = valor(QStringLiteral("MyQChqEnCartera"), SqlDashChqEnCartera(idEntidad), ok);
    if (c.PasivosSaldosAlHaber)
        f.SaldosAlHaber = valor(QStringLiteral("MyQSaldoAlHaber"), SqlDashSaldosAlHaber(c), ok);
    if (c.PasivosChequesRechazados)
        f.ChqRechazados = valor(QStringLiteral("MyQChqRechazados"), SqlDashChqRechazados(idEntidad), ok);
    return ok;
}

QString TituloResultadoDashboard(double diferencia)
{
    return QStringLiteral("RESULTADO ")
        + (diferencia > 0 ? QStringLiteral("POSITIVO") : QStringLiteral("NEGATIVO")) + QStringLiteral(" : ")
        + TextoImporte(diferencia);
}

QString TextoRelojDashboard(const QDateTime& fechaHora)
{
    return NombreDiaSemana(false, fechaHora.date()) + u' '
        + fechaHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
