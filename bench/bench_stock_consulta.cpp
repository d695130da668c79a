// Stock questions on a large movement table: 1,000,000 movement rows (10,000 articles x 10
// warehouses x 10 movements, with their StockInx summary) are laid down with INSERT ... SELECT, then
// 10,000 movements are recorded through InsertStock and after each 1,000 the general and the
// per-warehouse stock of an article are asked (GetStockGral, GetStockDeposito). Reported: the
// slowest and the mean question in milliseconds (goal: each under 5 ms) and movements per second.
// Needs the private server: NV_DB_SOCKET or the build folder's dbserver/socket file.
//
//   cmake --build build --target bench_stock_consulta && NV_DB_SOCKET=... build/bench/bench_stock_consulta

#include "BenchFirma.h"
#include "CrearBaseDatos.h"
#include "NvTestDb.h"
#include "ScriptSQL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kArticulos = 10000;
constexpr int kDepositos = 10;
constexpr int kMovimientosPorClave = 10;
constexpr int kMovimientos = 10000;
constexpr int kConsultaCada = 1000;
constexpr int kArticuloConsultado = 4242;

// The firm database with the bulk movements, made once for every benchmark of the run.
struct Base {
    std::unique_ptr<NvTestDb> db;
    QString error;
    bool ok = false;
};

std::unique_ptr<Base> g_base;

Base& base()
{
    if (g_base)
        return *g_base;
    g_base = std::make_unique<Base>([] {
        Base r;
        r.db = std::make_unique<NvTestDb>(QStringLiteral("bench_stkq"), false);
        if (!r.db->ok()) {
            r.error = r.db->error();
            return r;
        }
        QSqlDatabase db = r.db->db();
        if (!CrearBaseDeDatosFirma(db, r.db->nombre(), &r.error))
            return r;
        if (!EjecutarSQLBench(db, QStringLiteral("USE ") + r.db->nombre(), &r.error))
            return r;

        // The trigger would cost a summary look-up per bulk row; the summary is written in one
        // statement instead and the trigger is put back from the program's own Stock script.
        QString crearTrigger;
        for (const SentenciaSQL& s :
            SepararSentencias(TextoScript(FamiliaScripts::Datos, QStringLiteral("Stock"))))
            if (s.texto.contains(QStringLiteral("CREATE TRIGGER"), Qt::CaseInsensitive))
                crearTrigger = s.texto;
        if (crearTrigger.isEmpty()) {
            r.error = QStringLiteral("no CREATE TRIGGER in the Stock script");
            return r;
        }
        const QStringList pasos = {
            QStringLiteral("DROP TRIGGER TrgAfterInsertStock"),
            QStringLiteral("CREATE TEMPORARY TABLE Digitos (d INT NOT NULL)"),
            QStringLiteral("INSERT INTO Digitos VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"),
            // n = movement index k * 100,000 + warehouse * 10,000 + article; only k = 9 is active.
            QStringLiteral(
                "INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, CodArt, StkAnt, StkComp, "
                "Stock, Activo) "
                "SELECT 1, 1 + N.n % %1, 1 + (N.n DIV %1) % %2, N.n, NULL, "
                "(N.n DIV %3) * 1.5, 1.5, (N.n DIV %3 + 1) * 1.5, (N.n DIV %3) = %4 "
                "FROM (SELECT a.d + 10*b.d + 100*c.d + 1000*e.d + 10000*f.d + 100000*g.d AS n "
                "      FROM Digitos a, Digitos b, Digitos c, Digitos e, Digitos f, Digitos g) AS N "
                "ORDER BY N.n")
                .arg(kArticulos)
                .arg(kDepositos)
                .arg(kArticulos * kDepositos)
                .arg(kMovimientosPorClave - 1),
            QStringLiteral(
                "INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie, "
                "Stock) SELECT Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie, Stock "
                "FROM Stock WHERE Activo"),
            QStringLiteral("DROP TEMPORARY TABLE Digitos"),
            crearTrigger,
            QStringLiteral("ANALYZE TABLE Stock, StockInx"),
        };
        for (const QString& sql : pasos)
            if (!EjecutarSQLBench(db, sql, &r.error))
                return r;
        r.ok = true;
        return r;
    }());
    return *g_base;
}

double milisegundos(QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_MovimientosYConsultas(benchmark::State& state)
{
    Base& b = base();
    if (!b.ok) {
        state.SkipWithError(qPrintable(b.error));
        return;
    }
    QSqlDatabase db = b.db->db();
    QSqlQuery mov(db);
    QSqlQuery gral(db);
    QSqlQuery dep(db);
    double peor = 0;
    double suma = 0;
    int consultas = 0;
    double segundosMovs = 0;
    int movs = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        for (int i = 1; i <= kMovimientos; ++i) {
            // Spread over the article's warehouses and a few lots, in and out.
            const int deposito = 1 + i % kDepositos;
            const int lote = i % 3;
            const QString cantidad = i % 2 ? QStringLiteral("2.750000000") : QStringLiteral("-1.125000000");
            reloj.start();
            if (!mov.exec(QStringLiteral("CALL InsertStock(%1, 1, %2, 0, %3, 0, %4, %5)")
                              .arg(kArticuloConsultado)
                              .arg(deposito)
                              .arg(lote)
                              .arg(i)
                              .arg(cantidad))) {
                state.SkipWithError(qPrintable(mov.lastError().text()));
                return;
            }
            segundosMovs += milisegundos(reloj) / 1000;
            ++movs;
            if (i % kConsultaCada != 0)
                continue;
            reloj.start();
            if (!gral.exec(QStringLiteral("SELECT GetStockGral(1, %1)AS Result").arg(kArticuloConsultado))
                || !gral.next()) {
                state.SkipWithError(qPrintable(gral.lastError().text()));
                return;
            }
            double ms = milisegundos(reloj);
            peor = std::max(peor, ms);
            suma += ms;
            ++consultas;
            reloj.start();
            if (!dep.exec(QStringLiteral("SELECT GetStockDeposito(1, %1, %2)AS Result")
                              .arg(kArticuloConsultado)
                              .arg(deposito))
                || !dep.next()) {
                state.SkipWithError(qPrintable(dep.lastError().text()));
                return;
            }
            ms = milisegundos(reloj);
            peor = std::max(peor, ms);
            suma += ms;
            ++consultas;
        }
    }
    state.counters["consulta_ms_max"] = peor;
    state.counters["consulta_ms_media"] = consultas ? suma / consultas : 0;
    state.counters["movs/s"] = segundosMovs > 0 ? movs / segundosMovs : 0;
    QSqlQuery filas(db);
    if (filas.exec(QStringLiteral("SELECT COUNT(*) FROM Stock")) && filas.next())
        state.counters["filas_stock"] = filas.value(0).toDouble();
}
BENCHMARK(BM_MovimientosYConsultas)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The question alone, repeated, on the same table.
void BM_ConsultaStockGral(benchmark::State& state)
{
    Base& b = base();
    if (!b.ok) {
        state.SkipWithError(qPrintable(b.error));
        return;
    }
    QSqlQuery q(b.db->db());
    int articulo = 0;
    for (auto _ : state) {
        articulo = 1 + (articulo + 7919) % kArticulos;
        if (!q.exec(QStringLiteral("SELECT GetStockGral(1, %1)AS Result").arg(articulo)) || !q.next()) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            return;
        }
        benchmark::DoNotOptimize(q.value(0));
    }
}
BENCHMARK(BM_ConsultaStockGral)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scratch database is dropped while the application object still exists.
    g_base.reset();
    return 0;
}
