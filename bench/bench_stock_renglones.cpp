// The stock movements of a draft's lines written by one call of InsertStockRenglonesTmp, the call
// alone (inside its transaction, the commit not counted), on a firm whose 500 articles have
// 1,000,000 movements behind them (2,000 a key, each key's last one active, with its summary row
// and its key row): 30 lines of 30 different articles, 30 lines of 10 articles three times each,
// and a draft where no line moves stock. The draft is filled before each timed call. Reported: the
// median call in milliseconds. Needs the private server (NV_DB_SOCKET).
//
// NV_BENCH_RUTINAS names a script (the routine and trigger of another build, say): a second firm,
// made the same way with that script run on it afterwards, is then timed call by call in turn
// with the first (mediana_otra_ms), so that a busy machine weighs on both alike. The two firms
// can differ by themselves (with the same routine in both, one run of three gave 4.1 against
// 3.2 ms): compare a pair of runs with the roles swapped, the other build's binary running this
// build's script.
//
//   cmake --build build --target bench_stock_renglones && NV_DB_SOCKET=...
//   build/bench/bench_stock_renglones

#include "BenchFirma.h"
#include "CrearBaseDatos.h"
#include "NvTestDb.h"
#include "ScriptSQL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kArticulos = 500;
constexpr int kMovimientosPorClave = 2000;
constexpr int kLineas = 30;

// The CREATE TRIGGER of the Stock table, from whichever of the firm's scripts carries it.
QString crearTriggerStock()
{
    for (const QString& script : ScriptsFamilia(FamiliaScripts::Datos))
        for (const SentenciaSQL& s : SepararSentencias(TextoScript(FamiliaScripts::Datos, script)))
            if (s.texto.contains(QStringLiteral("CREATE TRIGGER TrgAfterInsertStock"), Qt::CaseInsensitive))
                return s.texto;
    return {};
}

struct Base {
    std::unique_ptr<NvTestDb> db;
    QString error;
    bool ok = false;
};

std::unique_ptr<Base> g_base;
std::unique_ptr<Base> g_otra;

// The firm (its connection named after `prefijo`), with the script `otras` run on it when given.
std::unique_ptr<Base> crearBase(const QString& prefijo, const QString& otras)
{
    return std::make_unique<Base>([&] {
        Base r;
        r.db = std::make_unique<NvTestDb>(prefijo, false);
        if (!r.db->ok()) {
            r.error = r.db->error();
            return r;
        }
        QSqlDatabase db = r.db->db();
        if (!CrearZtTablesSiFalta(db, &r.error) || !CrearBaseDeDatosFirma(db, r.db->nombre(), &r.error)
            || !EjecutarSQLBench(db, QStringLiteral("USE ") + r.db->nombre(), &r.error))
            return r;
        const QString trigger = crearTriggerStock();
        if (trigger.isEmpty()) {
            r.error = QStringLiteral("no CREATE TRIGGER TrgAfterInsertStock in the firm's scripts");
            return r;
        }
        // The history is laid down without the trigger, its summary rows and key rows in one
        // statement each, and the trigger put back.
        const QStringList pasos = {
            QStringLiteral(
                "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, "
                "ManejaStock, Estado) SELECT seq, 1, CONCAT('ART-', seq), CONCAT('Artículo ', seq), 1, "
                "TRUE, 20 FROM seq_1_to_%1")
                .arg(kArticulos),
            QStringLiteral("DROP TRIGGER TrgAfterInsertStock"),
            QStringLiteral(
                "INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, CodArt, StkAnt, StkComp, "
                "Stock, Activo) SELECT 1, 1 + (seq - 1) MOD %1, 1, seq, CONCAT('ART-', 1 + (seq - 1) MOD "
                "%1), "
                "((seq - 1) DIV %1) * 3, 3, ((seq - 1) DIV %1 + 1) * 3, (seq - 1) DIV %1 = %2 - 1 FROM "
                "seq_1_to_%3")
                .arg(kArticulos)
                .arg(kMovimientosPorClave)
                .arg(kArticulos * kMovimientosPorClave),
            QStringLiteral(
                "INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie, "
                "Stock) SELECT Id_Articulo, Id_Entidad, Id_Deposito, 0, 0, 0, Stock FROM Stock WHERE Activo "
                "ORDER BY Id_Articulo"),
            QStringLiteral(
                "INSERT INTO StockClaves (Id_Articulo, Id_Entidad, Id_Deposito, Id_StockActivo, Movimientos) "
                "SELECT Id_Articulo, Id_Entidad, Id_Deposito, Id_Stock, %1 FROM Stock WHERE Activo")
                .arg(kMovimientosPorClave),
            trigger,
            QStringLiteral("ANALYZE TABLE Stock, StockInx, StockClaves, Articulos"),
        };
        for (const QString& sql : pasos)
            if (!EjecutarSQLBench(db, sql, &r.error))
                return r;
        if (!otras.isEmpty()) {
            QFile f(otras);
            if (!f.open(QIODevice::ReadOnly)) {
                r.error = QStringLiteral("no se pudo leer ") + otras;
                return r;
            }
            const ResultadoScript s = EjecutarScript(db, QString::fromUtf8(f.readAll()));
            if (!s.ok) {
                r.error = s.mensaje();
                return r;
            }
        }
        r.ok = true;
        return r;
    }());
}

