// Current accounts: the statement of a company with 100,000 entries, from its statement to the
// grid shown with its first rows (the model reads the first range of dates; the rest is read as
// the grid scrolls, and the running balances are added up as rows are shown) (goal: under
// 300 ms); beside it the whole statement read as printing and export read it (every range, the
// last row's running balance); and the debit-balance report over 20,000 companies and 1,000,000
// entries, from the currencies to the laid-out pages (goal: under 3 s).
// The ledger is loaded with its balance triggers dropped: neither measure reads the balance index.
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_ctacte && NV_DB_SOCKET=... build/bench/bench_ctacte

#include "BenchFirma.h"
#include "CtaCteDatos.h"
#include "CtaCteEmpresa.h"
#include "CtaCteRptSaldos.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkDBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kEntradasEstado = 100000;
constexpr int kEmpresas = 20000;
constexpr int kEntradasInforme = 1000000;

std::unique_ptr<NvTestDb> g_base;

// The whole account of the statement's company.
const TFiltroCtaCte kFiltroEstado { 1, QDate(1900, 1, 1), QDate(2099, 12, 31), QString(), false };

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_ctacte"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 1, "
        "'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Moneda, Estado) VALUES (1, 1, 'C', "
        "'P', 20)",
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES (1, 1, '0001', 20)",
        "DROP TRIGGER IF EXISTS TrgAfterInsertCCEmpre",
        "DROP TRIGGER IF EXISTS TrgAfterUpdateCCEmpre",
        "DROP TRIGGER IF EXISTS TrgAfterDeleteCCEmpre",
        QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CuentaCC, "
            "Divisa, "
            "Estado) SELECT seq, 1, 1, CONCAT('E', seq), CONCAT('Empresa ', seq), 'C', TRUE, 'P', 20 "
            "FROM seq_1_to_%1")
            .arg(kEmpresas),
        // The statement's company: one entry a day or so over many years, of several kinds.
        QStringLiteral(
            "INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Empresa, Fecha, Importe, "
            "TipoComprobante, NroPtoVta, NroComprobante, Concepto, Estado) "
            "SELECT 1, 1, 1, 1, '1990-01-01' + INTERVAL (seq DIV 10) DAY, IF(seq MOD 3 = 0, -75.5, 120.25), "
            "ELT(1 + seq MOD 4, 12, 15, 24, 111), '0001', seq, CONCAT('Movimiento ', seq), 20 "
            "FROM seq_1_to_%1")
            .arg(kEntradasEstado),
        // The report's ledger: 50 entries per company on average, a tenth of them credits; most
        // companies owe, one in seven is owed.
        QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Empresa, Fecha, Importe, "
                       "TipoComprobante, NroPtoVta, NroComprobante, Divisa, Estado) "
                       "SELECT 1, 1, 1, 2 + seq MOD %2, '2020-01-01' + INTERVAL (seq MOD 1500) DAY, "
                       "IF(seq MOD 10 = 0, IF(seq MOD 7 = 0, -1500, -100), 35.5), 12, '0001', seq, 'P', 20 "
                       "FROM seq_1_to_%1")
            .arg(kEntradasInforme)
            .arg(kEmpresas - 1),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    GanchosFiltroSis::recargaUsuarioSesion = [] {};
    UsuarioActivo.IdUsuario = 1;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    return true;
}

void BM_EstadoCtaCte(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QTableView grilla;
    TModeloSaldosCtaCte modelo;
    RegistrarGrilla(&grilla, false, &modelo);
    int filas = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        if (!modelo.abrir(kFiltroEstado)) {
            state.SkipWithError("el estado de cuenta falló");
            return;
        }
        MostrarColumnasCtaCte(&grilla, &modelo, false);
        grilla.resize(900, 500);
        grilla.show();
        QCoreApplication::processEvents();
        filas = modelo.rowCount();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    LiberarGrilla(&grilla);
    state.counters["filas"] = filas;
}
BENCHMARK(BM_EstadoCtaCte)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_EstadoCtaCteCompleto(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    TModeloSaldosCtaCte modelo;
    const int cSaldo = [&] {
        modelo.abrir(kFiltroEstado);
        return modelo.record().indexOf(QStringLiteral("Saldo"));
    }();
    int filas = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        if (!modelo.abrir(kFiltroEstado)) {
            state.SkipWithError("el estado de cuenta falló");
            return;
        }
        modelo.cargarTodo();
        filas = modelo.rowCount();
        benchmark::DoNotOptimize(modelo.data(modelo.index(filas - 1, cSaldo)));
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.counters["filas"] = filas;
}
BENCHMARK(BM_EstadoCtaCteCompleto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_SaldosAlDebe(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    TFiltroSaldosCtaCte f;
    f.alDebe = true;
    f.clases.incluir('*');
    f.hasta = QDate(2099, 12, 31);
    int empresas = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        empresas = 0;
        for (const QChar d : DivisasSaldosCtaCte(f)) {
            if (!ArmaSaldosCtaCte(f, d)) {
                state.SkipWithError("el informe falló");
                return;
            }
            int filas = 0;
            const TReporteCompuesto r = ComponerSaldosDebeHaber(f, QStringLiteral("Saldos al Debe"), &filas);
            benchmark::DoNotOptimize(r.paginas.size());
            empresas += filas;
        }
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.counters["empresas"] = empresas;
}
BENCHMARK(BM_SaldosAlDebe)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GanchosFiltroSis::recargaUsuarioSesion = nullptr;
    LiberaDtMod();
    g_base.reset();
    return 0;
}
