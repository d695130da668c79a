// Transport operations saved, and their internal numbers taken, from workstations on different
// nodes of the local test cluster: the counter row of the own company is written by every success,
// so the cluster refuses one of two commits that took the same number and the guard runs it again.

#include "NvClusterPrueba.h"
#include "PuestosArbaCOT.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TstClusterArbaCOT : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clustercot") };

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        QVERIFY(m_cluster.esperarReplicacion());
    }

    // Two nodes save operations and obtain their permits at once: distinct ids, and internal
    // numbers 1 to N each given once, the same on every node.
    void numerosDesdeDosNodos()
    {
        constexpr int kPorPuesto = 40;
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("cot"), { 1, 2 }, kPorPuesto, 0);
        QVERIFY(r.completo);
        // A permit whose counter row lost every retry is reported and recorded on the next try;
        // what must hold is that every operation got exactly one number.
        QCOMPARE(r.hechos, 2 * kPorPuesto);
        static const QRegularExpression kLinea(QStringLiteral("^\\d+ \\d+$"));
        QSet<QString> ids;
        QSet<QString> numeros;
        for (const QString& l : r.lineas) {
            if (!kLinea.match(l.trimmed()).hasMatch())
                continue;
            ids << l.section(u' ', 0, 0);
            numeros << l.section(u' ', 1, 1);
        }
        QCOMPARE(ids.size(), 2 * kPorPuesto);
        QCOMPARE(numeros.size(), 2 * kPorPuesto);
        QVERIFY(m_cluster.esperarReplicacion());
        QCOMPARE(m_cluster.valor("SELECT CONCAT(COUNT(DISTINCT NroIntCOT), '/', MAX(NroIntCOT)) FROM COTS").toString(),
            QStringLiteral("%1/%1").arg(2 * kPorPuesto));
        // A node may still be applying the last write sets when the committed numbers already agree.
        QStringList distintas = m_cluster.tablasDistintas();
        for (int i = 0; i < 50 && !distintas.isEmpty(); ++i) {
            QThread::msleep(200);
            distintas = m_cluster.tablasDistintas();
        }
        QVERIFY2(distintas.isEmpty(), qPrintable(distintas.join(u',')));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), TareasArbaCOT);
    TstClusterArbaCOT t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ClusterArbaCOT.moc"
