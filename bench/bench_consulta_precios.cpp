// The price checker's look-up of a scanned long code over 200,000 articles, as the display does it
// (composite-code check, code, then long code, the inactive check) and with the price line built
// (goal: under 50 ms). Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_consulta_precios && NV_DB_SOCKET=...
//   build/bench/bench_consulta_precios

#include "BenchFirma.h"
#include "ConsultaPrecios.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kArticulos = 200000;
std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    // A set DtMod means that the firm is already open, so the 200,000 articles are not loaded
    // twice.
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_consulta_precios"), g_base, error))
        return false;
    // Long codes are 779 followed by the number padded to ten digits, 13 characters in all:
    // article 42 gets A42 and 7790000000042. The benchmark builds its codes with the same pattern,
    // so the two must change together.
    const QStringList sql {
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, CodigoExtenso, "
                       "Descripcion, PrecioVenta1, GravadoIVA, PorcentajeAlicuotaIVA, Id_Unidad, Estado) "
                       "SELECT seq, 1, 1, CONCAT('A', seq), CONCAT('779', LPAD(seq, 10, '0')), "
                       "CONCAT('Artículo ', seq), "
                       "seq % 1000, 100, 21, 7, 20 FROM seq_1_to_%1")
            .arg(kArticulos),
        QStringLiteral("INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad, CodModelo, Estado) VALUES "
                       "(1, '2', 20)"),
        QStringLiteral("UPDATE Sucursales SET PrecioFactCliente = 2, PreciosConIVAEnFactura = TRUE, "
                       "UsaCodigosCompuestosEnArticulos = TRUE"),
    };
    return CargarFilasBench(sql, error);
}

void BM_ConsultaPrecios(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    // Read after Preparar, which has by then updated the branch settings, and before the loop, so
    // that reading the options is not part of the measured look-up.
    const TOpcionesConsultaPrecios op = OpcionesConsultaPrecios();
    int i = 0;
    for (auto _ : state) {
        // Steps through the articles in jumps of 7919 instead of one after another: i = 0 gives
        // article 1, i = 1 gives 7920 and i = 26 gives 205894 % 200000 + 1 = 5895. The step shares
        // no factor with 200,000, so no article would repeat within that many iterations. With 200
        // iterations the product stays far below the int limit.
        const QString codigo
            = QStringLiteral("779%1").arg(1 + (i++ * 7919) % kArticulos, 10, 10, QLatin1Char('0'));
        QElapsedTimer reloj;
        reloj.start();
        TRArticulo a;
        if (!BuscaArticuloConsultaPrecios(codigo, op, a)) {
            state.SkipWithError("el artículo no se encontró");
            return;
        }
        const QString linea = LineaPrecioConsulta(a, op);
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        // Keeps the compiler from dropping the price line, whose value is not used otherwise.
        benchmark::DoNotOptimize(linea);
    }
    state.counters["articulos"] = kArticulos;
}
BENCHMARK(BM_ConsultaPrecios)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The data module goes before the database it was opened on, and both go before app is
    // destroyed.
    LiberaDtMod();
    g_base.reset();
    return 0;
}
