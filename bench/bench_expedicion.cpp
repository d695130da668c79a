// The dispatch screen's list of one state over a firm of 100,000 dispatches in five states (each
// with one to three steps, the last one open): timed from the statement to every row fetched into
// the grid's query (goal: under 300 ms). The list that asks the open step of every record with the
// stored function is timed beside it ("por_funcion"); both give the same rows (counter "iguales").
// The screen reads the list by pages: the figure is its first page; the whole list is timed too.
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_expedicion && NV_DB_SOCKET=... build/bench/bench_expedicion

#include "BenchFirma.h"
#include "ConsultaPorPaginas.h"
#include "DtMod.h"
#include "ExpedicionPpalDatos.h"
#include "TiposComprobantes.h"

#include <QCoreApplication>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kExpediciones = 100000;
std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_expedicion"), g_base, error))
        return false;
    const QString n = QString::number(kExpediciones);
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase) SELECT seq, 1, seq, CONCAT('Cliente ', seq), 'C' "
        "FROM seq_1_to_2000",
        "INSERT INTO ExpedicionEstados (Id_EstadoExp, EstadoExp, Secuencia, Activo) VALUES (1, 'Preparación', 1, TRUE), "
        "(2, 'Embalaje', 2, TRUE), (3, 'Control', 3, TRUE), (10, 'Listo', 4, TRUE), (20, 'Despachado', 5, TRUE)",
        QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
                       "NroComprobante, Fecha, Id_Empresa, Estado) SELECT seq, 1, 1, 1, 12, '0001', seq, "
                       "DATE('2020-01-01') + INTERVAL (seq %% 1826) DAY, 1 + seq %% 2000, 1 FROM seq_1_to_%1")
            .arg(n)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
        QStringLiteral("INSERT INTO ExpedicionComprobantes (Id_ExpComp, Id_Entidad, Id_Sucursal, Id_Comprobante, Id_Empresa, "
                       "FechaHoraAlta, Id_EmpTransporte, Expreso, Id_Usuario, Estado) SELECT seq, 1, 1, seq, 1 + seq %% 2000, "
                       "TIMESTAMP('2020-01-01') + INTERVAL seq MINUTE, 0, ELT(1 + seq %% 4, 'Norte', 'Sur', 'Oeste', 'Propio'), "
                       "1, IF(seq %% 50 = 0, 22, 5) FROM seq_1_to_%1")
            .arg(n)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
        // Step k (1..3) of every dispatch: the states before the last confirmed, the last one open.
        QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp (Id_ExpComp, Id_EstadoExp, FechaHoraAlta, Id_Usuario, Estado) "
                       "SELECT E.seq, ELT(K.k, 1, 2, 3), TIMESTAMP('2020-01-01') + INTERVAL (E.seq + K.k) MINUTE, 1, "
                       "IF(K.k = 1 + E.seq % 3, 5, 9) FROM seq_1_to_%1 AS E JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL "
                       "SELECT 3) AS K ON K.k <= 1 + E.seq % 3")
            .arg(n),
        "ANALYZE TABLE ExpedicionComprobantes, ExpedicionComprobantesEstadosExp, Facturas",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    return true;
}

QString PorFuncion(int estado)
{
    return QStringLiteral("SELECT Id_ExpComp, Id_Comprobante, Id_Empresa, FechaHoraAlta, Expreso,\n"
                          "       GetNombreAbrevYNroLegalComprobante(Id_Comprobante)AS CompStr,\n"
                          "       GetCodEmpresaXId(Id_Empresa)AS CodEmpresa\n"
                          "FROM ExpedicionComprobantes AS E\n"
                          "WHERE (GetUltEstadoExpedicionCompPendiente(Id_ExpComp) = %1)\n"
                          "       AND NOT(E.Estado IN (3, 22))AND(E.Id_Entidad = 1)AND(E.Id_Sucursal = 1)\n"
                          "ORDER BY E.FechaHoraAlta, E.Id_ExpComp")
        .arg(estado);
}

// Each row's record, its document and its company's code, in order.
QStringList Ids(const QSqlQueryModel& m)
{
    QStringList r;
    for (int f = 0; f < m.rowCount(); ++f) {
        const QSqlRecord reg = m.record(f);
        r << reg.value(QStringLiteral("Id_ExpComp")).toString() + u'|' + reg.value(QStringLiteral("CompStr")).toString()
                + u'|' + reg.value(QStringLiteral("CodEmpresa")).toString();
    }
    return r;
}

enum class TLista { Pagina, Entera, PorFuncion };

// The screen's list: its first page as the screen reads it (the figure), the whole list at once (as
// the screen read it before), or with the stored function per record. After the timing the whole
// list is compared with the stored-function one, and the pages read one after another with the
// whole list ("iguales" 1 when both agree).
void Listar(benchmark::State& state, TLista como)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const int estado = 2;
    int filas = 0;
    for (auto _ : state) {
        TConsultaPorPaginas modelo;
        QVariantList valores;
        if (como == TLista::Pagina) {
            AbrirExpedicionesEnEstado(&modelo, estado, QStringLiteral("Todos"), 0);
        } else {
            modelo.setQuery(como == TLista::PorFuncion ? PorFuncion(estado)
                                                       : SqlExpedicionesEnEstado(estado, QStringLiteral("Todos"), 0, valores),
                DtMod->MyConnection());
            while (modelo.canFetchMore())
                modelo.fetchMore();
        }
        filas = modelo.rowCount();
    }
    QSqlQueryModel entera;
    QVariantList valores;
    entera.setQuery(SqlExpedicionesEnEstado(estado, QStringLiteral("Todos"), 0, valores), DtMod->MyConnection());
    QSqlQueryModel porFuncion;
    porFuncion.setQuery(PorFuncion(estado), DtMod->MyConnection());
    TConsultaPorPaginas paginas;
    AbrirExpedicionesEnEstado(&paginas, estado, QStringLiteral("Todos"), 0);
    while (paginas.canFetchMore())
        paginas.fetchMore();
    state.counters["filas"] = filas;
    state.counters["iguales"] = Ids(entera) == Ids(porFuncion) && Ids(paginas) == Ids(entera) ? 1 : 0;
}

void BM_ListaEstado(benchmark::State& state) { Listar(state, TLista::Pagina); }
void BM_ListaEstado_entera(benchmark::State& state) { Listar(state, TLista::Entera); }
void BM_ListaEstado_por_funcion(benchmark::State& state) { Listar(state, TLista::PorFuncion); }
BENCHMARK(BM_ListaEstado)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ListaEstado_entera)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ListaEstado_por_funcion)->Unit(benchmark::kMillisecond)->Iterations(1);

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
