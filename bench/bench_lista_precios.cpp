// A Standard price list of 20,000 articles grouped by article set and category, from the list's
// definition to a PDF file: reading the rows, laying the pages out and writing the PDF (goal: under
// 5 s). Ten sets of twenty categories each; five brands; every article priced in two columns.
// Needs the private server (NV_DB_SOCKET) and zttables; runs offscreen.
//
//   cmake --build build --target bench_lista_precios && NV_DB_SOCKET=... build/bench/bench_lista_precios

#include "BenchFirma.h"
#include "DtMod.h"
#include "ListasDePrecioRpt.h"
#include "ListasPrecios.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kArticulos = 20000;

std::unique_ptr<NvTestDb> g_base;
int g_lista = 0;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_listaprecios"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        "UPDATE Articulos_Rubros SET Nombre = CONCAT('Rubro ', CodRubro)",
        "INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES (1, 1, 'Bosch', 20), "
        "(2, 1, 'Stanley', 20), (3, 1, 'Tramontina', 20), (4, 1, 'Black', 20), (5, 1, 'Makita', 20)",
        "INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros) VALUES "
        "(1, 0, 'Todos los Artículos', '0-2047')",
        "INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros) "
        "SELECT 1, seq, CONCAT('Conjunto ', seq), CONCAT((seq - 1) * 20 + 1, '-', seq * 20) FROM seq_1_to_10",
        QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, CodigoExtenso, Descripcion, TipoArticulo, Rubro, "
            "Id_Marca, PrecioVenta1, PrecioVenta2, EsOferta, Estado) "
            "SELECT 1, 1, CONCAT('LP', seq), CONCAT('779', LPAD(seq, 10, '0')), "
            "CONCAT(ELT(1 + seq MOD 6, 'TORNILLO', 'TUERCA', 'ARANDELA', 'LLAVE', 'PINZA', 'CINTA'), ' ', seq), 1, "
            "1 + seq MOD 200, IF(seq MOD 4 = 0, NULL, 1 + seq MOD 5), 100 + seq MOD 900, 90 + seq MOD 800, "
            "seq MOD 50 = 0, 20 FROM seq_1_to_%1")
            .arg(kArticulos),
        "ANALYZE TABLE Articulos",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    TRListaPrecio l;
    NuevaListaPrecio(l);
    l.Titulo = QStringLiteral("Lista General");
    l.AgrupaXConjYRubros = true;
    l.ColActiva[1] = true;
    l.PrecioColEqEnArticulos[1] = QStringLiteral("PrecioVenta2");
    l.TituloCol[1] = QStringLiteral("Gremio");
    l.PreciosConIva = true;
    l.EnfatizaOfertas = true;
    l.EncuadraDetalle = true;
    if (!GrabarListaPrecio(l)) {
        error = QStringLiteral("no se pudo grabar la lista");
        return false;
    }
    g_lista = l.IdListaPrecio;
    return true;
}

void BM_ListaAPdf(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const QString archivo = QDir::temp().filePath(QStringLiteral("bench_lista_precios.pdf"));
    qint64 paginas = 0;
    qint64 msFilas = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        TReporteCompuesto r;
        if (!ComponerListaDePrecios(g_lista, ArtOrdXCodigo, r)) {
            state.SkipWithError("la lista no se compuso");
            return;
        }
        msFilas = reloj.elapsed();
        if (!GuardarReportePdf(r, archivo)) {
            state.SkipWithError("el PDF no se escribió");
            return;
        }
        state.SetIterationTime(double(reloj.nsecsElapsed()) / 1e9);
        paginas = r.paginas.size();
    }
    state.SetLabel(qPrintable(QStringLiteral("%1 páginas, composición %2 ms, PDF %3 KB")
                                  .arg(paginas)
                                  .arg(msFilas)
                                  .arg(QFileInfo(archivo).size() / 1024)));
}
BENCHMARK(BM_ListaAPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
