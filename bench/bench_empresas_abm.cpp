// The company master screen over 50,000 companies: opening it on the first company (goal: under
// 500 ms) and moving to the next company with Page Down (goal: under 50 ms each), measured from the
// call to the screen shown and from the key to the next company shown. Needs the private server
// (NV_DB_SOCKET) and zttables; runs offscreen.
//
//   cmake --build build --target bench_empresas_abm && NV_DB_SOCKET=... build/bench/bench_empresas_abm

#include "BenchFirma.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasABM.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr int kEmpresas = 50000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_empabm"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        QStringLiteral("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, CUIT, TipoDocumento, Direccion, "
                       "Localidad, CodigoProvincia, Provincia, Clase, CodCondIVA, Estado) "
                       "SELECT 1, 1, seq, CONCAT('Empresa ', seq), CONCAT('20', LPAD(seq, 8, '0'), '1'), 80, "
                       "CONCAT('Calle ', seq MOD 900), 'Lanus', 2, 'Buenos Aires', IF(seq MOD 10 = 0, 'P', 'C'), 2, 20 "
                       "FROM seq_1_to_%1")
            .arg(kEmpresas),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    CreaDtModEmpresas();
    return true;
}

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
        int id = 0;
        AbrirEmpresasABM(id);
        state.SetIterationTime(ns / 1e9);
    }
}
BENCHMARK(BM_AbrirMaestro)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_SiguienteEmpresa(benchmark::State& state)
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
            QKeyEvent abajo(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(d, &abajo);
            state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        }
        ultimo = codigo->text();
        QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
    });
    int id = 0;
    AbrirEmpresasABM(id);
    // The walk went through the codes in their order: 1, 2, 3 … after 200 steps code 201.
    state.SetLabel(qPrintable(QStringLiteral("última: ") + ultimo));
}
BENCHMARK(BM_SiguienteEmpresa)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LiberaDtModEmpresas();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
