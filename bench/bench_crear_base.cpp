// Time to build the shared schema and one empty firm database from the program's scripts, on the
// private server of tools/dbserver (NV_DB_SOCKET). Regenerates zttables: run it on a server no
// test is using.

#include "CrearBaseDatos.h"
#include "NvTestDb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

QSqlDatabase conexion()
{
    return NvTestDb::abrirConexion(QStringLiteral("bench_crear_base"));
}

void BM_CrearZtTablesYFirma(benchmark::State& state)
{
    QSqlDatabase db = conexion();
    if (!db.isOpen()) {
        state.SkipWithError("database server not reachable (NV_DB_SOCKET)");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // The process id and the counter give each iteration its own database: process 4321
        // creates nvbench_4321_1, then nvbench_4321_2.
        const QString nombre
            = QStringLiteral("nvbench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        QString error;
        // The shared schema comes first; if it fails, the firm database is not attempted and error
        // holds the text to report.
        if (!RegenerarZtTables(db, &error) || !CrearBaseDeDatosFirma(db, nombre, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        // Dropping the database is cleanup, so the clock is stopped around it.
        state.PauseTiming();
        QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nombre));
        state.ResumeTiming();
    }
}
// Wall time is used because the server does much of the work in its own process, which the CPU
// time of this one would not show.
BENCHMARK(BM_CrearZtTablesYFirma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CrearFirma(benchmark::State& state)
{
    QSqlDatabase db = conexion();
    QString error;
    // The shared schema is built here if it is missing, before the loop, so the iterations time
    // the firm database alone.
    if (!db.isOpen() || !CrearZtTablesSiFalta(db, &error)) {
        state.SkipWithError("database server not reachable (NV_DB_SOCKET)");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // The counter starts again at 1 in this function, so the extra f_ keeps these names apart
        // from those of the benchmark above.
        const QString nombre
            = QStringLiteral("nvbench_f_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        if (!CrearBaseDeDatosFirma(db, nombre, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        state.PauseTiming();
        QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nombre));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrearFirma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
