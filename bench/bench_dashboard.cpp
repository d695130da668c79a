// The dashboard's main, monthly and articles pages over a firm with 250,000 documents and 1,000,000
// document lines in a year, 100,000 stock rows and 50,000 balances: each page timed from its set-up
// to shown (offscreen), with every chart and grid filled (goal: under 500 ms each). Needs the private server
// (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_dashboard && NV_DB_SOCKET=... build/bench/bench_dashboard
//
// With --captura=FOLDER it times nothing: the three pages over this firm (June 2025 for the monthly
// and articles pages) are saved there as PNG files, on the platform it runs on (a virtual X display
// to look at them as a user would).

#include "BenchFirma.h"
#include "DashboardPaginas.h"
#include "DashboardPpal.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDocumentos = 250000;
constexpr int kArticulos = 20000;
constexpr int kStock = 100000;
constexpr int kSaldos = 50000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (!AbrirFirmaBench(QStringLiteral("bench_dashboard"), g_base, error))
        return false;
    // Sales invoices mostly, a seventh purchases, a few orders, delivery notes and work orders,
    // spread over 2025; four lines each, a tenth of the articles variants of another.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        "INSERT INTO DashBoardConfig (Id_Entidad) VALUES (1)",
        QStringLiteral(
            "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, Divisa, "
            "CostoUltimaCompra, Estado) "
            "SELECT seq, 1, seq, CONCAT('Articulo ', seq), seq MOD 50, IF(seq MOD 10 = 0, 'D', 'P'), "
            "1 + seq MOD 100, 20 FROM seq_1_to_%1")
            .arg(kArticulos),
        // The main page: stock rows by deposit, balances in both currencies, a year of cash.
        QStringLiteral("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) "
                       "SELECT 1 + seq MOD %1, 1, seq DIV %1, seq MOD 37, 20 FROM seq_0_to_%2")
            .arg(kArticulos)
            .arg(kStock - 1),
        QStringLiteral("INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) "
                       "SELECT seq, 1, IF(seq MOD 3 = 0, 'P', 'C'), IF(seq MOD 7 = 0, 'D', 'P'), "
                       "CAST(seq MOD 2000 AS SIGNED) - 900, 20 FROM seq_1_to_%1")
            .arg(kSaldos),
        "INSERT INTO Caja (Id_Entidad, TipoMovCaja, Fecha, Importe, Divisa, Estado) "
        "SELECT 1, 3, CURDATE() - INTERVAL (seq MOD 365) DAY, 10 + seq MOD 90, 'P', 20 FROM seq_1_to_20000",
        "INSERT INTO Cheques (Id_Entidad, Importe, EnCartera, Estado) "
        "SELECT 1, 100 + seq, 1, IF(seq MOD 20 = 0, 44, 20) FROM seq_1_to_2000",
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) "
        "SELECT seq, 1, seq, CONCAT('Empresa ', seq), IF(seq > 2000, 'V', 'C'), 20 FROM seq_1_to_2020",
        "INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros) VALUES "
        "(1, 1, 'Ferretería', '0-9'), (1, 2, 'Pinturería', '10-19'), (1, 3, 'Electricidad', '20-29'), "
        "(1, 4, 'Sanitarios', '30-39'), (1, 5, 'Varios', '40-49')",
        QStringLiteral(
            "INSERT INTO ComprobantesINX (Id_Comp, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComp, Id_Empresa, "
            "Id_Vendedor, Fecha, FechaLIVA, SubTotal, IVA, Total, Estado) "
            "SELECT seq, 1, 1, 1, ELT(1 + seq MOD 10, 12, 13, 12, 26, 12, 6, 25, 12, 126, 18), 1 + seq MOD "
            "2000, "
            "2001 + seq MOD 20, DATE('2025-01-01') + INTERVAL (seq MOD 365) DAY, "
            "DATE('2025-01-01') + INTERVAL (seq MOD 365) DAY, 100 + seq MOD 900, (100 + seq MOD 900) * 0.21, "
            "(100 + seq MOD 900) * 1.21, ELT(1 + seq MOD 4, 20, 7, 8, 5) FROM seq_1_to_%1")
            .arg(kDocumentos),
        QStringLiteral(
            "INSERT INTO ComprobantesDetINX (Id_Comp, Id_Entidad, Id_Sucursal, Id_PtoVta, Fecha, Hora, "
            "TipoComp, "
            "Id_Empresa, Rubro, Id_Articulo, Id_ArtBase, Precio, Cantidad, Estado) "
            "SELECT C.Id_Comp, 1, 1, 1, C.Fecha, SEC_TO_TIME(28800 + (C.Id_Comp * 37) MOD 36000), "
            "C.TipoComp, "
            "C.Id_Empresa, (C.Id_Comp * 4 + r.seq) MOD 50, 1 + (C.Id_Comp * 4 + r.seq) MOD %1, "
            "IF((C.Id_Comp + r.seq) MOD 10 = 0, 1 + (C.Id_Comp * 3) MOD %1, NULL), 10 + r.seq, 1 + r.seq, 20 "
            "FROM ComprobantesINX AS C, seq_1_to_4 AS r")
            .arg(kArticulos),
        "ANALYZE TABLE ComprobantesINX, ComprobantesDetINX, Articulos, Empresas, StockInx, CCEmpreInxSaldos",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    return true;
}

