// One scanned line on a 30-line invoice draft, as the editor takes it: the code written into a new
// line, the article looked up and the line filled from it, the line recomputed and numbered, and
// the document's totals recomputed and written back. Run with the private server's socket in
// NV_DB_SOCKET; the scratch firm database is created with the program's scripts and dropped after.

#include "EditorFacturador.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RenglonesFacturador.h"
#include "TotalesFacturaTmp.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRenglones = 30;
constexpr int kArticulos = 2000;

std::unique_ptr<NvTestDb> g_db;
std::unique_ptr<NvFirmaPrueba> g_firma;
std::unique_ptr<TEditorFacturador> g_editor;

bool lineaEscaneada(const QString& codigo)
{
    g_editor->IdRenglonActual = 0;
    if (!EditarCeldaRenglon(ColumnaRenglon::Codigo, codigo))
        return false;
    g_editor->ColumnaRenglon = ColumnaRenglon::Codigo;
    g_editor->CambioDBGrid = true;
    ProcesarColumnaRenglon();
    return g_editor->IdRenglonActual != 0;
}

void BM_LineaEscaneada(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        const bool ok = lineaEscaneada(QStringLiteral("A%1").arg(1 + (i++ % kArticulos)));
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError("the line was not filled");
            break;
        }
        // The draft stays at 30 lines.
        BorrarRenglonActual();
        state.ResumeTiming();
    }
    state.counters["TotalFinal"] = g_editor->LeerCabecera().TotalFinal;
}
BENCHMARK(BM_LineaEscaneada)->Iterations(100)->Unit(benchmark::kMillisecond);

bool preparar()
{
    g_db = std::make_unique<NvTestDb>(QStringLiteral("bench_renglon_escaneo"), false);
    g_firma = std::make_unique<NvFirmaPrueba>(*g_db);
    if (!g_db->ok() || !g_firma->crear() || !g_firma->insertarFirma(1) || !g_firma->conectarDtMod()
        || !g_firma->activar(1, 1)) {
        std::fprintf(stderr, "%s %s\n", qPrintable(g_db->error()), qPrintable(g_firma->error()));
        return false;
    }
    g_db->exec(QStringLiteral("CALL InicTasasIVA(1)"));
    for (int desde = 1; desde <= kArticulos; desde += 500) {
        QStringList filas;
        for (int i = desde; i < desde + 500; ++i)
            filas << QStringLiteral("(%1, 1, 'A%1', 'Articulo %1', 1, 'P', %2, 20)").arg(i).arg(10 + i % 97);
        g_db->exec(QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, "
                                  "Divisa, PrecioVenta1, Estado) VALUES ")
            + filas.join(u','));
    }
    g_editor = std::make_unique<TEditorFacturador>(TFFactArticulos);
    g_editor->leerSucursal();
    if (!g_editor->CreaComprobanteTmp())
        return false;
    g_db->exec(QStringLiteral("UPDATE TMP_Comprobante SET Tipo = 13, PrecioSeleccionado = 2, DivisaComprobante = 'P', "
                              "CotizacionDivisaComprobante = 1 WHERE Id_TmpComp = %1")
                   .arg(g_editor->IdCompTmp));
    g_editor->InicializoComp = true;
    for (int i = 1; i <= kRenglones; ++i)
        if (!lineaEscaneada(QStringLiteral("A%1").arg(i)))
            return false;
    return CantidadRenglones() == kRenglones;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!preparar()) {
        std::fprintf(stderr, "the 30-line draft could not be prepared\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_editor.reset();
    g_firma->liberar();
    g_firma.reset();
    g_db.reset();
    return 0;
}
