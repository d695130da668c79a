// The document browser's searches over a firm of 100,000 documents of 2,000 companies in five years:
// each timed from the statement to every row fetched into the grid's query, as the browser does
// before it shows them (goal: under 200 ms). The list with a stored function per column and row is
// timed beside it ("con_funciones"), and both lists are compared by a checksum over every row,
// column and value in order (counter "iguales" 1 when they match).
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_muestra_comprobantes && NV_DB_SOCKET=... build/bench/bench_muestra_comprobantes
//
// With --captura=FOLDER it runs no benchmark: it saves what the unpaid-documents browser shows over
// this firm, and the lines screen of an order with pending quantities, as PNG files there
// (QT_QPA_PLATFORM=offscreen).

#include "BenchFirma.h"
#include "../documents/tests/SqlMuestraReferencia.h"
#include "ComprobanteDetalle.h"
#include "ComprobantesBusqueda.h"
#include "ComprobantesMuestra.h"
#include "DtModComprobantes.h"
#include "Empresas.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr int kEmpresas = 2000;
constexpr int kComprobantes = 100000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_muestra"), g_base, error))
        return false;
    // Companies named from a small vocabulary; documents of five kinds spread over 2020-2024, one in
    // ten unpaid, orders, quotations and delivery notes not invoiced, every snapshot row with an
    // observation now and then.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, UsaObservacionEnComprobantes) VALUES (1, 1, "
        "'Central', 1)",
        "INSERT INTO CondicionesPago (Id_CondicionPago, Descripcion, DiasFVtoComprobante) VALUES (901, 'Contado', 0), "
        "(902, '30 dias', 30), (903, '60 dias', 60)",
        QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Estado) "
            "SELECT seq, 1, 1, seq, CONCAT(ELT(1 + seq %% 7, 'Almacen', 'Ferreteria', 'Distribuidora', 'Kiosco', "
            "'Libreria', 'Panaderia', 'Taller'), ' ', ELT(1 + seq %% 5, 'del Sur', 'Central', 'Norte', "
            "'San Martin', 'La Esquina'), ' ', seq), 'C', 20 FROM seq_1_to_%1")
            .arg(kEmpresas)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
            "NroComprobante, Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, Id_CondicionPago, Total, "
            "Saldo, NetoGravado, IVA, Estado) "
            "SELECT s.seq, 1, 1, 1, t.Tipo, '0001', s.seq, DATE('2020-01-01') + INTERVAL (s.seq %% 1826) DAY, "
            "DATE('2020-01-31') + INTERVAL (s.seq %% 1826) DAY, E.Id_Empresa, E.Codigo, E.Nombre, "
            "900 + 1 + s.seq %% 3, 100 + s.seq %% 997, IF((s.seq + s.seq DIV %2) %% 10 = 0, 100 + s.seq %% 997, 0), "
            "(100 + s.seq %% 997) / 1.21, IF(s.seq %% 13 = 0, 0, (100 + s.seq %% 997) - (100 + s.seq %% 997) / "
            "1.21), IF((s.seq + s.seq DIV %2) %% 10 = 0, 2, IF(t.Tipo IN (6, 22, 25), 8, 1)) "
            "FROM seq_1_to_%1 AS s "
            "JOIN (SELECT 0 AS k, 12 AS Tipo UNION ALL SELECT 1, 13 UNION ALL SELECT 2, 6 UNION ALL SELECT 3, 22 "
            "UNION ALL SELECT 4, 25) AS t ON t.k = (s.seq DIV %2) %% 5 "
            "JOIN Empresas AS E ON E.Id_Empresa = 1 + (s.seq * 7) %% %2")
            .arg(kComprobantes)
            .arg(kEmpresas)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
        "INSERT INTO ComprobantesCalc (Id_Comp, Observaciones) SELECT Id_Comprobante, IF(Id_Comprobante % 4 = 0, "
        "CONCAT('Obs ', Id_Comprobante), NULL) FROM Facturas",
        "ANALYZE TABLE Facturas, ComprobantesCalc, Empresas",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    return true;
}

