// Exploding a bill of materials of 255 lines six levels deep (5, 10, 20, 40, 80 and 100 lines per
// level), the whole tree with quantities and rolled-up costs (goal: under 100 ms). Needs the
// private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_explosion_insumos && NV_DB_SOCKET=...
//   build/bench/bench_explosion_insumos

#include "BenchFirma.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "InsumosArticulos.h"
#include "ZtWinReg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_insumos"), g_base, error))
        return false;
    // Article 1 is the product; each level's articles follow the previous level's.
    const int porNivel[] = { 5, 10, 20, 40, 80, 100 };
    int siguiente = 2;
    QList<int> padres { 1 };
    QStringList filas;
    for (int cantidad : porNivel) {
        QList<int> nivel;
        for (int i = 0; i < cantidad; ++i) {
            const int padre = padres[i * padres.size() / cantidad];
            nivel += siguiente;
            filas += QStringLiteral("(1, %1, %2, %3)").arg(padre).arg(siguiente).arg(1 + i % 3);
            ++siguiente;
        }
        padres = nivel;
    }
    const QStringList sql {
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CostoUltimaCompra, Estado) "
                       "SELECT seq, 1, CONCAT('ART-', seq), 1 + seq % 7, 20 FROM seq_1_to_%1")
            .arg(siguiente),
        QStringLiteral(
            "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) VALUES ")
            + filas.join(u','),
    };
    if (!CargarFilasBench(sql, error, false))
        return false;
    return true;
}

void BM_ExplosionInsumos(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    int lineas = 0;
    for (auto _ : state) {
        double costo = 0;
        TARInsumos insumos;
        QElapsedTimer reloj;
        reloj.start();
        if (!CalculaInsumosArbol(1, costo, insumos, 3)) {
            state.SkipWithError("la explosión falló");
            return;
        }
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        lineas = int(
            std::count_if(insumos.begin(), insumos.end(), [](const TRInsumo& r) { return r.Nivel > 0; }));
    }
    state.counters["lineas"] = lineas;
}
BENCHMARK(BM_ExplosionInsumos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
