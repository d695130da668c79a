// Price-update batches saved at the same time from workstations on different nodes of the local
// test cluster, and on one node. Each workstation builds the preview of every article, calculates
// it and saves it as a batch through the program's own routine, again and again. Every batch must
// end with its own header and exactly its own rows. The fixture (NvClusterPrueba) makes the firm
// database through node 1 and starts the workstations, each a process of its own.

#include "ActualPreciosDatos.h"
#include "NvClusterPrueba.h"

#include <QSet>
#include <QtTest>
#include <cstdio>

namespace {

constexpr int kArticulos = 60;
constexpr int kLotesPorPuesto = 15;

bool GuardarLote(int)
{
    TActualPrecios datos;
    TFiltroActualPrecios f;
    f.TipoPrecio = 2;
    f.Porcentaje = 5;
    bool hay = false;
    if (!datos.CargarPrevia(f, QStringLiteral("Articulos"), hay) || !hay || !datos.Calcular(f, false, false))
        return false;
    const qint64 id = datos.Guardar(f, QStringLiteral("Lote"));
    if (id == 0)
        return false;
    std::printf("%lld\n", static_cast<long long>(id));
    return true;
}

NvEscrituraCluster Tareas(const NvPuestoCluster& p)
{
    if (p.tarea == QLatin1String("lotes"))
        return GuardarLote;
    return {};
}

} // namespace

class TstClusterActualPrecios : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clusteractprec") };

    QVariant valor(const QString& sql) { return m_cluster.valor(sql); }
    void ejecutar(const QString& sql) { m_cluster.ejecutar(sql); }

    void lotesDesde(const QList<int>& nodos)
    {
        ejecutar("DELETE FROM ActualPrecios");
        ejecutar("DELETE FROM ActualPreciosDetalle");
        QVERIFY(m_cluster.esperarReplicacion());
        const int total = int(nodos.size()) * kLotesPorPuesto;
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("lotes"), nodos, kLotesPorPuesto, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.hechos, total);
        const QSet<QString> ids(r.lineas.cbegin(), r.lineas.cend());
        QCOMPARE(ids.size(), total);
        QVERIFY(m_cluster.esperarReplicacion());
        QCOMPARE(valor("SELECT COUNT(*) FROM ActualPrecios").toInt(), total);
        // Each batch holds every article once, under its own header.
        QCOMPARE(
            valor(QStringLiteral(
                      "SELECT COUNT(*) FROM (SELECT Id_ActualPrecio FROM ActualPreciosDetalle "
                      "GROUP BY Id_ActualPrecio HAVING COUNT(*) = %1 AND COUNT(DISTINCT Id_Articulo) = %1) t")
                      .arg(kArticulos))
                .toInt(),
            total);
        QCOMPARE(valor("SELECT COUNT(*) FROM ActualPreciosDetalle AS D LEFT JOIN ActualPrecios AS A "
                       "USING (Id_ActualPrecio) WHERE A.Id_ActualPrecio IS NULL")
                     .toInt(),
            0);
        for (const QString& id : ids)
            QVERIFY2(
                valor(
                    QStringLiteral("SELECT COUNT(*) FROM ActualPreciosDetalle WHERE Id_ActualPrecio = ") + id)
                        .toInt()
                    == kArticulos,
                qPrintable(id));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, Descripcion, Rubro, Divisa, "
            "CostoUltimaCompra, PrecioVenta1, Estado) SELECT 1, 1, CONCAT('A', seq), "
            "CONCAT('Artículo ', seq), 1, 'P', 100, 130, 20 FROM seq_1_to_%1")
                     .arg(kArticulos));
        QVERIFY(m_cluster.esperarReplicacion());
    }

    void lotesDesdeTresNodos() { lotesDesde({ 1, 2, 3 }); }
    void lotesDesdeUnNodo() { lotesDesde({ 2, 2 }); }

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
    TstClusterActualPrecios prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_ClusterActualPrecios.moc"
