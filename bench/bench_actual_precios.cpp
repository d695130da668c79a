// The general price update over 100,000 articles: the preview built, calculated (the cost by 10 %
// with every sale price recalculated) and saved as a batch; the batch applied; the batch restored.
// Each step timed as one run. Goal: each under 10 s. Needs the private server (NV_DB_SOCKET).
//
//   cmake --build build --target bench_actual_precios && NV_DB_SOCKET=... build/bench/bench_actual_precios
//   [articles]

#include "ActualPreciosDatos.h"
#include "BenchFirma.h"
#include "DtMod.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The number ends up in the name of MariaDB's virtual table seq_1_to_N, which yields one row
    // per article.
    const int articulos = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    std::unique_ptr<NvTestDb> base;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_actual_precios"), base, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The statements run in this order, so the company and branch exist before the articles that
    // carry their ids. Costs run from 100 to 1096 through seq MOD 997: article 1 costs 101 and
    // article 997 is back at 100. The six prices and markups are the same on every row.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, Descripcion, Rubro, Divisa, "
            "CostoUltimaCompra, PrecioVenta1, PrecioVenta2, PrecioVenta3, PrecioVenta4, PrecioVenta5, "
            "PrecioVenta6, Recargos1, Recargos2, Recargos3, Recargos4, Recargos5, Recargos6, DescuentoFijo, "
            "Estado) SELECT 1, 1, CONCAT('A', seq), CONCAT('Artículo de ferretería ', seq), seq MOD 200, "
            "'P', "
            "100 + seq MOD 997, 130, 140, 150, 160, 170, 180, 30, 40, 50, 60, 70, 80, 0, 20 "
            "FROM seq_1_to_%1")
            .arg(articulos),
    };
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TActualPrecios datos;
    TFiltroActualPrecios f;
    f.TipoPrecio = 1;
    f.Porcentaje = 10;

    QElapsedTimer reloj;
    reloj.start();
    bool hay = false;
    // The chain stops at the first step that fails. hay must come back true as well: an empty
    // preview would leave nothing to calculate, and the time measured would mean nothing.
    if (!datos.CargarPrevia(f, QStringLiteral("Articulos"), hay) || !hay || !datos.Calcular(f, false, true)) {
        std::fprintf(stderr, "la previsualización falló\n");
        return 1;
    }
    const double previa = reloj.nsecsElapsed() / 1e9;
    reloj.restart();
    // The id returned is what both Aplicar calls below work on; 0 is taken as a failed save.
    const qint64 id = datos.Guardar(f, QStringLiteral("Bench"));
    if (id == 0) {
        std::fprintf(stderr, "el guardado falló\n");
        return 1;
    }
    const double guardado = reloj.nsecsElapsed() / 1e9;
    reloj.restart();
    int tramos = 0;
    // The callback ignores its two arguments and just counts its calls, which gives the number of
    // chunks printed at the end.
    if (!datos.Aplicar(id, false, [&](int, int) { ++tramos; })) {
        std::fprintf(stderr, "la aplicación falló\n");
        return 1;
    }
    const double aplicacion = reloj.nsecsElapsed() / 1e9;
    reloj.restart();
    // Passing true asks for the restore. It has to come after the run above, which applied this
    // same batch.
    if (!datos.Aplicar(id, true)) {
        std::fprintf(stderr, "la restauración falló\n");
        return 1;
    }
    const double restauracion = reloj.nsecsElapsed() / 1e9;
    std::printf("%d artículos\n", articulos);
    // Preview and save are printed apart, but it is their sum that is held against the goal.
    std::printf("previsualizar y calcular %.2f s, guardar el lote %.2f s: %.2f s (meta < 10 s)\n", previa,
        guardado, previa + guardado);
    std::printf("aplicar %.2f s en %d tramos (meta < 10 s)\n", aplicacion, tramos);
    std::printf("restaurar %.2f s (meta < 10 s)\n", restauracion);
    return 0;
}
