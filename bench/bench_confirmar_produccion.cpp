// Confirming the production of an article whose bill holds 255 primary inputs: one stock movement
// out per input and the product's one in, with the states, in one transaction (goal: under 300 ms).
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_confirmar_produccion && NV_DB_SOCKET=...
//   build/bench/bench_confirmar_produccion

#include "BenchFirma.h"
#include "ConsultaSQL.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesDetalle.h"
#include "DtModComprobantesNumeracion.h"
#include "Produccion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Sizes both the article series, kInsumos + 1 = 256 rows, and the bill, where seq runs from 2 to
// 256 and gives 255 rows.
constexpr int kInsumos = 255;
std::unique_ptr<NvTestDb> g_base;
// Doubles as the sign that setup is done: Preparar assigns it last, so a setup that fails partway
// leaves it null.
std::unique_ptr<TProduccionEdicion> g_orden;

bool Preparar(QString& error)
{
    if (g_orden)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_confirmar_prod"), g_base, error))
        return false;
    // Article 1 is the product; 2 to 256 its primary inputs.
    const QStringList sql {
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')"),
        QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 43, 1)"),
        QStringLiteral(
            "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CostoUltimaCompra, ManejaStock, "
            "Estado) SELECT seq, 1, CONCAT('ART-', seq), 1 + seq % 7, TRUE, 20 FROM seq_1_to_%1")
            .arg(kInsumos + 1),
        QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) "
                       "SELECT 1, 1, seq, 1 + seq % 3 FROM seq_2_to_%1")
            .arg(kInsumos + 1),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    namespace G = GanchosProduccion;
    // The hooks must be in place before the order is used. This one fixes point of sale 1 because
    // the rows loaded above create that point and its numerator; another id would have no
    // numerator row here.
    G::proxNroComprobante = [](quint8 tipo, TRComprobante& c) {
        c.IdPtoVta = 1;
        return GetProxNroComprobante(TREmpresa {}, tipo, c);
    };
    G::insertaComprobante = [](TRComprobante& c) { return InsertaComprobante(c); };
    G::insertaRenglones = [](const TRComprobante& cab, TARCompDetalle& lineas) {
        return InsertaVentasDeComprobante(cab, lineas);
    };
    G::leerComprobante = [](int id, TRComprobante& c) { return LeerComprobante(id, c); };
    auto orden = std::make_unique<TProduccionEdicion>();
    TRCompDetalle linea;
    linea.IdArticulo = 1;
    linea.Cantidad = 2;
    // The order of this chain matters, and the first failure stops it: start a new order with id
    // 0, add two units of the product, save, then open it again under the id it got from saving.
    // The benchmark thus confirms an order that has been stored and loaded back.
    if (!orden->Preparar(0) || orden->AgregarArticulo(linea) != TAgregaArticulo::Agregado || !orden->Guardar()
        || !orden->Preparar(orden->IdProduccion())) {
        error = QStringLiteral("la orden no pudo prepararse");
        return false;
    }
    g_orden = std::move(orden);
    return true;
}

void BM_ConfirmarProduccion(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        if (!g_orden->ConfirmarArticulo(1)) {
            state.SkipWithError("la confirmación falló");
            return;
        }
        // The library expects seconds, so the nanoseconds are divided by 1e9; 250,000,000 ns is
        // reported as 0.25 s.
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        // Puts every row of the table back to state 5 so that the next iteration can confirm the
        // same article again. It comes after the clock is read, so its cost stays out of the
        // figure.
        EjecutaSQL(QStringLiteral("bench"), QStringLiteral("UPDATE ProduccionArticulosTMP SET Estado = 5"));
    }
    state.counters["insumos"] = kInsumos;
}
// UseManualTime makes the library take the value given to SetIterationTime; without it, the reset
// at the end of the loop would be counted as well.
BENCHMARK(BM_ConfirmarProduccion)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Released by hand, order first and database last, while the application object still exists.
    // Left to static destruction, both globals would outlive app, which is local to main.
    g_orden.reset();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
