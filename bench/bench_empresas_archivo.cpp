// The companies file over 50,000 companies: the export to the file, and the import (the file
// loaded into the temporary copy, then the companies replaced in one transaction), each timed as
// one run. Goals: export under 15 s, import under 30 s. Needs the private server (NV_DB_SOCKET).
//
//   cmake --build build --target bench_empresas_archivo && NV_DB_SOCKET=... build/bench/bench_empresas_archivo [companies]

#include "BenchFirma.h"
#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasArchivo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int empresas = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 50000;
    std::unique_ptr<NvTestDb> base;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_empresas_archivo"), base, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        QStringLiteral("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, NombreFantasia, CUIT, "
                       "Direccion, Localidad, Provincia, CodigoProvincia, Telefono, EMail, Clase, FechaCreacion, "
                       "FechaUltimaOper, PorcComisionVenta, LimiteCtaCte, Estado) "
                       "SELECT 1, 1, seq, CONCAT('Distribuidora Peña ', seq), CONCAT('Peña ', seq), "
                       "CONCAT('20', LPAD(seq, 8, '0'), '1'), CONCAT('Calle ', seq MOD 900, ' Nº ', seq), 'Lanús', "
                       "'Buenos Aires', 2, '4201-5555', CONCAT('ventas', seq, '@ejemplo.com.ar'), "
                       "IF(seq MOD 10 = 0, 'P', 'C'), '2020-01-01' + INTERVAL seq MOD 1500 DAY, '2024-06-01', 5.5, "
                       "100000, IF(seq MOD 50 = 0, 22, 20) FROM seq_1_to_%1")
            .arg(empresas),
    };
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    CreaDtModEmpresas();
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("Empresas.nxe"));

    QElapsedTimer reloj;
    reloj.start();
    if (!EscribirArchivoEmpresas(archivo)) {
        std::fprintf(stderr, "la exportación falló\n");
        return 1;
    }
    const double exportacion = reloj.nsecsElapsed() / 1e9;

    reloj.restart();
    if (CargarArchivoEmpresas(archivo) != TCargaEmpresas::Cargada) {
        std::fprintf(stderr, "la carga falló\n");
        return 1;
    }
    const double carga = reloj.nsecsElapsed() / 1e9;
    reloj.restart();
    if (!ReemplazarEmpresasPorTMPEMP()) {
        std::fprintf(stderr, "el reemplazo falló\n");
        return 1;
    }
    const double reemplazo = reloj.nsecsElapsed() / 1e9;
    const qint64 tam = QFileInfo(archivo).size();
    std::printf("%d empresas, archivo %lld bytes\n", empresas, static_cast<long long>(tam));
    std::printf("exportación %.2f s (meta < 15 s)\n", exportacion);
    std::printf("importación %.2f s: carga %.2f s, reemplazo %.2f s (meta < 30 s)\n", carga + reemplazo, carga,
        reemplazo);
    std::printf("empresas tras importar: %d\n", GetCantEmpresas());
    LiberaDtModEmpresas();
    return 0;
}
