// Editors on different nodes of the local test cluster starting at once: each purges the stale
// drafts and creates its own, and every draft id is its own.

#include "EditorFacturador.h"
#include "NvClusterPrueba.h"

#include <QSet>
#include <QtTest>
#include <cstdio>

namespace {

NvEscrituraCluster Tareas(const NvPuestoCluster& p)
{
    if (p.tarea != QLatin1String("borradores"))
        return {};
    return [](int) {
        TEditorFacturador editor(TFFactArticulos);
        if (!editor.BorraTmpVencidos() || !editor.CreaComprobanteTmp())
            return false;
        std::printf("%lld\n", editor.IdCompTmp);
        return true;
    };
}

} // namespace

class TstClusterComprobanteTmp : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clustercomptmp") };

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        // Every node holds the firm before a workstation connects to it.
        QVERIFY(m_cluster.esperarReplicacion());
    }

    void editoresEnDosNodosTienenBorradoresDistintos()
    {
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("borradores"), { 1, 2 }, 50, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.fallas, 0);
        QCOMPARE(r.hechos, 100);
        QSet<qint64> ids;
        for (const QString& l : r.lineas)
            ids << l.toLongLong();
        QCOMPARE(ids.size(), 100);
        QVERIFY(m_cluster.esperarReplicacion());
        QCOMPARE(m_cluster.valor(QStringLiteral("SELECT COUNT(DISTINCT Id_TmpComp) FROM TMP_Comprobante")).toInt(), 100);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), Tareas);
    TstClusterComprobanteTmp t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ClusterComprobanteTmp.moc"
