// The article browser over 200,000 articles: each search kind from the statement to the grid's
// first page, as Enter in a search box fills the grid (goal: under 100 ms each; the unfiltered list
// measured too, and the count of the status bar apart), and the article master screen over the
// same articles: opening it on the first article and moving to the next and prior one (goal: under
// 100 ms each). Needs the private server (NV_DB_SOCKET) and zttables; runs offscreen.
//
//   cmake --build build --target bench_articulos_muestra && NV_DB_SOCKET=... build/bench/bench_articulos_muestra

#include "ArticulosABM.h"
#include "BenchFirma.h"
#include "ArticulosBusqueda.h"
#include "ConsultaPorPaginas.h"
#include "DtMod.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr int kArticulos = 200000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_artmuestra"), g_base, error))
        return false;
    // Descriptions from a small vocabulary, so a word matches a realistic share; a fifth of the
    // articles have a brand and one in three has stock in two warehouses.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        "INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES (1, 1, 'Bosch', 20), "
        "(2, 1, 'Stanley', 20)",
        QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, CodigoExtenso, Descripcion, TipoArticulo, Rubro, "
            "Id_Marca, PrecioVenta1, Id_TasaIVA, Estado) "
            "SELECT 1, 1, CONCAT(ELT(1 + seq MOD 4, 'AB', 'CD', 'EF', 'GH'), seq), CONCAT('779', LPAD(seq, 10, '0')), "
            "CONCAT(ELT(1 + seq MOD 9, 'TORNILLO', 'TUERCA', 'ARANDELA', 'CAÑO', 'CODO', 'LLAVE', 'PINZA', 'CABLE', "
            "'CINTA'), ' ', ELT(1 + seq MOD 5, 'ACERO', 'BRONCE', 'PVC', 'GALVANIZADO', 'INOX'), ' ', seq MOD 100, "
            "'MM ', seq), 1, seq MOD 50, IF(seq MOD 5 = 0, 1 + seq MOD 2, NULL), seq MOD 1000, 5, 20 "
            "FROM seq_1_to_%1")
            .arg(kArticulos),
        "INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) "
        "SELECT Id_Articulo, 1, D.seq, Id_Articulo MOD 17, 20 FROM Articulos, seq_1_to_2 AS D "
        "WHERE Id_Articulo MOD 3 = 0",
        "ANALYZE TABLE Articulos, StockInx",
    };
    return CargarFilasBench(sql, error);
}

// Enter in a search box as the browser runs it: the first page into the grid (the figure), then
// the count the status bar shows, read once the grid is filled ("cuenta_ms"). With `entera`, every
// row of the list fetched at once instead, as the browser did before it read by pages.
void BM_Buscar(benchmark::State& state, TBuscaArticuloPor por, const char* texto, bool entera)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    TColumnasArticulosMuestra c { QStringLiteral("PrecioVenta1"), true, true, false, 1 };
    TBusquedaArticulos b;
    b.por = por;
    b.texto = QString::fromUtf8(texto);
    b.usaMarcas = true;
    b.orden = por == TBuscaArticuloPor::Codigo ? ArtOrdXCodigo : ArtOrdXDescripcion;
    const QString sql = SqlBuscaArticulos(SqlBaseArticulosMuestra(c), b);
    const QString cuenta = SqlCuentaArticulos(b);
    int filas = 0;
    int total = 0;
    double msCuenta = 0;
    for (auto _ : state) {
        TConsultaPorPaginas modelo;
        QElapsedTimer reloj;
        reloj.start();
        const bool ok = entera ? AbrirBusquedaArticulos(static_cast<QSqlQueryModel*>(&modelo), sql)
                               : AbrirBusquedaArticulos(&modelo, sql, cuenta);
        if (!ok) {
            state.SkipWithError("la búsqueda falló");
            return;
        }
        while (entera && modelo.canFetchMore())
            modelo.fetchMore();
        filas = modelo.rowCount();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        reloj.restart();
        total = modelo.total();
        msCuenta += reloj.nsecsElapsed() / 1e6;
    }
    state.counters["filas"] = filas;
    state.counters["total"] = total;
    state.counters["cuenta_ms"] = msCuenta / state.iterations();
}
BENCHMARK_CAPTURE(BM_Buscar, codigo_uno, TBuscaArticuloPor::Codigo, "AB123456", false)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_Buscar, codigo_barras, TBuscaArticuloPor::Codigo, "7790000123456", false)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_Buscar, codigo_parte, TBuscaArticuloPor::Codigo, "AB1234", false)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_Buscar, descripcion_tres_palabras, TBuscaArticuloPor::Descripcion, "tornillo acero 12mm", false)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_Buscar, descripcion_una_palabra, TBuscaArticuloPor::Descripcion, "tornillo", false)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_Buscar, sin_filtro, TBuscaArticuloPor::Descripcion, "", false)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_Buscar, descripcion_una_palabra_entera, TBuscaArticuloPor::Descripcion, "tornillo", true)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Buscar, sin_filtro_entera, TBuscaArticuloPor::Descripcion, "", true)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_AbrirMaestro(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        QElapsedTimer reloj;
        qint64 ns = 0;
        AlMostrarse([&](QWidget* d) {
            ns = reloj.nsecsElapsed();
            QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
        });
        reloj.start();
        AbrirArticulosABM(0);
        state.SetIterationTime(ns / 1e9);
    }
}
BENCHMARK(BM_AbrirMaestro)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_Navegar(benchmark::State& state, Qt::Key tecla)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QString ultimo;
    AlMostrarse([&](QWidget* d) {
        auto* codigo = d->findChild<QLineEdit*>(QStringLiteral("EdtCodigo"));
        for (auto _ : state) {
            QElapsedTimer reloj;
            reloj.start();
            QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
            QApplication::sendEvent(d, &k);
            state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        }
        ultimo = codigo->text();
        QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
    });
    // From the middle of the list, so prior has somewhere to go.
    AbrirArticulosABM(kArticulos / 2);
    state.SetLabel(qPrintable(QStringLiteral("última: ") + ultimo));
}
BENCHMARK_CAPTURE(BM_Navegar, siguiente, Qt::Key_PageDown)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK_CAPTURE(BM_Navegar, anterior, Qt::Key_PageUp)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
