// Workstations on the three nodes of the local test cluster at once: opening the posting rules of a
// new own company seeds the default rules once; posting one document gives one entry.

#include "ContabAsientosAuto.h"
#include "ContabAsientosDatos.h"
#include "ContabImputacion.h"
#include "DtModContab.h"
#include "NvClusterPrueba.h"
#include "TiposComprobantes.h"

#include <QtTest>
#include <cstdio>

namespace {

// Chooses the work a workstation process does from the task name in p: "sembrar" loads the
// accounting data and the default posting rules, "asentar" posts the document whose id is p.dato.
// These names must match the ones the tests hand to correr; another name gives back an empty
// function.
NvEscrituraCluster Tareas(const NvPuestoCluster& p)
{
    if (p.tarea == QLatin1String("sembrar"))
        return [](int) { return CargarContabDatos(false) && CargarImputacionesPorDefecto(); };
    if (p.tarea != QLatin1String("asentar"))
        return {};
    // The editor as its Terminar writes: the entry and its links in one transaction.
    InicTiposComprobantes(1);
    // Stands in for the user's review of a prepared entry. The && skips the save when loading the
    // entry fails, and 1 is returned when both steps succeed. The new id goes back through
    // idAsiento; nro and error are dropped.
    GanchosAsientosAuto::revisarAsiento = [](const TAsientoConDetalle& a, const QString& ids,
                                              int& idAsiento) {
        qint64 nro = 0;
        QString error;
        return CargarAsientoPreparadoTMP(a, a.A.Concepto) && GrabarAsientoNuevo(ids, idAsiento, nro, error)
            ? 1
            : 0;
    };
    // Copied out of p so that the returned lambda holds its own value and not a reference to the
    // parameter.
    const int id = p.dato;
    return [id](int) {
        // The outcome travels as a printed line, while the task itself returns true either way. A
        // workstation that finds the document already posted is thus no failure, and the test can
        // count the lines.
        std::printf("%d\n", AsentarComprobanteId(id) ? 1 : 0);
        return true;
    };
}

} // namespace

// Qt Test runs the slots in the order declared, and the second test needs what the first leaves
// behind: it updates the CAJA rule that the seeding created.
class TstClusterImputaciones : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clusterimputaciones") };

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        m_cluster.ejecutar(QStringLiteral("INSERT INTO ContabDatos (Id_Entidad) VALUES (1)"));
        QVERIFY(m_cluster.esperarReplicacion());
    }

    void semillaUnaVezEnTresNodos()
    {
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("sembrar"), { 1, 2, 3 }, 1, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.fallas, 0);
        // All three workstations must report success, including those that find the rules already
        // there; the row count below then tells whether one set was written.
        QCOMPARE(r.hechos, 3);
        QVERIFY(m_cluster.esperarReplicacion());
        // One set of default rules is 68 rows, so two full seedings would give 136.
        QCOMPARE(m_cluster.valor(QStringLiteral("SELECT COUNT(*) FROM ContabImputacion")).toInt(), 68);
    }

    void unDocumentoUnAsiento()
    {
        m_cluster.ejecutar(
            QStringLiteral("INSERT INTO ContabEjercicios (Id_Ejercicio, Id_Entidad, Periodo, FDesde, FHasta) "
                           "VALUES (1, 1, '2024', '2024-01-01', '2024-12-31')"));
        m_cluster.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = 1 WHERE Id_Entidad = 1"));
        m_cluster.ejecutar(QStringLiteral(
            "INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, Descripcion, Imputable) "
            "VALUES (1, 1, '11101001', 'Caja', TRUE), (2, 1, '41101001', 'Ventas', TRUE)"));
        m_cluster.ejecutar(
            QStringLiteral("UPDATE ContabImputacion SET Id_CuentaContab1 = 1 WHERE Codigo = 'CAJA'"));
        m_cluster.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_CtaDefCptosVenta = 2 WHERE Id_Entidad = 1"));
        m_cluster.ejecutar(
            QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Fecha, "
                           "Id_CondicionPago, NroPtoVta, NroComprobante, Total, Estado) "
                           "VALUES (500, 1, 12, '2024-03-15', 1, '0001', '1', 100, 2)"));
        m_cluster.ejecutar(
            QStringLiteral("INSERT INTO Ventas (Id_Comprobante, Id_Entidad, Id_Articulo, Cantidad, Precio) "
                           "VALUES (500, 1, 1, 1, 100)"));
        QVERIFY(m_cluster.esperarReplicacion());
        // The 500 reaches Tareas as p.dato and is the Id_Comprobante inserted above.
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("asentar"), { 1, 2, 3 }, 1, 500);
        QVERIFY(r.completo);
        QCOMPARE(r.fallas, 0);
        QCOMPARE(r.lineas.count(QStringLiteral("1")), 1);
        QVERIFY(m_cluster.esperarReplicacion());
        QCOMPARE(
            m_cluster
                .valor(QStringLiteral("SELECT COUNT(*) FROM ContabRAsientosComprobantes WHERE Id_Comp = 500"))
                .toInt(),
            1);
        // No entry existed before this test, so counting the whole table also catches an entry
        // saved without its link to the document.
        QCOMPARE(m_cluster.valor(QStringLiteral("SELECT COUNT(*) FROM ContabAsientos")).toInt(), 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The same executable serves as test and as workstation. A workstation has to leave here,
    // before the test object exists, or it would run the tests itself.
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), Tareas);
    TstClusterImputaciones t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ClusterImputaciones.moc"