// The browser's searches: the first build asks the ids first; Ctrl+B and F5 read those same ids.
struct TBusqueda {
    std::function<QString()> ids; // empty: the ids are given
    TBusquedaComprobantes lista;
};

TBusqueda UnaEmpresaUnAnio()
{
    TBusqueda b;
    b.ids = [] {
        return IdsComprobantesMuestra(17, SetOfTipoComprobante { 12, 13, 6 }, SetOfEstadoComprobante { 1, 2, 8 },
            QDate(2023, 1, 1), QDate(2023, 12, 31));
    };
    b.lista.conObservaciones = true;
    return b;
}

TBusqueda ImpagosDeTodas()
{
    TBusqueda b;
    b.ids = [] { return IdsComprobantesMuestra(0, SCVentas, SetOfEstadoComprobante { 2 }, QDate(), QDate()); };
    b.lista.conObservaciones = true;
    return b;
}

QString IdsDeUnAnio()
{
    return IdsComprobantesMuestra(0, SetOfTipoComprobante {}, SetOfEstadoComprobante {}, QDate(2023, 1, 1),
        QDate(2023, 12, 31));
}

TBusqueda NombreEnUnAnio()
{
    TBusqueda b;
    b.lista.ids = IdsDeUnAnio();
    b.lista.nombre = QStringLiteral("ferre");
    b.lista.conObservaciones = true;
    return b;
}

TBusqueda LotePorEmpresa()
{
    TBusqueda b;
    b.ids = [] { return IdsDeUnAnio(); };
    b.lista.agrupado = true;
    return b;
}

TBusqueda QuinientosIds()
{
    TBusqueda b;
    QStringList ids;
    for (int i = 0; i < 500; ++i)
        ids << QString::number(1 + (i * 7919) % kComprobantes);
    b.lista.ids = ids.join(u',');
    b.lista.sinBalancear = true;
    b.lista.conObservaciones = true;
    return b;
}

QByteArray Suma(QSqlQueryModel& modelo)
{
    QCryptographicHash h(QCryptographicHash::Md5);
    for (int f = 0; f < modelo.rowCount(); ++f) {
        const QSqlRecord r = modelo.record(f);
        for (int c = 0; c < r.count(); ++c)
            h.addData((r.fieldName(c) + u'=' + r.value(c).toString() + u'|').toUtf8());
        h.addData("\n");
    }
    return h.result();
}

void Buscar(benchmark::State& state, TBusqueda (*crear)(), bool conFunciones)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const TBusqueda b = crear();
    int filas = 0;
    double msIds = 0;
    TBusquedaComprobantes lista = b.lista;
    for (auto _ : state) {
        QSqlQueryModel modelo;
        QElapsedTimer reloj;
        reloj.start();
        if (b.ids) {
            lista.ids = b.ids();
            msIds += reloj.nsecsElapsed() / 1e6;
        }
        bool ok = true;
        if (conFunciones) {
            modelo.setQuery(SqlMuestraComprobantesConFunciones(lista), DtMod->MyConnection());
            ok = !modelo.lastError().isValid();
        } else {
            ok = AbrirBusquedaComprobantes(&modelo, lista);
        }
        if (!ok) {
            state.SkipWithError("la búsqueda falló");
            return;
        }
        while (modelo.canFetchMore())
            modelo.fetchMore();
        filas = modelo.rowCount();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.counters["filas"] = filas;
    state.counters["ms_ids"] = msIds / state.iterations();
    // Both lists over the same ids, row by row.
    QSqlQueryModel propia;
    QSqlQueryModel referencia;
    AbrirBusquedaComprobantes(&propia, lista);
    referencia.setQuery(SqlMuestraComprobantesConFunciones(lista), DtMod->MyConnection());
    for (QSqlQueryModel* m : { &propia, &referencia })
        while (m->canFetchMore())
            m->fetchMore();
    state.counters["iguales"] = propia.rowCount() == referencia.rowCount() && Suma(propia) == Suma(referencia);
}

