// Saving a new 30-line invoice end to end in the data layer, as a saver does it: the header
// prepared and numbered under its numerator's row lock, inserted with its summary row and user-log
// row, the 30 lines inserted and one stock movement per line, all in one transaction (goal: under
// 100 ms). Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_guardar_comprobante && NV_DB_SOCKET=...
//   build/bench/bench_guardar_comprobante

#include "BenchFirma.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesDetalle.h"
#include "DtModComprobantesNumeracion.h"
#include "FiltroSis.h"
#include "StockArticulos.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLineas = 30;
constexpr int kArticulos = 500;

std::unique_ptr<NvTestDb> g_base;
TREmpresa g_cliente;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_guardar"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 1, "
        "'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Moneda, Estado) VALUES (1, 1, 'C', "
        "'P', 20)",
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')",
        "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 12, 1)",
        "INSERT INTO Empresas (Id_Empresa, Codigo, Nombre) VALUES (1, 'CLI001', 'Cliente')",
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Estado) "
                       "SELECT seq, 1, CONCAT('ART-', seq), CONCAT('Artículo ', seq), 20 FROM seq_1_to_%1")
            .arg(kArticulos),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    GanchosFiltroSis::recargaUsuarioSesion = [] {};
    UsuarioActivo.IdUsuario = 1;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    g_cliente.IdEmpresa = 1;
    g_cliente.Codigo = QStringLiteral("CLI001");
    g_cliente.Nombre = QStringLiteral("Cliente");
    return true;
}

bool Guardar(TRComprobante& c, int primerArticulo)
{
    c.AfectoStock = true;
    c.Total = 1210;
    if (!InsertaComprobante(c))
        return false;
    TARCompDetalle lineas {};
    for (int i = 0; i < kLineas; ++i) {
        TRCompDetalle& d = lineas[std::size_t(i)];
        CopiaComprobanteADetalle(c, d);
        d.NroDeRenglon = quint16(i + 1);
        d.IdArticulo = 1 + (primerArticulo + i) % kArticulos;
        d.CodigoArticulo = QStringLiteral("ART-%1").arg(d.IdArticulo);
        d.DescripcionArticulo = QStringLiteral("Artículo %1").arg(d.IdArticulo);
        d.Cantidad = 2;
        d.Precio = 20.1666;
        d.NetoGravado = 40.3332;
        d.PorcIVA = 21;
        d.AfectoStock = true;
        d.IdDeposito = 1;
    }
    if (!InsertaVentas(lineas))
        return false;
    for (const TRCompDetalle& d : lineas) {
        if (d.IdVenta != 0
            && !InsertarStock(d.IdDeposito, c.IdComprobante, d.IdArticulo, c.IdEntidad, 0, 0, -d.Cantidad))
            return false;
    }
    return true;
}

void BM_GuardarComprobante(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        TRComprobante c;
        c.IdPtoVta = 1;
        const int primero = vuelta++ * kLineas;
        QElapsedTimer reloj;
        reloj.start();
        if (!GuardaComprobanteNuevo(
                g_cliente, 12, c, [primero](TRComprobante& r) { return Guardar(r, primero); })) {
            state.SkipWithError("el guardado falló");
            return;
        }
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.counters["lineas"] = kLineas;
}
BENCHMARK(BM_GuardarComprobante)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GanchosFiltroSis::recargaUsuarioSesion = nullptr;
    LiberaDtMod();
    g_base.reset();
    return 0;
}
