// One article's movements and pictures: the movements screen over 10,000 lines of the article in
// the date range, from the statement to the filled grid with its totals and chart (goal: under
// 1 s), and a 2 MB picture stored in the firm database and read back into the private temporary
// folder (goal: under 200 ms). Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_articulo_consultas
//   NV_DB_SOCKET=... QT_QPA_PLATFORM=offscreen build/bench/bench_articulo_consultas

#include "BenchFirma.h"
#include "ArticulosMuestraMovDeArticulo.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "ImagenesArticulos.h"
#include "MovimientosArticulo.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Sets the rows of both Facturas and Ventas and is also the count the movements benchmark expects
// in the grid.
constexpr int kLineas = 10000;
// The statements in Preparar write this id as a literal 42, so the two must change together.
constexpr int kArticulo = 42;

// Shared by the benchmarks of this program; main releases it at the end.
std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    // A connection module that already exists is taken as the sign that an earlier benchmark did
    // the setup, so the firm is created and filled once and the others reuse it.
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_artcons"), g_base, error))
        return false;
    // Purchases and sales alternate over a year, each with its own header; a tenth in dollars.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) VALUES "
        "(200, 1, 'C200', 'Cliente', 'C', 20), (300, 1, 'P300', 'Proveedor', 'P', 20)",
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion) VALUES (42, 1, 'A42', 'Tornillo')",
        QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, NroPtoVta, "
                       "NroComprobante, Fecha, Id_Empresa, Estado) SELECT seq, 1, 1, IF(seq % 2, 27, 1), '1', seq, "
                       "DATE_ADD('2026-01-01', INTERVAL seq % 365 DAY), IF(seq % 2, 300, 200), 20 FROM seq_1_to_%1")
            .arg(kLineas),
        QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_Comprobante, Fecha, TipoComprobante, "
                       "Id_Empresa, Id_Articulo, DescripcionArticulo, Cantidad, Precio, CotizacionDivisa, Divisa, "
                       "AfectoStock, Estado) SELECT 1, 1, seq, DATE_ADD('2026-01-01', INTERVAL seq % 365 DAY), "
                       "IF(seq % 2, 27, 1), IF(seq % 2, 300, 200), 42, 'Tornillo', IF(seq % 2, 3.5, -2.25), "
                       "10 + seq % 7, IF(seq % 10 = 0, 1000, 1), IF(seq % 10 = 0, 'D', 'P'), TRUE, 20 "
                       "FROM seq_1_to_%1")
            .arg(kLineas),
        "ANALYZE TABLE Ventas, Facturas",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    GanchosMovimientosArticulo::ingresanStock = [] { return SetOfTipoComprobante { 27 }; };
    GanchosMovimientosArticulo::egresanStock = [] { return SetOfTipoComprobante { 1 }; };
    return true;
}

void BM_MovimientosDeUnArticulo(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    TConsultaMovArticulo c;
    c.IdArticulo = kArticulo;
    // The rows are dated 2026-01-01 plus seq % 365 days, that is from 1 January to 31 December
    // 2026, so this range takes in every line. Changing the dates on one side only would make the
    // row count fall short.
    c.Desde = QDate(2026, 1, 1);
    c.Hasta = QDate(2026, 12, 31);
    int filas = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        // The screen is built but not shown. The clock covers its construction and the reading of
        // the row count; the dialog is destroyed after the time has been taken.
        std::unique_ptr<QDialog> form(CrearArticulosMuestraMovDeArticulo(c, QStringLiteral("Movimientos")));
        auto* grilla = form->findChild<QTableView*>(QStringLiteral("GrdMovimientos"));
        filas = grilla->model()->rowCount();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.counters["filas"] = filas;
    // A grid holding fewer rows would give a flattering time, so the result is rejected unless all
    // 10,000 are there.
    if (filas != kLineas)
        state.SkipWithError("no están todas las líneas");
}
// With manual time the figure reported is the one given to SetIterationTime, not the length of the
// whole loop body.
BENCHMARK(BM_MovimientosDeUnArticulo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The query alone, without the screen.
void BM_MovimientosSoloConsulta(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    TConsultaMovArticulo c;
    c.IdArticulo = kArticulo;
    c.Desde = QDate(2026, 1, 1);
    c.Hasta = QDate(2026, 12, 31);
    for (auto _ : state) {
        QList<TRMovArticulo> filas;
        TTotalesMovArticulo t;
        QElapsedTimer reloj;
        reloj.start();
        // The list and the totals are new in each round and created before the clock starts, so
        // just this call is measured.
        LeerMovimientosArticulo(c, filas, t);
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_MovimientosSoloConsulta)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ImagenDe2MB(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("foto.jpg"));
    // 2,097,152 bytes, left uninitialised because the loop below overwrites each one. Random
    // content does not compress, so the picture keeps its full size on its way to the server.
    QByteArray bytes(2 * 1024 * 1024, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        state.SkipWithError("no se pudo escribir la imagen");
        return;
    }
    // Closing flushes what QFile still buffers; the file is next opened by its path, and an
    // unflushed tail would be missing from the picture.
    f.close();
    double guardar = 0, leer = 0;
    int veces = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        if (!GuardarImagenArticulo(kArticulo, archivo)) {
            state.SkipWithError("no se guardó");
            return;
        }
        const double g = reloj.nsecsElapsed() / 1e6;
        QString leido;
        // The picture comes back as a file whose path is left in leido. Its size is compared with
        // the original's, not its content.
        if (!LeerImagenArticulo(kArticulo, leido) || QFile(leido).size() != bytes.size()) {
            state.SkipWithError("no se leyó");
            return;
        }
        // Counted from the same start as g, so the reading is the difference: with g at 30 ms and
        // a total of 50 ms, it took 20. SetIterationTime wants seconds, hence the division by 1000
        // below.
        const double total = reloj.nsecsElapsed() / 1e6;
        // Removed once the clock has been read, so the copies do not pile up and the deletion is
        // not timed.
        QFile::remove(leido);
        guardar += g;
        leer += total - g;
        ++veces;
        state.SetIterationTime(total / 1000);
    }
    state.counters["guardar_ms"] = guardar / veces;
    state.counters["leer_ms"] = leer / veces;
}
BENCHMARK(BM_ImagenDe2MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Takes the library's own options out of argc and argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program's connection is let go before g_base, which owns the database it is open on.
    LiberaDtMod();
    g_base.reset();
    return 0;
}
