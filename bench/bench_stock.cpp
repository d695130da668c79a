// Stock movements through InsertStock (rows per second) and the creation time of a whole firm
// database. Needs the private server: NV_DB_SOCKET or the build folder's dbserver/socket file.
//
//   cmake --build build --target bench_stock && ./build/bench/bench_stock

#include "CrearBaseDatos.h"
#include "NvTestDb.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 100 articles in 10 warehouses: movements land on existing keys, as on a working database.
void BM_InsertStock(benchmark::State& state)
{
    NvTestDb base(QStringLiteral("bench_stock"), false);
    QString error;
    if (!base.ok() || !CrearBaseDeDatosFirma(base.db(), base.nombre(), &error)) {
        state.SkipWithError(qPrintable(base.ok() ? error : base.error()));
        return;
    }
    QSqlQuery q(base.db());
    q.exec(QStringLiteral("USE ") + base.nombre());
    qint64 n = 0;
    for (auto _ : state) {
        const qint64 art = 1 + n % 100;
        const qint64 dep = 1 + (n / 100) % 10;
        ++n;
        if (!q.exec(QStringLiteral("CALL InsertStock(%1, 1, %2, 0, 0, 0, %3, %4)")
                        .arg(art)
                        .arg(dep)
                        .arg(n)
                        .arg(n % 2 ? QStringLiteral("1.250000000") : QStringLiteral("-0.500000000")))) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            break;
        }
    }
    state.counters["filas/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertStock)->Iterations(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CrearBaseFirma(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto base = std::make_unique<NvTestDb>(QStringLiteral("bench_crear"), false);
        if (!base->ok()) {
            state.SkipWithError(qPrintable(base->error()));
            break;
        }
        QString error;
        CrearZtTablesSiFalta(base->db(), &error);
        state.ResumeTiming();
        const bool ok = CrearBaseDeDatosFirma(base->db(), base->nombre(), &error);
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK(BM_CrearBaseFirma)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
