// Backup and restore of a firm database holding 100,000 documents (each with two lines and a
// current-account entry) through the program's own dump, on the private server of tools/dbserver
// (NV_DB_SOCKET). Goal: each well under 30 s on 2 cores.

#include "CrearBaseDatos.h"
#include "DumpBase.h"
#include "NvTestDb.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDocumentos = 100000;

// Holds the connection, the source database and the folder for the dump files, shared by both
// benchmarks. An empty error is the sign that all of it is ready, and each benchmark checks it
// before touching the rest.
struct Fixture {
    QSqlDatabase db;
    QString base;
    QTemporaryDir dir;
    QString error;

    bool preparar()
    {
        db = NvTestDb::abrirConexion(QStringLiteral("bench_dump"));
        if (!db.isOpen()) {
            error = QStringLiteral("database server not reachable (NV_DB_SOCKET)");
            return false;
        }
        base = QStringLiteral("nvbench_dump_%1").arg(QCoreApplication::applicationPid());
        if (!CrearZtTablesSiFalta(db, &error) || !CrearBaseDeDatosFirma(db, base, &error))
            return false;
        const QString n = QString::number(kDocumentos);
        // The order counts: USE comes first so that the plain table names resolve to the new
        // database, and Facturas is filled before Ventas and CCEmpre, which select from it.
        // Document 1500, for example, falls on 2020-01-01 (1500 MOD 1500 = 0), belongs to company
        // 1 and totals 1875. The ñ and the double quotes in the texts make the dump carry more
        // than plain letters.
        const QStringList sql = {
            QStringLiteral("USE `%1`").arg(base),
            QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) "
                           "VALUES (1, '30712345678', 'Firma', 20)"),
            QStringLiteral("INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase) "
                           "SELECT 1, seq, CONCAT('Cliente Peña ', seq), 'C' FROM seq_1_to_500"),
            QStringLiteral(
                "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
                "NroComprobante, Fecha, Id_Empresa, Total) SELECT 1, 1, 1, 12, '0001', LPAD(seq, 8, '0'), "
                "DATE_ADD('2020-01-01', INTERVAL seq MOD 1500 DAY), 1 + seq MOD 500, seq * 1.25 "
                "FROM seq_1_to_%1")
                .arg(n),
            QStringLiteral(
                "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
                "DescripcionArticulo, "
                "Cantidad, Precio) SELECT 1, 1, 1, F.Id_Comprobante, CONCAT('Artículo \"', L.seq, '\"'), "
                "L.seq, 10.5 FROM Facturas F, seq_1_to_2 L"),
            QStringLiteral(
                "INSERT INTO CCEmpre (Id_Entidad, Id_Comprobante, Id_Empresa, Fecha, Concepto, Importe) "
                "SELECT 1, Id_Comprobante, Id_Empresa, Fecha, 'Factura', Total FROM Facturas"),
        };
        for (const QString& s : sql) {
            QSqlQuery q(db);
            if (!q.exec(s)) {
                error = q.lastError().text() + QStringLiteral("\n") + s;
                return false;
            }
        }
        return true;
    }

    ~Fixture()
    {
        // With no open connection there is nothing to drop. IF EXISTS covers a preparation that
        // stopped before the database was created.
        if (db.isOpen())
            QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
    }
};

// The benchmark functions take no argument of their own for the fixture, so they reach it through
// this pointer, which main sets before running them.
Fixture* g_fixture = nullptr;

void BM_Respaldo(benchmark::State& state)
{
    if (!g_fixture->error.isEmpty()) {
        state.SkipWithError(qPrintable(g_fixture->error));
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // The first file is r1.nvdump, the name that BM_Restauracion looks for; the two must stay
        // in step.
        const QString archivo = g_fixture->dir.filePath(QStringLiteral("r%1.nvdump").arg(++n));
        const ResultadoDump r = RespaldarBase(g_fixture->db, g_fixture->base, archivo);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
        state.counters["filas"] = double(r.filas);
        // Megabytes of 1,000,000 bytes, so a file of 25,000,000 bytes shows as 25.
        state.counters["MB"] = double(QFileInfo(archivo).size()) / 1e6;
    }
}
BENCHMARK(BM_Respaldo)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_Restauracion(benchmark::State& state)
{
    const QString archivo = g_fixture->dir.filePath(QStringLiteral("r1.nvdump"));
    // The file is absent when the backup benchmark was filtered out on the command line, so
    // restoring on its own ends here with a message.
    if (!g_fixture->error.isEmpty() || !QFileInfo::exists(archivo)) {
        state.SkipWithError("no backup to restore");
        return;
    }
    // Restores under a second name, leaving the source database as it was. The copy is dropped in
    // each iteration with the clock stopped, so the next one starts without it.
    const QString destino = g_fixture->base + QStringLiteral("_r");
    for (auto _ : state) {
        const ResultadoDump r = RestaurarBase(g_fixture->db, destino, archivo);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
        state.counters["filas"] = double(r.filas);
        state.PauseTiming();
        QSqlQuery(g_fixture->db).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(destino));
        state.ResumeTiming();
    }
}
// Benchmarks run in the order they are registered, so this line has to stay below the one for
// BM_Respaldo, which writes the file read here.
BENCHMARK(BM_Restauracion)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared after app so that it is destroyed first: its destructor still runs a query and
    // needs the application object alive.
    Fixture fixture;
    // The benchmarks look at the error text and not at this result, so a failure that left no text
    // is given one; otherwise they would go on with a half-made database.
    if (!fixture.preparar() && fixture.error.isEmpty())
        fixture.error = QStringLiteral("preparation failed");
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
