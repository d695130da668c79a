// The company browser's search by name over 50,000 companies: the statement run and every row
// fetched into the grid's query, as the browser does before it shows them (goal: under 200 ms).
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_picker_empresas && NV_DB_SOCKET=... build/bench/bench_picker_empresas

#include "BenchFirma.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "EmpresasBusqueda.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kEmpresas = 50000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_picker"), g_base, error))
        return false;
    // Names from a small vocabulary, so a word matches a realistic share of the companies; the
    // rows go in with one INSERT … SELECT over the server's number sequence.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        QStringLiteral(
            "INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, NombreFantasia, CUIT, Direccion, "
            "Localidad, CodigoProvincia, Clase, Estado) "
            "SELECT 1, 1, seq, CONCAT(ELT(1 + seq %% 7, 'Almacen', 'Ferreteria', 'Distribuidora', 'Kiosco', "
            "'Libreria', 'Panaderia', 'Taller'), ' ', ELT(1 + seq %% 5, 'del Sur', 'Central', 'Norte', 'San "
            "Martin', "
            "'La Esquina'), ' ', seq), NULL, CONCAT('20', LPAD(seq, 8, '0'), '1'), CONCAT('Calle ', seq %% "
            "900), "
            "'Lanus', 2, IF(seq %% 10 = 0, 'P', 'C'), 20 FROM seq_1_to_%1")
            .arg(kEmpresas)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    return true;
}

void BM_BuscarPorNombre(benchmark::State& state, const char* texto)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    TBusquedaEmpresas b;
    b.por = TBuscaEmpresaPor::Nombre;
    b.texto = QString::fromUtf8(texto);
    b.clases = SetOfClasesEmpresas { 'C' };
    b.orden = EmpOrdXNombre;
    int filas = 0;
    for (auto _ : state) {
        QSqlQueryModel modelo;
        QElapsedTimer reloj;
        reloj.start();
        if (!AbrirBusquedaEmpresas(&modelo, b)) {
            state.SkipWithError("la búsqueda falló");
            return;
        }
        while (modelo.canFetchMore())
            modelo.fetchMore();
        filas = modelo.rowCount();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.counters["filas"] = filas;
}
BENCHMARK_CAPTURE(BM_BuscarPorNombre, una_empresa, "Taller Norte 48")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_BuscarPorNombre, un_rubro, "Kiosco")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_BuscarPorNombre, todas, "")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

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
