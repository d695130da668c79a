// The company ranking with the companies without movements over a firm of 50,000 companies and
// 1,000,000 document lines (40,000 of the companies with lines), timed from the statement to the
// laid-out report (goal: under 5 s). Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_ranking && NV_DB_SOCKET=... build/bench/bench_ranking

#include "BenchFirma.h"
#include "ConsultaSQL.h"
#include "EmpresasRptRanking.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace {

constexpr int kEmpresas = 50000;
constexpr int kConLineas = 40000;
constexpr int kLineas = 1000000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (!AbrirFirmaBench(QStringLiteral("bench_ranking"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Direccion, Telefono, "
            "Clase, Estado) SELECT seq, 1, 1, seq, CONCAT('Cliente ', seq), 'Mitre 1', '341-1', 'C', 20 "
            "FROM seq_1_to_%1")
            .arg(kEmpresas),
        // Sales and credit notes over a year, one line in fifty in dollars.
        QStringLiteral(
            "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, NroDeRenglon, "
            "TipoComprobante, Fecha, Id_Empresa, Id_Vendedor, Cantidad, Precio, PrecioCosto, Descuento, "
            "DescuentoTotal, Divisa, CotizacionDivisa, Rubro, Estado) "
            "SELECT 1, 1, 1, 1 + s.seq DIV 4, 1 + s.seq MOD 4, IF(s.seq MOD 20 = 0, 18, 12), "
            "DATE('2025-01-01') + INTERVAL (s.seq MOD 365) DAY, 1 + s.seq MOD %2, 1 + s.seq MOD 7, "
            "IF(s.seq MOD 20 = 0, -1, 1 + s.seq MOD 5), 10 + s.seq MOD 97, 5 + s.seq MOD 41, s.seq MOD 3, "
            "s.seq MOD 2, IF(s.seq MOD 50 = 0, 'D', 'P'), IF(s.seq MOD 50 = 0, 200, 1), 1 + s.seq MOD 30, 20 "
            "FROM seq_1_to_%1 AS s")
            .arg(kLineas)
            .arg(kConLineas),
        "ANALYZE TABLE Ventas, Empresas",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    return true;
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
    TParamRanking p;
    p.Desde = QDate(2025, 1, 1);
    p.Hasta = QDate(2025, 12, 31);
    p.Clases = SetOfClasesEmpresas { '*' };
    p.Rubros = QStringLiteral("1-30");
    p.Rubros = ExpandirRangos(p.Rubros);
    p.RubrosRango = QStringLiteral("1-30");
    p.Tipos = QStringLiteral("12,18");
    p.Orden = QStringLiteral("TotVta");
    p.SinMovimientos = true;

    QElapsedTimer reloj;
    reloj.start();
    {
        ConsultaSQL q(QStringLiteral("BenchRanking"), QStringLiteral("MyQCompraVenta"));
        q.query().setForwardOnly(true);
        q.ejecutar(SqlRanking(p));
        int n = 0;
        while (q.siguiente())
            ++n;
        std::printf("consulta sola: %d empresas en %lld ms\n", n, static_cast<long long>(reloj.elapsed()));
    }
    reloj.restart();
    int filas = 0;
    const TReporteCompuesto r = ComponerRanking(p, false, true, &filas);
    const qint64 ms = reloj.elapsed();
    std::printf("empresas %d, paginas %lld\n", filas, static_cast<long long>(r.paginas.size()));
    std::printf("consulta y reporte compuesto: %lld ms (objetivo < 5000 ms)\n", static_cast<long long>(ms));
    std::fflush(stdout);
    g_base.reset();
    return filas == kEmpresas ? 0 : 1;
}
