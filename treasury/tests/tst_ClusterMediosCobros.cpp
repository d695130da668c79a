// Batches of electronic collection from workstations on different nodes of the local test cluster:
// two nodes make batches of one medium at once, asking for overlapping documents. The fixture
// (NvClusterPrueba) makes the firm database through node 1; the workstations' writes are those of
// the single-server test (TareasLotes.h).

#include "TareasLotes.h"

#include <QtTest>

class TstClusterMediosCobros : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clustermce") };
    int m_medio = 0;

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        m_cluster.ejecutar(
            "INSERT INTO MediosCobrosElectronicos (Id_Entidad, Id_McElectEntidad, Descripcion, IdAsignado, "
            "Metodo, ProxNroLote, Estado) VALUES (1, 6, 'Credicoop', '12345', 1, 1, 20)");
        m_medio = m_cluster.valor("SELECT LAST_INSERT_ID()").toInt();
        QVERIFY(m_medio > 0);
        m_cluster.ejecutar(InsertCuotasLotes());
        QVERIFY(m_cluster.esperarReplicacion());
    }

    // Every number once and in order, no document in two batches, none asked for left out.
    void lotesDesdeDosNodos()
    {
        const NvResultadoCluster r
            = m_cluster.correr(QStringLiteral("lotes"), { 1, 2 }, kLotesPorPuesto, m_medio);
        QVERIFY(r.completo);
        QCOMPARE(r.hechos, 2 * kLotesPorPuesto);
        QVERIFY(m_cluster.esperarReplicacion());
        QCOMPARE(
            DesvioLotes([this](const QString& sql) { return m_cluster.valor(sql); }, m_medio), QString());
        QCOMPARE(m_cluster.valor("SELECT COUNT(*) FROM MediosCobrosElectLotesComprobantes WHERE Estado = 20")
                     .toInt(),
            2 * kLotesPorPuesto + 2);
        QCOMPARE(m_cluster.tablasDistintas(), QStringList());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), TareasLotes);
    TstClusterMediosCobros t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ClusterMediosCobros.moc"
