// Two workstations on different nodes of the local test cluster saving 50 invoices each at one
// point of sale and type: 100 consecutive numbers, none twice, nothing left of a document rolled
// back, and every node agrees.

#include "BorradorPrueba.h"
#include "NvClusterPrueba.h"

#include <QtTest>
#include <algorithm>


class TstClusterGrabarComprobante : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clustergrabar") };

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        for (const QString& sql : FirmaGrabacion())
            m_cluster.ejecutar(sql);
        QVERIFY(m_cluster.esperarReplicacion());
    }

    void dosNodosNumeranSinRepetir()
    {
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("facturas"), { 1, 2 }, 50, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.hechos, 100);
        QList<qint64> numeros;
        for (const QString& l : r.lineas)
            numeros << l.toLongLong();
        std::sort(numeros.begin(), numeros.end());
        QCOMPARE(numeros.size(), 100);
        for (int i = 0; i < numeros.size(); ++i)
            QCOMPARE(numeros.at(i), 100 + i);
        QVERIFY(m_cluster.esperarReplicacion());
        QCOMPARE(m_cluster.valor(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 13")).toInt(), 200);
        QCOMPARE(m_cluster.valor(QStringLiteral("SELECT COUNT(DISTINCT NroComprobante) FROM Facturas WHERE "
                                                "TipoComprobante = 13")).toInt(), 100);
        // No ledger entry or stock movement outlived its document's rollback.
        QCOMPARE(m_cluster.valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM CCEmpre AS C WHERE C.Id_Comprobante > 0 AND "
                                                "NOT EXISTS(SELECT 1 FROM Facturas AS F WHERE F.Id_Comprobante = "
                                                "C.Id_Comprobante)) + (SELECT COUNT(*) FROM Stock AS S WHERE S.Id_Comp > 0 "
                                                "AND NOT EXISTS(SELECT 1 FROM Facturas AS F WHERE F.Id_Comprobante = "
                                                "S.Id_Comp))"))
                     .toInt(),
            0);
        QCOMPARE(m_cluster.tablasDistintas(), QStringList());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), TareasGrabacion);
    TstClusterGrabarComprobante t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ClusterGrabarComprobante.moc"
