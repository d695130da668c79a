// Opening the document editor for an invoice on a firm with 50,000 companies, from the entry
// procedure until the window is shown with the company code focused (goal: under 300 ms). The
// name look-up over the company index is loaded when it is first used, not here.
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_facturador
//   QT_QPA_PLATFORM=offscreen NV_DB_SOCKET=... build/bench/bench_facturador

#include "BenchFirma.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FrmFacturador.h"
#include "RegistrarFacturacion.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kEmpresas = 50000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_facturador"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 2, 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Id_PtoVtaGralDef) VALUES (1, 1, 'Central', 1)",
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES (1, 1, '0001', 20)",
        QStringLiteral("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, CUIT, CodCondIVA, Clase, Estado) "
                       "SELECT 1, 1, seq, CONCAT('Empresa ', seq), CONCAT('20', LPAD(seq, 8, '0'), '1'), 2, "
                       "IF(seq %% 10 = 0, 'P', 'C'), 20 FROM seq_1_to_%1")
            .arg(kEmpresas)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    CreaDtModEmpresas();
    InicTiposComprobantes(2);
    RegistrarFacturacion();
    return true;
}

void BM_AbrirFacturador(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        QElapsedTimer reloj;
        qint64 ns = -1;
        QTimer sonda;
        sonda.setInterval(0);
        QObject::connect(&sonda, &QTimer::timeout, [&] {
            QDialog* w = VentanaFrmFacturador();
            if (!w || !w->isVisible() || !w->focusWidget()
                || w->focusWidget()->objectName() != QLatin1String("DBEditCodigoEmp"))
                return;
            ns = reloj.nsecsElapsed();
            sonda.stop();
            w->close();
        });
        qint64 id = 0;
        reloj.start();
        sonda.start();
        AbrirFacturador(TFFactArticulos, id);
        if (ns < 0) {
            state.SkipWithError("el editor no llegó a enfocar el código de empresa");
            return;
        }
        state.SetIterationTime(ns / 1e9);
    }
}
BENCHMARK(BM_AbrirFacturador)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
