// The totals of a 512-line draft as the editor recomputes them after a change: the draft's header,
// lines and other-tax rows read, the engine run, and what changed written back in one unit. Run
// with the private server's socket in NV_DB_SOCKET; the scratch firm database is created with the
// program's scripts and dropped after.

#include "EditorFacturador.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "TotalesFacturaTmp.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRenglones = 512;

std::unique_ptr<NvTestDb> g_db;
std::unique_ptr<NvFirmaPrueba> g_firma;
std::unique_ptr<TEditorFacturador> g_editor;

// Every line's shown total and margin, and the header's totals, as a draft has them before its
// first computation: everything is written back.
void borrarCalculos()
{
    g_db->exec(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET ImportePantalla = 0, GananciaPantallaunitario = 0, "
                              "GananciaPantallaTotal = 0"));
    g_db->exec(QStringLiteral("UPDATE TMP_Comprobante SET NetoTotal = 0, TotalFinal = 0, ImporteIVA = 0"));
}

void BM_CalcularTotalesTodoCambia(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        borrarCalculos();
        state.ResumeTiming();
        total = CalcularTotalesFactura();
        benchmark::DoNotOptimize(total);
    }
    state.counters["TotalFinal"] = total;
}
BENCHMARK(BM_CalcularTotalesTodoCambia)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_CalcularTotalesNadaCambia(benchmark::State& state)
{
    double total = CalcularTotalesFactura();
    for (auto _ : state) {
        total = CalcularTotalesFactura();
        benchmark::DoNotOptimize(total);
    }
    state.counters["TotalFinal"] = total;
}
BENCHMARK(BM_CalcularTotalesNadaCambia)->Iterations(50)->Unit(benchmark::kMillisecond);

bool preparar()
{
    g_db = std::make_unique<NvTestDb>(QStringLiteral("bench_totales"), false);
    g_firma = std::make_unique<NvFirmaPrueba>(*g_db);
    if (!g_db->ok() || !g_firma->crear() || !g_firma->insertarFirma(1) || !g_firma->conectarDtMod()
        || !g_firma->activar(1, 1)) {
        std::fprintf(stderr, "%s %s\n", qPrintable(g_db->error()), qPrintable(g_firma->error()));
        return false;
    }
    g_db->exec(QStringLiteral("CALL InicTasasIVA(1)"));
    g_db->exec(QStringLiteral("INSERT INTO Entidades_AgentePercRet (Id_Entidad, TipoAgente, Concepto, ImporteMinimo) "
                              "VALUES (1, 'Percepción', 'IIBB', 0)"));
    g_editor = std::make_unique<TEditorFacturador>(TFFactArticulos);
    if (!g_editor->CreaComprobanteTmp())
        return false;
    const qint64 id = g_editor->IdCompTmp;
    g_db->exec(QStringLiteral("UPDATE TMP_Comprobante SET Tipo = 13, CodCondIVA = 1, PorcDescuento = '10+5' "
                              "WHERE Id_TmpComp = %1")
                   .arg(id));
    g_db->exec(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Id_AgentePercRet, Porc) "
                              "VALUES (%1, 7, LAST_INSERT_ID(), 3)")
                   .arg(id));
    // Lines of every rate, some with a discount or internal taxes, each recomputed from its price.
    const int tasas[] = { 1, 2, 3, 4, 5, 6, 8 };
    for (int i = 1; i <= kRenglones; ++i) {
        g_db->exec(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Cantidad, Piezas, "
                                  "Id_TasaIva, PorcGravadoIVA, PorcDescuento, PorcImpuestoInterno, "
                                  "CostoPantallaunitario, CotizacionDivisa) VALUES (%1, %2, %3, 1, %4, %5, %6, %7, 7.5, 1)")
                       .arg(id)
                       .arg(i)
                       .arg(1 + i % 7)
                       .arg(tasas[i % 7])
                       .arg(i % 5 == 0 ? 50 : 100)
                       .arg(i % 3 == 0 ? 5 : 0)
                       .arg(i % 11 == 0 ? 4 : 0));
        g_editor->IdRenglonActual = g_db->valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        RecalcularRenglon(true, true, 10 + (i % 97) * 1.37);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!preparar())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_editor.reset();
    g_firma->liberar();
    g_firma.reset();
    g_db.reset();
    return 0;
}
