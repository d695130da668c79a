// The article browser over 200,000 articles: each search kind from the statement to the grid's
// first page, as Enter in a search box fills the grid (goal: under 100 ms each; the unfiltered list
// measured too, and the count of the status bar apart), and the article master screen over the
// same articles: opening it on the first article and moving to the next and prior one (goal: under
// 100 ms each). Needs the private server (NV_DB_SOCKET) and zttables; runs offscreen.
//
//   cmake --build build --target bench_articulos_muestra && NV_DB_SOCKET=... build/bench/bench_articulos_muestra

#include "ArticulosABM.h"
#include "ArticulosBusqueda.h"
#include "BenchFirma.h"
#include "ConsultaPorPaginas.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr int kArticulos = 200000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_artmuestra"), g_base, error))
        return false;
    // Descriptions from a small vocabulary, so a word matches a realistic share; a fifth of the
    // articles have a brand and one in three has stock in two warehouses.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        "INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES (1, 1, 'Bosch', 20), "
        "(2, 1, 'Stanley', 20)",
        QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, CodigoExtenso, Descripcion, TipoArticulo, Rubro, "
            "Id_Marca, PrecioVenta1, Id_TasaIVA, Estado) "
            "SELECT 1, 1, CONCAT(ELT(1 + seq MOD 4, 'AB', 'CD', 'EF', 'GH'), seq), CONCAT('779', LPAD(seq, 10, '0')), "
            "CONCAT(ELT(1 + seq MOD 9, 'TORNILLO', 'TUERCA', 'ARANDELA', 'CAÑO', 'CODO', 'LLAVE', 'PINZA', 'CABLE', "
            "'CINTA'), ' ', ELT(1 + seq MOD 5, 'ACERO', 'BRONCE', 'PVC', 'GALVANIZADO', 'INOX'), ' ', seq MOD 100, "
            "'MM ', seq), 1, seq MOD 50, IF(seq MOD 5 = 0, 1 + seq MOD 2, NULL), seq MOD 1000, 5, 20 "
            "FROM seq_1_to_%1")
            .arg(kArticulos),
        "INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) "
        "SELECT Id_Articulo, 1, D.seq, Id_Articulo MOD 17, 20 FROM Articulos, seq_1_to_2 AS D "
        "WHERE Id_Articulo MOD 3 = 0",
        "ANALYZE TABLE Articulos, StockInx",
    };
    return CargarFilasBench(sql, error);
}

enum class TModo { Pagina, Entera, Anterior };

