// The purchases page's automatic entry: one entry built from 10,000 purchase invoices (two article
// lines and one VAT rate each, 50 suppliers, 100 articles with their posting rules), grouped by
// account and detailed. Goal: each under 3 s. Needs the private server (NV_DB_SOCKET).
//
//   cmake --build build --target bench_asientos_compras && NV_DB_SOCKET=...
//   build/bench/bench_asientos_compras [accounting]

#include "BenchFirma.h"
#include "ContabAsientosAuto.h"
#include "ContabImputacion.h"
#include "DtMod.h"
#include "DtModContab.h"
#include "TiposComprobantes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The argument is the number of invoices; suppliers, articles and accounts stay the same
    // whatever its value.
    const int documentos = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    std::unique_ptr<NvTestDb> base;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_asientos_compras"), base, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The amounts of each invoice agree with one another. Invoice 1 has two lines (seq 0 and 1, as
    // seq DIV 2 + 1 gives 1 for both) at 50 * 2 = 100, so 200 net, plus 21 * 2 = 42 of VAT, and
    // its total is 121 * 2 = 242. A change to one of the three formulas must be carried to the
    // others. The posting rules name accounts 2 to 4 for suppliers, 5 to 12 for articles, 15 and
    // 16, all within the 20 created first.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        "INSERT INTO ContabCuentas (Id_Entidad, Codigo, Descripcion, Imputable) "
        "SELECT 1, 20000000 + seq, CONCAT('Cuenta ', seq), TRUE FROM seq_1_to_20",
        "INSERT INTO ContabDatos (Id_Entidad, Id_CtaDefCptosCompra) VALUES (1, 1)",
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase) "
        "SELECT seq, 1, CONCAT('P', seq), CONCAT('Proveedor ', seq), 'P' FROM seq_1_to_50",
        "INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, Id_TipoImputContab, Id_Objeto, "
        "Codigo, "
        "Id_CuentaContab1) SELECT 1, 2, 21, seq, CONCAT('P', seq), 2 + seq MOD 3 FROM seq_1_to_50",
        "INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, Id_TipoImputContab, Id_Objeto, "
        "Codigo, "
        "Id_CuentaContab1) SELECT 1, 2, 22, seq, CONCAT('A', seq), 5 + seq MOD 8 FROM seq_1_to_100",
        "INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, Id_TipoImputContab, Id_Objeto, "
        "Codigo, "
        "Id_CuentaContab1) VALUES (1, 1, 1, 5, 'IVAcf21', 15), (1, 3, 30, NULL, 'CAJA', 16)",
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Fecha, Id_Empresa, "
            "Id_CondicionPago, "
            "NroPtoVta, NroComprobante, Total, Estado) SELECT seq, 1, 27, '2024-03-15', 1 + seq MOD 50, "
            "IF(seq MOD 10 = 0, 1, 2), '0001', seq, 121 * (1 + seq MOD 7), 2 FROM seq_1_to_%1")
            .arg(documentos),
        QStringLiteral(
            "INSERT INTO Ventas (Id_Comprobante, Id_Entidad, Id_Articulo, CodigoArticulo, Cantidad, Precio) "
            "SELECT seq DIV 2 + 1, 1, 1 + seq MOD 100, CONCAT('A', 1 + seq MOD 100), 1, 50 * (1 + (seq DIV 2 "
            "+ 1) MOD 7) "
            "FROM seq_0_to_%1")
            .arg(documentos * 2 - 1),
        QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, ImporteIVA) "
                       "SELECT seq, 5, 21 * (1 + seq MOD 7) FROM seq_1_to_%1")
            .arg(documentos),
    };
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    InicTiposComprobantes(1);
    // The invoices were inserted with ids 1 to N, so the list can be written without asking the
    // database. It is built once, outside the clock.
    QStringList idsLista;
    for (int i = 1; i <= documentos; ++i)
        idsLista << QString::number(i);
    const QString ids = idsLista.join(u',');
    // Both layouts are built from the same invoices, grouped first and detailed second, each with
    // its own clock.
    for (const bool agrupa : { true, false }) {
        TAsientoConDetalle a;
        // A copy for each pass, so the second one starts from the full list whatever the first did
        // with its own.
        QString lista = ids;
        QElapsedTimer reloj;
        reloj.start();
        const bool ok = ArmaAsientoCompraVentas(
            TAAutoCompras, agrupa, lista, SCFacturasCompra + SCNDebitoCompra, a, error);
        // Taken before the result is checked and the lines are added up, so neither counts in the
        // figure.
        const double s = reloj.nsecsElapsed() / 1e9;
        if (!ok) {
            std::fprintf(stderr, "el asiento no se armó: %s\n", qPrintable(error));
            return 1;
        }
        double debe = 0;
        double haber = 0;
        int lineas = 0;
        // Lines are numbered from 1 and the first one without an account marks the end. The limit
        // is tested before the line is read, so a full entry does not run past the last one.
        for (int i = 1; i <= kMaxLineasAsiento && a.AAD[i].IdCuentaContab != 0; ++i, ++lineas) {
            debe += a.AAD[i].ValorDebe;
            haber += a.AAD[i].ValorHaber;
        }
        // A balanced entry shows the same debe and haber. As a yardstick, the totals of the
        // default 10,000 invoices add up to 4,839,758: the factor 1 + seq MOD 7 sums 39,998 over
        // them, times 121.
        std::printf("%-10s %d comprobantes: %.3f s, %d ítems, debe %.2f, haber %.2f (objetivo < 3 s)\n",
            agrupa ? "Agrupado" : "Detallado", documentos, s, lineas, debe, haber);
    }
    return 0;
}
