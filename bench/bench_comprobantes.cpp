// Storing document headers the way a save does: each header with its index row and its user-log
// row in one transaction, on one connection. Run with the private server's socket in
// NV_DB_SOCKET; the scratch firm database is created with the program's scripts and dropped after.

#include "CrearBaseDatos.h"
#include "DtModComprobantes.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "qmkGanchos.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<NvTestDb> g_db;

TRComprobante Factura(int n)
{
    TRComprobante c;
    c.IdEntidad = 1;
    c.IdSucursal = 1;
    c.IdPtoVta = 1;
    c.TipoComprobante = 12;
    c.NroPtoVta = QStringLiteral("0001");
    c.NroComprobante = QString::number(n).rightJustified(8, u'0');
    c.Fecha = QDate(2024, 5, 10);
    c.FechaLibroIVA = c.Fecha;
    c.Vence = QDate(2024, 6, 10);
    c.CodigoEmpresa = QStringLiteral("CLI001");
    c.NombreEmpresa = QStringLiteral("Cliente de prueba");
    c.CodCondIva = 2;
    c.NroCUIT = QStringLiteral("20-12345678-6");
    c.SubTotal = 1000;
    c.IVA = 210;
    c.Total = 1210;
    c.Saldo = 1210;
    c.Divisa = u'P';
    c.CotizacionDivisa = 1;
    c.Concepto = QStringLiteral("Venta de mostrador");
    c.Hora = QTime(10, 30);
    c.Estado = 2;
    c.IdUsuario = 1;
    return c;
}

void BM_InsertaComprobante(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        TRComprobante c = Factura(++n);
        if (!InsertaComprobante(c)) {
            state.SkipWithError("InsertaComprobante failed");
            break;
        }
        benchmark::DoNotOptimize(c.IdComprobante);
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_InsertaComprobante)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_db = std::make_unique<NvTestDb>(QStringLiteral("bench_comprobantes"), false);
    if (!g_db->ok()) {
        std::fprintf(stderr, "sin servidor: %s\n", qPrintable(g_db->error()));
        return 1;
    }
    QString error;
    if (!CrearBaseDeDatosFirma(g_db->db(), g_db->nombre(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!g_db->exec(QStringLiteral("USE `%1`").arg(g_db->nombre()))) {
        std::fprintf(stderr, "%s\n", qPrintable(g_db->error()));
        return 1;
    }
    Ganchos::conexion = [] { return g_db->db(); };
    UsuarioActivo.IdUsuario = 1;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 2, {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Ganchos::conexion = nullptr;
    g_db.reset();
    return 0;
}
