// Creation time of a firm database and the cost of the current-account triggers: 100,000 ledger
// rows inserted through them (multi-row INSERTs inside one transaction), reported in rows per
// second. Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_ccempre && NV_DB_SOCKET=... build/bench/bench_ccempre

#include "CrearBaseDatos.h"
#include "NvTestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEmpresas = 1000;
constexpr int kFilas = 100000;
constexpr int kFilasPorInsert = 1000;

bool ejecutar(QSqlDatabase db, const QString& sql, benchmark::State& state)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    state.SkipWithError(qPrintable(q.lastError().text()));
    return false;
}

void BM_CrearBaseFirma(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        NvTestDb base(QStringLiteral("bench_crear%1").arg(n++), false);
        if (!base.ok()) {
            state.SkipWithError(qPrintable(base.error()));
            return;
        }
        QString error;
        CrearZtTablesSiFalta(base.db(), &error);
        QElapsedTimer reloj;
        reloj.start();
        if (!CrearBaseDeDatosFirma(base.db(), base.nombre(), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_CrearBaseFirma)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_InsertarCCEmpre(benchmark::State& state)
{
    NvTestDb base(QStringLiteral("bench_ccempre"), false);
    QString error;
    if (!base.ok() || !CrearZtTablesSiFalta(base.db(), &error)
        || !CrearBaseDeDatosFirma(base.db(), base.nombre(), &error)) {
        state.SkipWithError(qPrintable(base.ok() ? error : base.error()));
        return;
    }
    QSqlDatabase db = base.db();
    if (!ejecutar(db, "USE " + base.nombre(), state)
        || !ejecutar(db, "INSERT INTO Entidades (Id_Entidad, NroCUIT) VALUES (1, '30111111118')", state))
        return;
    QStringList empresas;
    for (int e = 1; e <= kEmpresas; ++e)
        empresas << QStringLiteral("(%1, 'E%1', 'Empresa %1', 'C')").arg(e);
    if (!ejecutar(db, "INSERT INTO Empresas (Id_Empresa, Codigo, Nombre, Clase) VALUES " + empresas.join(','),
            state))
        return;

    QStringList inserts;
    for (int desde = 0; desde < kFilas; desde += kFilasPorInsert) {
        QStringList filas;
        for (int i = desde; i < desde + kFilasPorInsert; ++i)
            filas << QStringLiteral("(1, %1, '2024-01-01', '%2', %3.25, 20)")
                         .arg(i % kEmpresas + 1)
                         .arg(i % 10 == 0 ? 'D' : 'P')
                         .arg(i % 200 - 100);
        inserts << "INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Divisa, Importe, Estado) VALUES "
                + filas.join(',');
    }

    for (auto _ : state) {
        if (!ejecutar(db, "DELETE FROM CCEmpre", state))
            return;
        QElapsedTimer reloj;
        reloj.start();
        db.transaction();
        for (const QString& sql : inserts)
            if (!ejecutar(db, sql, state))
                return;
        db.commit();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kFilas);
}
BENCHMARK(BM_InsertarCCEmpre)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
