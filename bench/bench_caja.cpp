// The cash box of one user's busy day: 10,000 open movements of session user 7 in a Caja of
// 2,000,000 rows (the rest closed, of 50 users over two years). Timed, each as the mean of 10 runs
// (goal: under 300 ms each): the state totals the closing screen shows, and the closing report's
// query with its layout, for the open movements and for a recorded closing of 10,000 movements.
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_caja && NV_DB_SOCKET=... build/bench/bench_caja

#include "BenchFirma.h"
#include "CajaInformes.h"
#include "CajaOperaciones.h"
#include "CajaRptCierre.h"
#include "Registros.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kFilas = 2000000;
constexpr int kDelDia = 10000;
constexpr int kRuns = 10;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (!AbrirFirmaBench(QStringLiteral("bench_caja"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Moneda, MonedaExtranjeraCaja) VALUES (1, 1, "
        "'Central', 'P', 'D')",
        "UPDATE Divisas SET Valor = 850 WHERE Codigo = 'D'",
        // Closed movements: a closing per user and day; the last 10,000 rows are user 7's open day,
        // and closing 999999 holds another 10,000 of his.
        QStringLiteral("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Fecha, Hora, TipoMovCaja, TipoRubroCaja, Detalle, "
                       "Importe, Divisa, Cotizacion, Id_Comprobante, TipoCompOri, Id_Cierre, Id_Usuario, Estado) "
                       "SELECT 1, 1, IF(s.seq > %1, '2024-06-10', DATE('2022-06-01') + INTERVAL (s.seq MOD 730) DAY), "
                       "SEC_TO_TIME(s.seq MOD 86400), ELT(1 + s.seq MOD 5, 3, 3, 4, 6, 1), ELT(1 + s.seq MOD 4, 'J', "
                       "'E', 'F', 'R'), CONCAT('Movimiento ', s.seq), IF(s.seq MOD 4 = 1, -1.0, 1.0) * CAST(10 + s.seq MOD 97 AS SIGNED), "
                       "IF(s.seq MOD 20 = 0, 'D', 'P'), 1, s.seq, 42, "
                       "IF(s.seq > %1, NULL, IF(s.seq > %2, 999999, 1 + s.seq DIV 400)), "
                       "IF(s.seq > %2, 7, 1 + s.seq MOD 50), 20 FROM seq_1_to_%3 AS s")
            .arg(kFilas - kDelDia)
            .arg(kFilas - 2 * kDelDia)
            .arg(kFilas),
        "ANALYZE TABLE Caja",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    UsuarioActivo.IdUsuario = 7;
    return true;
}

double Medir(const std::function<void()>& f)
{
    f(); // the first run warms the server's buffers
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < kRuns; ++i)
        f();
    return reloj.nsecsElapsed() / 1e6 / kRuns;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    if (!Preparar(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TRTotalesCaja t;
    const double totales = Medir([&] { CargarTotalesCaja(QDate(2024, 6, 10), 7, t); });
    int filas = 0;
    int paginas = 0;
    const double abiertos = Medir([&] {
        const TReporteCompuesto r = ComponerCajaRptCierre(0, QString());
        paginas = int(r.paginas.size());
    });
    TRCajaCierreDatos d;
    LeerCajaCierre(0, d);
    for (const auto& s : d.Secciones)
        filas += int(s.size());
    const double cierre = Medir([&] { ComponerCajaRptCierre(999999, QStringLiteral("1")); });
    const double consulta = Medir([&] { LeerCajaCierre(999999, d); });
    std::printf("totales del dia: %.1f ms (saldo contado %.2f)\n", totales, t.SaldoContado);
    std::printf("informe de los movimientos abiertos: %.1f ms (%d lineas en secciones, %d paginas)\n", abiertos, filas,
        paginas);
    std::printf("informe de un cierre de %d movimientos: %.1f ms, de ellos la consulta %.1f ms (objetivo < 300 ms "
                "cada uno)\n",
        kDelDia, cierre, consulta);
    std::fflush(stdout);
    g_base.reset();
    return 0;
}
