// The lots-and-serials module's working copy: a lot added, 1,000 serial numbers generated as a
// range (each checked against the copy and the stored serials) and the copy saved in one
// transaction, on a lot table that already holds 20,000 serials of other articles. Needs the
// private server: NV_DB_SOCKET or the build folder's dbserver/socket file.
//
//   cmake --build build --target bench_lotes_series && ./build/bench/bench_lotes_series

#include "BenchFirma.h"
#include "LotesSeriesModulo.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<NvTestDb> g_base;

bool preparar(QString& error)
{
    if (g_base)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_lotes"), g_base, error))
        return false;
    QStringList sql { QStringLiteral(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, UsaLotes, "
        "UsaSeries, Estado) VALUES (1, 1, 'NB1', 'NOTEBOOK', TRUE, TRUE, 20)") };
    QStringList filas;
    for (int i = 0; i < 20000; ++i) {
        filas << QStringLiteral("(0, %1, 'OT%2', 36)").arg(2 + i % 50).arg(i);
        if (filas.size() == 2000) {
            sql << QStringLiteral(
                       "INSERT INTO Articulos_LotesSeries (Id_Lote, Id_Articulo, NroSerie, Estado) VALUES ")
                    + filas.join(u',');
            filas.clear();
        }
    }
    return CargarFilasBench(sql, error);
}

void BM_GenerarYGuardar1000Series(benchmark::State& state)
{
    QString error;
    if (!preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        TLotesSeriesTrabajo t;
        if (!t.cargar(1, 0, {})) {
            state.SkipWithError("cargar");
            break;
        }
        qint64 lote = 0;
        if (!t.agregarLote(QStringLiteral("LOTE-%1").arg(++vuelta), QDate(2030, 1, 1), 1000, lote)
            || t.generarRango(lote, QStringLiteral("SN%1-").arg(vuelta), 1, 1000) != 1000
            || !t.guardar(true, true)) {
            state.SkipWithError("generar o guardar");
            break;
        }
    }
    state.counters["series/s"]
        = benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerarYGuardar1000Series)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_base.reset();
    return 0;
}
