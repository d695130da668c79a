// Documents saved per second on the local test cluster: one workstation on one node alone, then
// three workstations on three nodes numbering the same series at once, with the writes the
// transaction guard ran again after a conflict and the failures it had to report. The
// workstations are the cluster test's own (tst_ClusterEscrituras --puesto). bench/cluster.sh
// starts the cluster, times its start and runs this.
//
//   bench_cluster SOCKET1:SOCKET2:SOCKET3 [documents per workstation] [path of tst_ClusterEscrituras]

#include "CrearBaseDatos.h"
#include "NvTestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Vuelta {
    int hechos = 0;
    int reintentos = 0;
    int fallas = 0;
    double segundos = 0;
};

Vuelta correr(const QString& programa, const QStringList& sockets, const QString& base, int documentos,
    int cliente)
{
    Vuelta v;
    std::vector<std::unique_ptr<QProcess>> puestos;
    for (int i = 0; i < sockets.size(); ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(programa,
            { QStringLiteral("--puesto"), QStringLiteral("numerar"), sockets.at(i), base,
                QString::number(documentos), QString::number(i + 1), QString::number(cliente) });
        p->waitForStarted(30000);
        puestos.push_back(std::move(p));
    }
    for (auto& p : puestos) {
        while (!p->canReadLine() && p->state() == QProcess::Running)
            p->waitForReadyRead(1000);
        p->readLine();
    }
    QElapsedTimer reloj;
    reloj.start();
    for (auto& p : puestos)
        p->write("\n");
    // Written out now, not when the first of them is waited for: they start together.
    for (auto& p : puestos)
        p->waitForBytesWritten(30000);
    for (auto& p : puestos) {
        p->waitForFinished(-1);
        for (const QString& campo : QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(u' ')) {
            const QStringList kv = campo.split(u'=');
            if (kv.size() != 2)
                continue;
            if (kv.at(0) == QLatin1String("hechos"))
                v.hechos += kv.at(1).toInt();
            else if (kv.at(0) == QLatin1String("reintentos"))
                v.reintentos += kv.at(1).toInt();
            else if (kv.at(0) == QLatin1String("fallas"))
                v.fallas += kv.at(1).toInt();
        }
    }
    v.segundos = reloj.elapsed() / 1000.0;
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_cluster SOCKET1:SOCKET2:SOCKET3 [documents] [tst_ClusterEscrituras]\n");
        return 2;
    }
    const QStringList sockets = args.at(1).split(u':', Qt::SkipEmptyParts);
    const int documentos = args.size() > 2 ? args.at(2).toInt() : 500;
    const QString programa = args.size() > 3
        ? args.at(3)
        : app.applicationDirPath() + QStringLiteral("/../documents/tst_ClusterEscrituras");
    if (sockets.size() < 3)
        return 2;
    qputenv("NV_DB_SOCKET", sockets.first().toUtf8());

    int rc = 0;
    {
        NvTestDb base(QStringLiteral("bench_cluster"), false);
        QString error;
        if (!base.ok() || !CrearZtTablesSiFalta(base.db(), &error)
            || !CrearBaseDeDatosFirma(base.db(), base.nombre(), &error)) {
            std::fprintf(stderr, "bench_cluster: %s %s\n", qPrintable(base.error()), qPrintable(error));
            return 1;
        }
        QSqlQuery q(base.db());
        const QStringList sql {
            QStringLiteral("USE `%1`").arg(base.nombre()),
            "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 1, "
            "'Firma')",
            "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Moneda, Estado) VALUES (1, 1, 'C', "
            "'P', 20)",
            "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')",
            "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 12, 1)",
            "INSERT INTO Empresas (Id_Empresa, Codigo, Nombre, Clase) VALUES (1, 'CLI001', 'Cliente', 'C')",
        };
        for (const QString& s : sql)
            if (!q.exec(s)) {
                std::fprintf(stderr, "bench_cluster: %s\n", qPrintable(q.lastError().text()));
                return 1;
            }
        // Node 2 and 3 see the firm before their workstations start.
        QThread::sleep(1);

        const Vuelta solo = correr(programa, { sockets.first() }, base.nombre(), documentos, 1);
        std::printf("one workstation on one node: %d documents in %.2f s, %.1f documents/s "
                    "(%d run again, %d failures reported)\n",
            solo.hechos, solo.segundos, solo.hechos / solo.segundos, solo.reintentos, solo.fallas);
        const Vuelta tres = correr(programa, sockets.mid(0, 3), base.nombre(), documentos, 1);
        std::printf("three workstations on three nodes, one series: %d documents in %.2f s, %.1f documents/s "
                    "(%d run again after a conflict, %d failures reported)\n",
            tres.hechos, tres.segundos, tres.hechos / tres.segundos, tres.reintentos, tres.fallas);
        if (solo.hechos != documentos || tres.hechos != 3 * documentos)
            rc = 1;
    }
    return rc;
}