// Set-up to shown, with the events of the showing run.
qint64 Abrir(QWidget* (*crear)(), const QDate& fecha, bool& ok)
{
    QElapsedTimer reloj;
    reloj.start();
    QWidget* p = crear();
    ok = p != nullptr;
    if (!p)
        return -1;
    FijarFechaDashboard(p, fecha);
    p->show();
    QApplication::processEvents();
    const qint64 ms = reloj.elapsed();
    delete p;
    return ms;
}

// Shows the page at the size its entry gives it, lets it settle and saves its picture.
bool Capturar(QWidget* p, const QString& archivo)
{
    if (!p)
        return false;
    p->show();
    QEventLoop espera;
    QTimer::singleShot(800, &espera, &QEventLoop::quit);
    espera.exec();
    const bool ok = p->grab().save(archivo);
    delete p;
    return ok;
}

int Capturas(const QString& carpeta)
{
    const QDir dir(carpeta);
    bool ok = Capturar(CrearDashboardPpal(), dir.filePath(QStringLiteral("dashboard_principal.png")));
    QWidget* mensual = CrearDashboardPag2();
    if (mensual)
        FijarFechaDashboard(mensual, QDate(2025, 6, 15));
    ok = Capturar(mensual, dir.filePath(QStringLiteral("dashboard_mensual.png"))) && ok;
    QWidget* arts = CrearDashboardArts();
    if (arts) {
        FijarFechaDashboard(arts, QDate(2025, 6, 15));
        arts->setWindowState(Qt::WindowMaximized);
    }
    ok = Capturar(arts, dir.filePath(QStringLiteral("dashboard_articulos.png"))) && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QString carpeta;
    for (int i = 1; i < argc; ++i)
        if (const QString a = QString::fromLocal8Bit(argv[i]); a.startsWith(QStringLiteral("--captura=")))
            carpeta = a.mid(10);
    if (carpeta.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    QElapsedTimer carga;
    carga.start();
    if (!Preparar(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("carga %lld ms (%d documentos, %d lineas)\n", static_cast<long long>(carga.elapsed()),
        kDocumentos, kDocumentos * 4);
    if (!carpeta.isEmpty()) {
        const int r = Capturas(carpeta);
        g_base.reset();
        return r;
    }
    // The first opening warms the server's buffers; the figures are the median and the fastest of
    // the openings after it (the machine is shared: a single opening varies by half).
    constexpr int kVueltas = 5;
    bool ok = true, uno = true;
    QList<qint64> principal, mensual, articulos;
    for (int vuelta = 0; vuelta <= kVueltas; ++vuelta) {
        QElapsedTimer reloj;
        reloj.start();
        QWidget* ppal = CrearDashboardPpal();
        uno = ppal != nullptr;
        if (ppal) {
            ppal->show();
            QApplication::processEvents();
        }
        const qint64 msPpal = reloj.elapsed();
        delete ppal;
        ok = ok && uno;
        const qint64 msMensual = Abrir(CrearDashboardPag2, QDate(2025, 6, 15), uno);
        ok = ok && uno;
        const qint64 msArts = Abrir(CrearDashboardArts, QDate(2025, 6, 15), uno);
        ok = ok && uno;
        if (vuelta == 0) {
            std::printf("primera: pagina principal %lld ms, mensual %lld ms, de articulos %lld ms\n",
                static_cast<long long>(msPpal), static_cast<long long>(msMensual),
                static_cast<long long>(msArts));
            continue;
        }
        principal << msPpal;
        mensual << msMensual;
        articulos << msArts;
    }
    const auto mediana = [](QList<qint64> v) {
        std::sort(v.begin(), v.end());
        return static_cast<long long>(v.at(v.size() / 2));
    };
    const auto minimo = [](const QList<qint64>& v) {
        return static_cast<long long>(*std::min_element(v.cbegin(), v.cend()));
    };
    std::printf(
        "siguientes %d (mediana, minima): pagina principal %lld / %lld ms (%d filas de stock, %d saldos), "
        "mensual %lld / %lld ms, de articulos %lld / %lld ms (objetivo < 500 ms cada una)\n",
        kVueltas, mediana(principal), minimo(principal), kStock, kSaldos, mediana(mensual), minimo(mensual),
        mediana(articulos), minimo(articulos));
    std::fflush(stdout);
    g_base.reset();
    return ok ? 0 : 1;
}
