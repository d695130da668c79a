// The calendar's week view of an own company with 20,000 events over a year: the week's events
// read and the view painted, as the screen does when the user moves to another week (goal: under
// 300 ms). Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_calendario && NV_DB_SOCKET=... build/bench/bench_calendario [events]

#include "BenchFirma.h"
#include "Calendario.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "NvTestDb.h"
#include "qmkCalendario.h"
#include "qmkGanchos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int eventos = argc > 1 ? std::atoi(argv[1]) : 20000;

    std::unique_ptr<NvTestDb> base;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_calendario"), base, error)) {
        std::printf("sin base: %s\n", qPrintable(error));
        return 1;
    }
    // Events of ten users, a third of them public, spread over 2025 in working hours.
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        QStringLiteral("INSERT INTO CalendarioEventos (Id_Entidad, Id_Sucursal, Id_Usuario, EventoPublico, Caption, "
                       "Location, Start, Finish) "
                       "SELECT 1, 1, 1 + seq MOD 10, seq MOD 3 = 0, CONCAT('Evento ', seq), 'Oficina', "
                       "'2025-01-01 09:00' + INTERVAL (seq MOD 365) DAY + INTERVAL (seq MOD 17) * 30 MINUTE, "
                       "'2025-01-01 09:00' + INTERVAL (seq MOD 365) DAY + INTERVAL (seq MOD 17) * 30 + 45 MINUTE "
                       "FROM seq_1_to_%1")
            .arg(eventos),
    };
    if (!CargarFilasBench(sql, error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    GanchosCalendario::filtroSis = [](quint8 flags) { return GetFiltroSis(flags, QString()); };
    GanchosCalendario::idEntidadActiva = [] { return GetIdEntidadActiva(); };
    GanchosCalendario::idSucursalActiva = [] { return GetIdSucursalActiva(); };
    Ganchos::esUsuarioTecnico = [] { return true; };
    DtModZtScheduler()->AbrirEventos(true);

    TVistaCalendario vista;
    vista.resize(1100, 620);
    vista.setModo(TModoVista::Semana);
    QImage lienzo(vista.size(), QImage::Format_RGB32);
    QList<qint64> tiempos;
    int filas = 0;
    // Every week of the year, one after another.
    for (int semana = 0; semana < 52; ++semana) {
        QElapsedTimer reloj;
        reloj.start();
        vista.setFecha(QDate(2025, 1, 6).addDays(7 * semana));
        vista.render(&lienzo);
        tiempos << reloj.nsecsElapsed() / 1000;
        filas += int(vista.eventos().size());
    }
    std::sort(tiempos.begin(), tiempos.end());
    qint64 suma = 0;
    for (qint64 t : tiempos)
        suma += t;
    std::printf("eventos %d, %d semanas, %d eventos por semana en promedio\n", eventos, int(tiempos.size()),
        filas / int(tiempos.size()));
    std::printf("semana leida y pintada: media %.1f ms, mediana %.1f ms, peor %.1f ms (objetivo < 300 ms)\n",
        suma / 1000.0 / tiempos.size(), tiempos.at(tiempos.size() / 2) / 1000.0, tiempos.last() / 1000.0);
    return 0;
}