#define NV_BUSQUEDA(nombre, iteraciones)                                                                   \
    BENCHMARK_CAPTURE(Buscar, nombre, nombre, false)                                                       \
        ->Unit(benchmark::kMillisecond)                                                                    \
        ->UseManualTime()                                                                                  \
        ->Iterations(iteraciones);                                                                         \
    BENCHMARK_CAPTURE(Buscar, nombre##_con_funciones, nombre, true)                                        \
        ->Unit(benchmark::kMillisecond)                                                                    \
        ->UseManualTime()                                                                                  \
        ->Iterations(iteraciones)

NV_BUSQUEDA(UnaEmpresaUnAnio, 10);
NV_BUSQUEDA(ImpagosDeTodas, 5);
NV_BUSQUEDA(NombreEnUnAnio, 5);
NV_BUSQUEDA(LotePorEmpresa, 5);
NV_BUSQUEDA(QuinientosIds, 10);

// Saves the next modal dialog as archivo once it is laid out, then closes it.
void CapturarAlAbrirse(const QString& archivo)
{
    QTimer::singleShot(300, [archivo] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) {
            CapturarAlAbrirse(archivo);
            return;
        }
        // A common screen, whatever the offscreen one measures.
        d->setWindowState(Qt::WindowNoState);
        d->resize(1366, 700);
        QApplication::processEvents();
        d->grab().save(archivo);
        d->reject();
    });
}

int Capturar(const QString& carpeta)
{
    QString error;
    if (!Preparar(error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    CreaDtModEmpresas();
    // Order 4000, partly delivered: each line's delivered and pending quantities.
    QSqlQuery q(DtMod->MyConnection());
    const QStringList sql {
        "INSERT INTO Ventas (Id_Venta, Id_Comprobante, TipoComprobante, NroDeRenglon, Id_Articulo, CodigoArticulo, "
        "DescripcionArticulo, Cantidad, Precio, Estado) VALUES "
        "(1, 4000, 6, 1, 1, 'TOR-0825', 'Tornillo autoperforante 8 x 1 1/4', 500, 12.5, 8), "
        "(2, 4000, 6, 2, 2, 'TAR-08', 'Tarugo de nylon 8 mm', 500, 4.2, 42), "
        "(3, 4000, 6, 3, 3, 'MEC-13', 'Mecha widia 13 mm', 4, 3150, 8), "
        "(4, 4000, 6, 4, 0, NULL, 'Flete a domicilio', 1, 4500, 42)",
        "INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, ENTREGADO, Pendiente, Estado, Observacion) VALUES "
        "(4000, 1, 200, 300, 8, 'Entregar con la mecha'), (4000, 2, 500, 0, 42, NULL), (4000, 3, 1, 3, 8, NULL), "
        "(4000, 4, 0, 0, 42, NULL)",
    };
    for (const QString& s : sql)
        if (!q.exec(s)) {
            qWarning("%s", qPrintable(q.lastError().text()));
            return 1;
        }
    QDir().mkpath(carpeta);
    CapturarAlAbrirse(QDir(carpeta).filePath(QStringLiteral("muestra_comprobantes_impagos.png")));
    int fila = 0;
    QString ids;
    TREmpresa e;
    MuestraComprobantesImpagos(QString(), SCVentas, fila, ids, e);
    TRComprobante c;
    LeerComprobante(4000, c);
    CapturarAlAbrirse(QDir(carpeta).filePath(QStringLiteral("detalle_pedido_pendientes.png")));
    AbrirComprobanteDetalle(c);
    LiberaDtModEmpresas();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (QString arg = QString::fromLocal8Bit(argv[i]); arg.startsWith(QStringLiteral("--captura="))) {
            QApplication app(argc, argv);
            const int r = Capturar(arg.mid(10));
            LiberaDtMod();
            g_base.reset();
            return r;
        }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
