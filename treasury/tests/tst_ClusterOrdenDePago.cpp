// One payment order applied from two nodes of the local test cluster at once: each workstation
// settles its own purchase invoice of 600 with the same order of 1000. The order's row is locked
// only on its node, but both write it, so the cluster lets one commit and the transaction guard
// runs the other again, which then finds 400 left and refuses, writing nothing.

#include "DtMod.h"
#include "NvClusterPrueba.h"
#include "OrdenDePagoSinAplicar.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"

#include <QtTest>
#include <cstdio>

namespace {

// Applies one payment order to two invoices from two nodes and checks that only one application
// succeeds. The fixture writes the order and the invoices, then correr() starts a workstation on
// each node, where Tareas() supplies the write to run. Each workstation prints its outcome as a
// line, which the test compares along with the balances left in the database. The order's id is
// shared by both sides, so the workstations and the test's rows must agree on it.
constexpr int kOrden = 4002;

// Returns an empty function for an unknown task. The document types and the treasury registration
// are set up once, before the write is handed back, and p is captured by copy because the write
// outlives this call. The invoice is dato + semilla: with dato 2000, seeds 1 and 2 give 2001 and
// 2002.
NvEscrituraCluster Tareas(const NvPuestoCluster& p)
{
    if (p.tarea != QLatin1String("orden"))
        return {};
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    RegistrarTesoreria();
    return [p](int) {
        const TResultadoOrdenSinAplicar r = AplicarOrdenDePagoAComprobante(kOrden, p.dato + p.semilla);
        std::printf("%s\n",
            r == TResultadoOrdenSinAplicar::Aplicada           ? "aplicada"
                : r == TResultadoOrdenSinAplicar::Insuficiente ? "insuficiente"
                                                               : "error");
        // The result is true whatever the outcome, so a refusal shows only in the printed line.
        return true;
    };
}

} // namespace

class TstClusterOrdenDePago : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clusterorden") };

    QVariant valor(const QString& sql) { return m_cluster.valor(sql); }
    void ejecutar(const QString& sql) { m_cluster.ejecutar(sql); }

    // Type 5, the order, starts with Saldo 0 and Estado 1; other types start with the whole total
    // owing and Estado 2. An invoice of 600 is thus written with Saldo 600.
    void documento(int id, int tipo, double total)
    {
        ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, Divisa, "
            "CotizacionDivisa, Total, Saldo, Concepto, Estado) VALUES (%1, 1, 1, 1, %2, '0001', "
            "'%1', '2024-05-02', 51, 'P', 1, %3, %4, 'Pago a Cuenta', %5)")
                     .arg(id)
                     .arg(tipo)
                     .arg(total)
                     .arg(tipo == 5 ? 0 : total)
                     .arg(tipo == 5 ? 1 : 2));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        // The documents below carry Id_Empresa 51, so this company is written before them.
        ejecutar(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, CuentaCC, Divisa, Estado) "
            "VALUES (51, 1, 'PRO', 'Proveedor', 'P', 1, 'P', 20)");
        documento(kOrden, 5, 1000);
        documento(2001, 26, 600);
        documento(2002, 26, 600);
        QVERIFY(m_cluster.esperarReplicacion());
    }

    void unaOrdenDesdeDosNodos()
    {
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("orden"), { 1, 2 }, 1, 2000);
        QVERIFY(r.completo);
        QStringList lineas = r.lineas;
        lineas.sort();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(lineas, (QStringList { "aplicada", "insuficiente" }));
        QVERIFY(m_cluster.esperarReplicacion());
        // 1000 - 600 leaves 400; two applications would have given -200.
        QCOMPARE(valor("SELECT ROUND(1000 - GetImporteAplicadoFromCobroPago(4002), 2)").toDouble(), 400.0);
        QCOMPARE(
            valor("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE Id_Comprobante = 4002").toInt(), 1);
        // Ordering by Estado makes the text the same whichever invoice was settled: that one has
        // Estado 1 and nothing owing, the other is untouched with 600.
        QCOMPARE(
            valor("SELECT GROUP_CONCAT(CONCAT(Estado, ':', ROUND(Saldo, 2)) ORDER BY Estado) FROM Facturas "
                  "WHERE Id_Comprobante IN (2001, 2002)")
                .toString(),
            QStringLiteral("1:0.00,2:600.00"));
        QVERIFY(m_cluster.esperarReplicacion());
        const QStringList distintas = m_cluster.tablasDistintas();
        QVERIFY2(distintas.isEmpty(), qPrintable(distintas.join(QStringLiteral(", "))));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Workstation processes take this branch and get their write from Tareas().
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), Tareas);
    TstClusterOrdenDePago prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_ClusterOrdenDePago.moc"
