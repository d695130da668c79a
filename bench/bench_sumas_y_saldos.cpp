// The trial balance of a fiscal year of 1,000,000 entry lines (200 accounts under four first-level
// accounts, 100,000 entries of ten lines): the screen's query, and the printed report grouped under
// the first-level accounts (its rows read and laid out). Goal: each under 2 s. Needs the private
// server (NV_DB_SOCKET) and QT_QPA_PLATFORM=offscreen.
//
//   cmake --build build --target bench_sumas_y_saldos && NV_DB_SOCKET=... QT_QPA_PLATFORM=offscreen
//   build/bench/bench_sumas_y_saldos [lines]

#include "BenchFirma.h"
#include "ConsultaSQL.h"
#include "ContabMayores.h"
#include "ContabSumasYSaldosMuestra.h"
#include "DtModContab.h"
#include "qmkReporte.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int lineas = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    std::unique_ptr<NvTestDb> base;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_sumas_y_saldos"), base, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        "INSERT INTO ContabEjercicios (Id_Ejercicio, Id_Entidad, Periodo, FDesde, FHasta) "
        "VALUES (1, 1, 'Ejercicio 2024', '2024-01-01', '2024-12-31')",
        "INSERT INTO ContabDatos (Id_Entidad, Id_EjercicioActivo) VALUES (1, 1)",
        // Accounts 1 to 4 are the first-level ones, 5 to 204 the accounts that take lines.
        "INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, Descripcion, Imputable) "
        "SELECT seq, 1, seq * 10000000, CONCAT('Rubro ', seq), FALSE FROM seq_1_to_4",
        "INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, Descripcion, Imputable, "
        "Id_CCPadre1) "
        "SELECT seq, 1, (1 + seq MOD 4) * 10000000 + seq, CONCAT('Cuenta ', seq), TRUE, 1 + seq MOD 4 "
        "FROM seq_5_to_204",
        QStringLiteral(
            "INSERT INTO ContabAsientos (Id_Asiento, Id_Entidad, Id_Ejercicio, Fecha, NroAsiento, Concepto) "
            "SELECT seq, 1, 1, '2024-01-01' + INTERVAL (seq MOD 366) DAY, seq, CONCAT('Asiento ', seq) "
            "FROM seq_1_to_%1")
            .arg(qMax(1, lineas / 10)),
        // Ten lines an entry, debit and credit alternating with the same amount, so every entry
        // balances; one line in 50 deleted.
        QStringLiteral("INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Fecha, Id_Asiento, "
                       "Id_CuentaContab, "
                       "ValorDebe, ValorHaber, Estado) "
                       "SELECT 1, 1, '2024-01-01' + INTERVAL ((seq DIV 10) MOD 366) DAY, seq DIV 10 + 1, 5 + "
                       "seq MOD 200, "
                       "IF(seq MOD 2 = 0, 10 + (seq DIV 2) MOD 90, NULL), IF(seq MOD 2 = 1, 10 + (seq DIV 2) "
                       "MOD 90, NULL), "
                       "IF(seq MOD 50 = 7, 22, 20) FROM seq_0_to_%1")
            .arg(lineas - 1),
        "ANALYZE TABLE ContabAsientosDetalle",
    };
    QElapsedTimer carga;
    carga.start();
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d líneas cargadas en %.1f s\n", lineas, carga.nsecsElapsed() / 1e9);
    if (!CargarContabDatos()) {
        std::fprintf(stderr, "sin datos contables\n");
        return 1;
    }
    const QDate desde(2024, 1, 1), hasta(2024, 12, 31);
    for (int corrida = 1; corrida <= 3; ++corrida) {
        QElapsedTimer reloj;
        reloj.start();
        ConsultaSQL q(QStringLiteral("bench"), QStringLiteral("MyQSumasYSaldos"));
        int filas = 0;
        double debe = 0, haber = 0;
        if (q.ejecutar(SqlConsultarSumasYSaldos(0, desde, hasta)))
            while (q.siguiente()) {
                ++filas;
                debe += q.valor(QStringLiteral("SumasAlDebe")).toDouble();
                haber += q.valor(QStringLiteral("SumasAlHaber")).toDouble();
            }
        const double sConsulta = reloj.nsecsElapsed() / 1e9;
        reloj.restart();
        const TReporteCompuesto r
            = ReporteSumasYSaldos(desde, hasta, QStringLiteral("Período : 01/01/2024 hasta 31/12/2024"));
        const double sReporte = reloj.nsecsElapsed() / 1e9;
        std::printf(
            "corrida %d: consulta %.3f s (%d cuentas, debe %.2f, haber %.2f); reporte agrupado %.3f s "
            "(%lld páginas, total debe %s) (objetivo < 2 s cada uno)\n",
            corrida, sConsulta, filas, debe, haber, sReporte, qint64(r.paginas.size()),
            qPrintable(r.paginas.isEmpty() ? QString() : r.paginas.last().Texto(QStringLiteral("TtlDebe"))));
    }
    return 0;
}