// The list as the browser read it before: one statement over the whole table, filters and order
// together (for the searches timed here: a code, or words of the description).
QString SqlAnterior(const QString& base, const TBusquedaArticulos& b)
{
    QStringList sql { base };
    if (b.por == TBuscaArticuloPor::Codigo) {
        sql << QStringLiteral("WHERE ((A.Codigo ") + SqlLikeContiene(b.texto)
                + QStringLiteral(")OR(A.CodigoExtenso ") + SqlLikeComienza(b.texto) + QStringLiteral("))");
    } else {
        const QStringList palabras = PalabrasBusquedaArticulo(b.texto);
        if (palabras.isEmpty())
            sql << QStringLiteral("WHERE (A.Descripcion LIKE '%%')");
        for (int i = 0; i < palabras.size(); ++i)
            sql << (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND "))
                    + QStringLiteral("(A.Descripcion LIKE ") + SqlStr(u'%' + palabras.at(i) + u'%') + u')';
    }
    sql << QStringLiteral("AND ") + GetFiltroPtoVtaDenegados(kFiltroArticulosActivos, QStringLiteral("A."));
    sql << (b.orden == ArtOrdXCodigo ? QStringLiteral("ORDER BY LPAD(A.Codigo, 20, ' ')")
                                     : QStringLiteral("ORDER BY A.Descripcion"));
    return sql.join(u'\r');
}

QStringList Ids(const QSqlQueryModel& m)
{
    QStringList r;
    for (int f = 0; f < m.rowCount(); ++f)
        r << m.data(m.index(f, 0)).toString();
    return r;
}

// Enter in a search box as the browser runs it: the first page into the grid (the figure), then
// the count the status bar shows, read once the grid is filled ("cuenta_ms"). Entera: every row
// of the list at once; Anterior: every row of the former statement, whose rows are then compared
// with the list's ("iguales" 1 when the same rows come in the same order).
void BM_Buscar(benchmark::State& state, TBuscaArticuloPor por, const char* texto, TModo modo)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    TColumnasArticulosMuestra c { QStringLiteral("PrecioVenta1"), true, true, false, 1 };
    TBusquedaArticulos b;
    b.por = por;
    b.texto = QString::fromUtf8(texto);
    b.usaMarcas = true;
    b.orden = por == TBuscaArticuloPor::Codigo ? ArtOrdXCodigo : ArtOrdXDescripcion;
    const QString sql = modo == TModo::Anterior ? SqlAnterior(SqlBaseArticulosMuestra(c), b)
                                                : SqlBuscaArticulos(SqlBaseArticulosMuestra(c), b);
    const QString cuenta = SqlCuentaArticulos(b);
    int filas = 0;
    int total = 0;
    double msCuenta = 0;
    for (auto _ : state) {
        TConsultaPorPaginas modelo;
        QElapsedTimer reloj;
        reloj.start();
        const bool ok = modo == TModo::Pagina
            ? AbrirBusquedaArticulos(&modelo, sql, cuenta)
            : AbrirBusquedaArticulos(static_cast<QSqlQueryModel*>(&modelo), sql);
        if (!ok) {
            state.SkipWithError("la búsqueda falló");
            return;
        }
        while (modo != TModo::Pagina && modelo.canFetchMore())
            modelo.fetchMore();
        filas = modelo.rowCount();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        reloj.restart();
        total = modelo.total();
        msCuenta += reloj.nsecsElapsed() / 1e6;
    }
    state.counters["filas"] = filas;
    state.counters["total"] = total;
    if (modo == TModo::Pagina)
        state.counters["cuenta_ms"] = msCuenta / state.iterations();
    if (modo == TModo::Anterior) {
        QSqlQueryModel anterior;
        QSqlQueryModel nueva;
        AbrirBusquedaArticulos(&anterior, sql);
        AbrirBusquedaArticulos(&nueva, SqlBuscaArticulos(SqlBaseArticulosMuestra(c), b));
        state.counters["iguales"] = Ids(anterior) == Ids(nueva) ? 1 : 0;
    }
}
#define NV_BUSQUEDA(nombre, por, texto, iteraciones)                                                         \
    BENCHMARK_CAPTURE(BM_Buscar, nombre, por, texto, TModo::Pagina)                                          \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseManualTime()                                                                                    \
        ->Iterations(10);                                                                                    \
    BENCHMARK_CAPTURE(BM_Buscar, nombre##_entera, por, texto, TModo::Entera)                                 \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseManualTime()                                                                                    \
        ->Iterations(iteraciones);                                                                           \
    BENCHMARK_CAPTURE(BM_Buscar, nombre##_anterior, por, texto, TModo::Anterior)                             \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseManualTime()                                                                                    \
        ->Iterations(iteraciones)
NV_BUSQUEDA(codigo_uno, TBuscaArticuloPor::Codigo, "AB123456", 5);
NV_BUSQUEDA(codigo_barras, TBuscaArticuloPor::Codigo, "7790000123456", 5);
NV_BUSQUEDA(codigo_parte, TBuscaArticuloPor::Codigo, "AB1234", 5);
NV_BUSQUEDA(descripcion_tres_palabras, TBuscaArticuloPor::Descripcion, "tornillo acero 12mm", 5);
NV_BUSQUEDA(descripcion_una_palabra, TBuscaArticuloPor::Descripcion, "tornillo", 3);
NV_BUSQUEDA(sin_filtro, TBuscaArticuloPor::Descripcion, "", 2);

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
        AbrirArticulosABM(0);
        state.SetIterationTime(ns / 1e9);
    }
}
BENCHMARK(BM_AbrirMaestro)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_Navegar(benchmark::State& state, Qt::Key tecla)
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
            QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
            QApplication::sendEvent(d, &k);
            state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        }
        ultimo = codigo->text();
        QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
    });
    // From the middle of the list, so prior has somewhere to go.
    AbrirArticulosABM(kArticulos / 2);
    state.SetLabel(qPrintable(QStringLiteral("última: ") + ultimo));
}
BENCHMARK_CAPTURE(BM_Navegar, siguiente, Qt::Key_PageDown)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK_CAPTURE(BM_Navegar, anterior, Qt::Key_PageUp)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

// The former statement of "next" beside the master's figures: the padded code computed and sorted
// over every article in the user's scope for each step.
void BM_SiguienteAnterior(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QString codigo = QStringLiteral("AB100000");
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        const QVariant id = ValorSQL(QStringLiteral("SELECT Id_Articulo AS Result FROM Articulos WHERE ")
                + GetFiltroPtoVtaDenegados(33, QString())
                + QStringLiteral(" AND (LPAD(Codigo, 20, ' ') > LPAD(") + SqlStr(codigo)
                + QStringLiteral(", 20, ' ')) ORDER BY LPAD(Codigo, 20, ' ') ASC LIMIT 1"),
            QStringLiteral("bench"), QStringLiteral("anterior"));
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        codigo = ValorSQL(QStringLiteral("SELECT Codigo FROM Articulos WHERE Id_Articulo = ") + id.toString(),
            QStringLiteral("bench"), QStringLiteral("codigo"))
                     .toString();
    }
    state.SetLabel(qPrintable(QStringLiteral("última: ") + codigo));
}
BENCHMARK(BM_SiguienteAnterior)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
