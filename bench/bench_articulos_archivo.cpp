// The articles file over 20,000 articles: the export to the file, and the import (every record
// checked, the file staged in the temporary copy, then the articles replaced in one transaction),
// each timed as one run. Goal: each under 10 s. Needs the private server (NV_DB_SOCKET).
//
//   cmake --build build --target bench_articulos_archivo && NV_DB_SOCKET=...
//   build/bench/bench_articulos_archivo [articles]

#include "ArticulosArchivo.h"
#include "BenchFirma.h"
#include "DtMod.h"
#include "DtModArticulos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int articulos = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 20000;
    std::unique_ptr<NvTestDb> base;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_articulos_archivo"), base, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // LPAD fills the long code to 13 characters by repeating 779, so article 5 gets 7797797797795.
    // Entry dates spread over 1500 days from 2020-01-01, and one article in 50 has state 22
    // instead of 20: 400 of the default 20,000.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, CodigoExtenso, Descripcion, Modelo, "
            "Rubro, Divisa, CostoUltimaCompra, PrecioVenta1, PrecioVenta2, Recargos1, Recargos2, FechaAlta, "
            "Unidades, DescripcionAdicional1, Estado) SELECT 1, 1, CONCAT('A', seq), LPAD(seq, 13, '779'), "
            "CONCAT('Caño galvanizado de ', seq MOD 90, ' mm'), 'Estándar', seq MOD 200, 'P', "
            "100 + seq MOD 997, 130, 140, 30, 40, '2020-01-01' + INTERVAL seq MOD 1500 DAY, 'UN', "
            "'Uso en obra', IF(seq MOD 50 = 0, 22, 20) FROM seq_1_to_%1")
            .arg(articulos),
    };
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The folder and the exported file in it are deleted when main returns.
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("Articulos.nxe"));

    QElapsedTimer reloj;
    reloj.start();
    // Writes the file that the import below reads back, so the import is measured on the program's
    // own format and on the same articles.
    if (!EscribirArchivoArticulos(archivo)) {
        std::fprintf(stderr, "la exportación falló\n");
        return 1;
    }
    const double exportacion = reloj.nsecsElapsed() / 1e9;

    reloj.restart();
    // Any result other than Cargada ends the run here, before the articles are touched by the
    // replacement.
    if (CargarArchivoArticulos(archivo) != TCargaArticulos::Cargada) {
        std::fprintf(stderr, "la carga falló\n");
        return 1;
    }
    const double carga = reloj.nsecsElapsed() / 1e9;
    reloj.restart();
    // Takes its rows from the temporary copy that the load has just filled, so it cannot run on
    // its own or before it.
    if (!ReemplazarArticulosPorTMPART()) {
        std::fprintf(stderr, "el reemplazo falló\n");
        return 1;
    }
    const double reemplazo = reloj.nsecsElapsed() / 1e9;
    std::printf(
        "%d artículos, archivo %lld bytes\n", articulos, static_cast<long long>(QFileInfo(archivo).size()));
    std::printf("exportación %.2f s (meta < 10 s)\n", exportacion);
    // The import is the sum of its two steps, and that sum is what the goal applies to: a load of
    // 3 s and a replacement of 2 s count as 5 s.
    std::printf("importación %.2f s: verificación y carga %.2f s, reemplazo %.2f s (meta < 10 s)\n",
        carga + reemplazo, carga, reemplazo);
    // Lets the reader compare the count after the import with the number of articles on the first
    // line printed.
    std::printf("artículos tras importar: %d\n", GetCantArticulos());
    return 0;
}
