#pragma once
// Tests of writes from several workstations at once through different nodes of the local test
// cluster (tools/dbserver cluster; tools/test runs every tst_Cluster* against it). The firm
// database is made through node 1 with the firm fixture. Each workstation is a process of its own:
// the test program started again with --puesto, with the program's data module connected to its
// node. The test starts them together, waits for them, lets every node catch up and reads the rows.
//
//   NvClusterPrueba m_cluster { QStringLiteral("tst_clusteralgo") };
//
//   void initTestCase()
//   {
//       NV_REQUIRE_CLUSTER(m_cluster);
//       QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
//       m_cluster.ejecutar("INSERT ...");
//       QVERIFY(m_cluster.esperarReplicacion());
//   }
//   void algo() { const NvResultadoCluster r = m_cluster.correr("tarea", { 1, 2 }, 100, id); ... }
//
//   int main(int argc, char** argv)
//   {
//       QCoreApplication app(argc, argv);
//       if (NvClusterPrueba::esPuesto(app.arguments()))
//           return NvClusterPrueba::puesto(app.arguments(), Tareas);
//       ...
//   }
//
// A workstation's arguments: --puesto TASK SOCKET DATABASE COUNT SEED DATUM. It connects, makes
// own company 1 and its branch 1 active with session user 7, asks the program for the task's
// write, writes "listo", waits for a line on its input and runs the write COUNT times. A write that
// fails even after the transaction guard's retries is reported to the user, who runs it again; a
// workstation gives up after kFallasAdmitidas of them. What the write prints stays in the output,
// which ends with "hechos=… reintentos=… fallas=…".

#include "NvFirmaPrueba.h"
#include "NvTestDb.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// What one workstation was started with.
struct NvPuestoCluster {
    QString tarea;
    int cantidad = 0;
    // 1 for the first workstation started together, 2 for the second…
    int semilla = 0;
    // A value the test hands every workstation (an id of the fixture).
    int dato = 0;
};

// The i-th write of a workstation (0-based); true once it is committed.
using NvEscrituraCluster = std::function<bool(int)>;
// The write of a task, after any setting up of its own; empty for a task the program does not know.
using NvTareasCluster = std::function<NvEscrituraCluster(const NvPuestoCluster&)>;

struct NvResultadoCluster {
    // Every workstation started, was ready and reported.
    bool completo = false;
    int hechos = 0;
    // Units the transaction guard ran again after a conflict, and failures reported to the user.
    int reintentos = 0;
    int fallas = 0;
    // What the writes printed, workstation after workstation.
    QStringList lineas;
    // From the start signal to the last workstation's end.
    double segundos = 0;
};

class NvClusterPrueba {
public:
    static constexpr int kFallasAdmitidas = 50;

    explicit NvClusterPrueba(const QString& prefijo);
    ~NvClusterPrueba();
    NvClusterPrueba(const NvClusterPrueba&) = delete;
    NvClusterPrueba& operator=(const NvClusterPrueba&) = delete;

    // The nodes' sockets, node 1 first; a test needs at least three.
    const QStringList& nodos() const { return m_nodos; }
    bool disponible() const { return m_nodos.size() >= 3; }

    // Creates the firm database through node 1 with the program's creation routine: own company 1
    // with its branch 1 in pesos. False with the reason in error().
    bool crear();
    QString error() const { return m_error; }
    NvTestDb& db() { return *m_db; }
    // Through node 1; ejecutar fails the running test on an error.
    QVariant valor(const QString& sql) { return m_db->valor(sql); }
    void ejecutar(const QString& sql) { m_firma->ejecutar(sql); }
    // A connection of the test to node k (1-based) on the firm database.
    QSqlDatabase nodo(int k);

    // Every node has applied every write the cluster committed so far (waits up to a minute).
    bool esperarReplicacion();
    // Starts one workstation per entry of nodos (node numbers, 1-based) together and sums what
    // they did; the sums also go to total().
    NvResultadoCluster correr(const QString& tarea, const QList<int>& nodos, int cantidad, int dato);
    const NvResultadoCluster& total() const { return m_total; }
    // The tables of zttables and the firm database whose rows are not the same on every node ("?"
    // when they could not be listed): CHECKSUM TABLE first, the rows' written columns where it
    // differs.
    QStringList tablasDistintas();

    // The same start for any program that has workstations (the benchmarks too).
    static NvResultadoCluster lanzar(const QString& programa, const QStringList& sockets, const QString& base,
        const QString& tarea, int cantidad, int dato);

    // The program was started as a workstation.
    static bool esPuesto(const QStringList& argumentos);
    // Runs the workstation; its exit code.
    static int puesto(const QStringList& argumentos, const NvTareasCluster& tareas);

private:
    bool mismoContenido(const QString& tabla);
    QString m_prefijo;
    QStringList m_nodos;
    std::optional<NvTestDb> m_db;
    std::optional<NvFirmaPrueba> m_firma;
    NvResultadoCluster m_total;
    QString m_error;
};

#define NV_REQUIRE_CLUSTER(c)                                                \
    do {                                                                     \
        if (!(c).disponible()) {                                             \
            if (NvTestDb::esCI())                                            \
                QFAIL("no local cluster (tools/dbserver cluster start)");    \
            QSKIP("no local cluster (tools/dbserver cluster start)");        \
        }                                                                    \
    } while (false)
