// Quick article creation with proposed codes from workstations on different nodes of the local test
// cluster, and on one node. Each workstation asks for the next article code and saves an article
// with it through the program's own routine; a code another workstation took meanwhile is refused
// and the workstation asks again, as a user would. The fixture (NvClusterPrueba) makes the firm
// database through node 1 and starts the workstations, each a process of its own.

#include "Codificacion.h"
#include "NvClusterPrueba.h"

#include <QSet>
#include <QtTest>
#include <cstdio>

namespace {

constexpr int kArticulosPorPuesto = 40;
// Refusals one article may meet before the workstation gives it up.
constexpr int kIntentosPorArticulo = 200;

// Proposes and saves until an article is saved; prints its code.
bool AltaConCodigoSugerido(int)
{
    for (int intento = 0; intento < kIntentosPorArticulo; ++intento) {
        QString codigo;
        if (!GetProxCodigoAutomatico(kObjetoArticulos, 0, codigo))
            return false;
        TRArticulo art;
        switch (GrabaArticuloAltaRapida(art, codigo, QStringLiteral("Artículo"), true, 0)) {
        case TAltaRapida::Grabado:
            std::printf("%s\n", qPrintable(art.Codigo));
            return true;
        case TAltaRapida::CodigoExistente:
            continue;
        case TAltaRapida::Fallo:
            return false;
        }
    }
    return false;
}

NvEscrituraCluster Tareas(const NvPuestoCluster& p)
{
    if (p.tarea == QLatin1String("altas"))
        return AltaConCodigoSugerido;
    return {};
}

} // namespace

class TstClusterArticulos : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clusterart") };

    QVariant valor(const QString& sql) { return m_cluster.valor(sql); }
    void ejecutar(const QString& sql) { m_cluster.ejecutar(sql); }

    // The workstations on the nodes save kArticulosPorPuesto articles each: every code is given
    // once, none is skipped, and the counter stands right after the last one.
    void altasDesde(const QList<int>& nodos)
    {
        ejecutar("DELETE FROM Articulos");
        ejecutar("DELETE FROM Codificacion");
        ejecutar("INSERT INTO Codificacion (Id_Entidad, Id_Objeto, Objeto, Id_ConjuntoArt, Prefijo, "
                 "CompletaCharRelleno, CharRelleno, LargoTotal, ProxNroCodigo) VALUES "
                 "(1, 1, 'Articulos', 0, 'A', TRUE, '0', 6, 1)");
        QVERIFY(m_cluster.esperarReplicacion());
        const int total = int(nodos.size()) * kArticulosPorPuesto;
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("altas"), nodos, kArticulosPorPuesto, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.hechos, total);
        QSet<QString> codigos(r.lineas.cbegin(), r.lineas.cend());
        QCOMPARE(r.lineas.size(), total);
        QCOMPARE(codigos.size(), total);
        for (int n = 1; n <= total; ++n)
            QVERIFY2(codigos.contains(QStringLiteral("A%1").arg(n, 5, 10, QChar(u'0'))), qPrintable(QString::number(n)));
        QVERIFY(m_cluster.esperarReplicacion());
        QCOMPARE(valor("SELECT COUNT(DISTINCT Codigo) FROM Articulos").toInt(), total);
        QCOMPARE(valor("SELECT COUNT(*) FROM Articulos").toInt(), total);
        QCOMPARE(valor("SELECT ProxNroCodigo FROM Codificacion").toInt(), total + 1);
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
    }

    void altasDesdeDosNodos() { altasDesde({ 1, 2 }); }
    void altasDesdeUnNodo() { altasDesde({ 3, 3 }); }

    void mismosDatosEnCadaNodo()
    {
        QVERIFY(m_cluster.esperarReplicacion());
        const QStringList distintas = m_cluster.tablasDistintas();
        QVERIFY2(distintas.isEmpty(), qPrintable(distintas.join(QStringLiteral(", "))));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), Tareas);
    TstClusterArticulos prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_ClusterArticulos.moc"
