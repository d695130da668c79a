// Taking a document number the way the document subsystem does, on one connection: read the next
// number of a point of sale and type, then advance it. Run with the private server's socket in
// NV_DB_SOCKET; the scratch firm database is created with the program's scripts and dropped after.

#include "CrearBaseDatos.h"
#include "NvTestDb.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<NvTestDb> g_db;

void BM_ProximoNumeroEIncremento(benchmark::State& state)
{
    QSqlQuery leer(g_db->db());
    QSqlQuery avanzar(g_db->db());
    leer.prepare(QStringLiteral("SELECT GetProxNroTipoComprobante(1, 12)"));
    avanzar.prepare(QStringLiteral("CALL IncProxNroComprobante(1, 12)"));
    qint64 ultimo = 0;
    for (auto _ : state) {
        if (!leer.exec() || !leer.next() || !avanzar.exec()) {
            state.SkipWithError(qPrintable(leer.lastError().text() + avanzar.lastError().text()));
            break;
        }
        ultimo = leer.value(0).toLongLong();
        benchmark::DoNotOptimize(ultimo);
    }
    state.counters["ultimo_nro"] = static_cast<double>(ultimo);
}
BENCHMARK(BM_ProximoNumeroEIncremento)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_db = std::make_unique<NvTestDb>(QStringLiteral("bench_numeracion"), false);
    if (!g_db->ok()) {
        std::fprintf(stderr, "sin servidor: %s\n", qPrintable(g_db->error()));
        return 1;
    }
    QString error;
    if (!CrearBaseDeDatosFirma(g_db->db(), g_db->nombre(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!g_db->exec(QStringLiteral("USE `%1`").arg(g_db->nombre()))
        || !g_db->exec(QStringLiteral("CALL InicNumeradoresComprobantes(1)"))) {
        std::fprintf(stderr, "%s\n", qPrintable(g_db->error()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db.reset();
    return 0;
}
