// Documents saved per second on the local test cluster, each save numbered under its numerator's
// row lock in its own transaction: one workstation on one node alone; three workstations on three
// nodes numbering one series at once (every save conflicts with the others' on the numerator row);
// three workstations on three nodes, each numbering its own point of sale (a branch per node).
// For each run: the units the transaction guard ran again after a conflict, the failures it had to
// report, and the conflicts the nodes counted (certification failures and transactions aborted by
// a replicated write). The workstations are this program started again with --puesto.
// bench/cluster.sh starts the cluster, times its start and runs this.
//
//   bench_cluster SOCKET1:SOCKET2:SOCKET3 [documents per workstation]

#include "CrearBaseDatos.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesNumeracion.h"
#include "NvClusterPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "TiposComprobantes.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

namespace {

// "serie": every workstation numbers point of sale 1; "propia": workstation n numbers point of
// sale n.
NvEscrituraCluster Tareas(const NvPuestoCluster& p)
{
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    int ptoVta = 0;
    if (p.tarea == QLatin1String("serie"))
        ptoVta = 1;
    else if (p.tarea == QLatin1String("propia"))
        ptoVta = p.semilla;
    else
        return {};
    return [ptoVta, dato = p.dato](int) {
        TREmpresa cliente;
        cliente.IdEmpresa = dato;
        cliente.Codigo = QStringLiteral("CLI001");
        cliente.Nombre = QStringLiteral("Cliente");
        TRComprobante c;
        c.IdPtoVta = ptoVta;
        c.Fecha = QDate(2024, 4, 2);
        return GuardaComprobanteNuevo(cliente, 12, c, [](TRComprobante& r) { return InsertaComprobante(r); });
    };
}

// Conflicts the nodes counted so far: certification failures and local transactions aborted by a
// replicated one.
qint64 ConflictosNodos(const QStringList& sockets, const QString& base)
{
    qint64 total = 0;
    for (int i = 0; i < sockets.size(); ++i) {
        const QString nombre = QStringLiteral("bench_nodo%1").arg(i + 1);
        {
            QSqlDatabase db = NvTestDb::abrirConexion(nombre, base, sockets.at(i));
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN "
                                      "('wsrep_local_cert_failures', 'wsrep_local_bf_aborts')")))
                while (q.next())
                    total += q.value(1).toLongLong();
            db.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    }
    return total;
}

bool Correr(const char* titulo, const QStringList& sockets, const QString& base, const QString& tarea,
    int documentos)
{
    const qint64 antes = ConflictosNodos(sockets, base);
    const NvResultadoCluster r = NvClusterPrueba::lanzar(
        QCoreApplication::applicationFilePath(), sockets, base, tarea, documentos, 1);
    const qint64 conflictos = ConflictosNodos(sockets, base) - antes;
    std::printf("%s: %d documents in %.2f s, %.1f documents/s; %d run again after a conflict, "
                "%d failures reported, %lld conflicts counted by the nodes\n",
        titulo, r.hechos, r.segundos, r.segundos > 0 ? r.hechos / r.segundos : 0.0, r.reintentos, r.fallas,
        static_cast<long long>(conflictos));
    std::fflush(stdout);
    return r.completo && r.hechos == documentos * int(sockets.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), Tareas);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_cluster SOCKET1:SOCKET2:SOCKET3 [documents per workstation]\n");
        return 2;
    }
    const QStringList sockets = args.at(1).split(u':', Qt::SkipEmptyParts);
    const int documentos = args.size() > 2 ? args.at(2).toInt() : 500;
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
        QStringList sql { QStringLiteral("USE `%1`").arg(base.nombre()),
            "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 1, "
            "'Firma')",
            "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Moneda, Estado) VALUES (1, 1, 'C', "
            "'P', 20)",
            "INSERT INTO Empresas (Id_Empresa, Codigo, Nombre, Clase) VALUES (1, 'CLI001', 'Cliente', 'C')" };
        for (int ptoVta = 1; ptoVta <= 3; ++ptoVta) {
            sql << QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (%1, 1, '000%1')")
                       .arg(ptoVta)
                << QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (%1, 12, 1)")
                       .arg(ptoVta);
        }
        for (const QString& s : sql)
            if (!q.exec(s)) {
                std::fprintf(stderr, "bench_cluster: %s\n", qPrintable(q.lastError().text()));
                return 1;
            }
        // Node 2 and 3 see the firm before their workstations start.
        QThread::sleep(1);

        const QStringList tres = sockets.mid(0, 3);
        if (!Correr("one workstation on one node", { sockets.first() }, base.nombre(), QStringLiteral("serie"),
                documentos))
            rc = 1;
        if (!Correr("three workstations on three nodes, one series", tres, base.nombre(), QStringLiteral("serie"),
                documentos))
            rc = 1;
        if (!Correr("three workstations on three nodes, a point of sale each", tres, base.nombre(),
                QStringLiteral("propia"), documentos))
            rc = 1;
    }
    return rc;
}