Base& base()
{
    if (!g_base)
        g_base = crearBase(QStringLiteral("bench_stkren"), {});
    return *g_base;
}

// The second firm, or null without NV_BENCH_RUTINAS.
Base* otra()
{
    const QString otras = qEnvironmentVariable("NV_BENCH_RUTINAS");
    if (otras.isEmpty())
        return nullptr;
    if (!g_otra)
        g_otra = crearBase(QStringLiteral("bench_stkren_otra"), otras);
    return g_otra.get();
}

double medianaMs(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One call over a draft of kLineas lines filled afresh: line k of turn v is article
// 1 + (v * distintos + k MOD distintos) MOD kArticulos, moving stock or not. Its time in ms, or a
// negative value with `error` set.
double llamada(QSqlDatabase db, int v, int distintos, bool afectaStock, QString& error)
{
    if (!EjecutarSQLBench(db, QStringLiteral("DELETE FROM TMP_ComprobanteDetalle"), &error)
        || !EjecutarSQLBench(db,
            QStringLiteral(
                "INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Entidad, NroRenglon, Id_Articulo, "
                "TipoArticulo, Cantidad, CantTotal, AfectaStock, Estado) SELECT %1, 1, seq, 1 + (%2 + "
                "(seq - 1) MOD %3) MOD %4, 1, 2, 2, %5, 20 FROM seq_1_to_%6")
                .arg(v)
                .arg(v * distintos)
                .arg(distintos)
                .arg(kArticulos)
                .arg(afectaStock ? "TRUE" : "FALSE")
                .arg(kLineas),
            &error)
        || !EjecutarSQLBench(db, QStringLiteral("START TRANSACTION"), &error))
        return -1;
    QElapsedTimer reloj;
    reloj.start();
    if (!EjecutarSQLBench(db,
            QStringLiteral("CALL InsertStockRenglonesTmp(%1, 1, %2, TRUE)").arg(v).arg(5000000 + v),
            &error)) {
        QString otro;
        EjecutarSQLBench(db, QStringLiteral("ROLLBACK"), &otro);
        return -1;
    }
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    return EjecutarSQLBench(db, QStringLiteral("COMMIT"), &error) ? ms : -1;
}

// Times the call, and the second firm's in turn with it when there is one (each going first every
// other iteration).
void medirLlamada(benchmark::State& state, int distintos, bool afectaStock)
{
    Base& b = base();
    Base* o = otra();
    for (Base* x : { &b, o })
        if (x && !x->ok) {
            state.SkipWithError(qPrintable(x->error));
            return;
        }
    QString error;
    std::vector<double> tiempos;
    std::vector<double> otros;
    static int vuelta = 0;
    for (auto _ : state) {
        const int v = ++vuelta;
        double ms = 0;
        double otroMs = 0;
        if (o && v % 2 && (otroMs = llamada(o->db->db(), v, distintos, afectaStock, error)) < 0)
            return state.SkipWithError(qPrintable(error));
        if ((ms = llamada(b.db->db(), v, distintos, afectaStock, error)) < 0)
            return state.SkipWithError(qPrintable(error));
        if (o && !(v % 2) && (otroMs = llamada(o->db->db(), v, distintos, afectaStock, error)) < 0)
            return state.SkipWithError(qPrintable(error));
        tiempos.push_back(ms);
        if (o)
            otros.push_back(otroMs);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["mediana_ms"] = medianaMs(tiempos);
    if (o)
        state.counters["mediana_otra_ms"] = medianaMs(otros);
}

void BM_TreintaArticulos(benchmark::State& state)
{
    medirLlamada(state, kLineas, true);
}
BENCHMARK(BM_TreintaArticulos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

void BM_DiezArticulosTresVeces(benchmark::State& state)
{
    medirLlamada(state, 10, true);
}
BENCHMARK(BM_DiezArticulosTresVeces)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

void BM_SinMovimientos(benchmark::State& state)
{
    medirLlamada(state, kLineas, false);
}
BENCHMARK(BM_SinMovimientos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scratch database is dropped while the application object still exists.
    g_base.reset();
    g_otra.reset();
    return 0;
}
