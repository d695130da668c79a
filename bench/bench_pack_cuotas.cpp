// A project's pack of 120 instalments generated in one unit: every instalment numbered, with its
// surcharged totals, ledger entry and links, and the pack on the project's row. Timed as one run.
// Goal: under 2 s. Needs the private server (NV_DB_SOCKET).
//
//   cmake --build build --target bench_pack_cuotas && NV_DB_SOCKET=... build/bench/bench_pack_cuotas
//   [projects]

#include "BenchFirma.h"
#include "DtMod.h"
#include "DtModFinanciacion.h"
#include "Empresas.h"
#include "Proyectos.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int cuotas = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 120;
    std::unique_ptr<NvTestDb> base;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_pack_cuotas"), base, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Moneda) VALUES (1, 1, 'Central', 'P')",
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')",
        "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 39, 1), (1, 121, 1)",
        "INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase, CuentaCC, Divisa) "
        "VALUES (1, 'CLI', 'Cliente', 'C', TRUE, 'P')",
    };
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    CreaDtModEmpresas();
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    RegistrarTesoreria();
    AseguraDatosFinanciacion();
    TREmpresa cliente;
    TRComprobante proyecto;
    if (!LeerEmpresa(LeerEmpXCodigo, QStringLiteral("CLI"), cliente)
        || CrearProyecto(cliente, 1, QDate(2024, 3, 20), proyecto) != TAltaProyecto::Creado) {
        std::fprintf(stderr, "el proyecto no se creó\n");
        return 1;
    }
    QElapsedTimer reloj;
    reloj.start();
    QString ids;
    if (!GenerarPackCuotas(proyecto.IdComprobante, 0, cuotas, 1234.56,
            GetIdFinanciacionParamDeComprobante(proyecto.IdComprobante), QDate(2024, 4, 10), ids)) {
        std::fprintf(stderr, "el pack no se generó\n");
        return 1;
    }
    const double segundos = reloj.nsecsElapsed() / 1e9;
    std::printf("pack de %d cuotas generado en %.2f s (meta < 2 s)\n", cuotas, segundos);
    LiberaDtModEmpresas();
    return 0;
}
