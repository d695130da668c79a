// The cash box from workstations on different nodes of the local test cluster: closings of one box
// while another node collects into it, two closings of one box at once, and two moves out of one box
// at once. The fixture (NvClusterPrueba) makes the firm database through node 1; the workstations'
// writes are those of the single-server test (TareasCaja.h).

#include "TareasCaja.h"

#include <QtTest>

// Checks that closings, collections and moves of one cash box, sent from several nodes at once,
// leave its totals right. initTestCase() writes the reference rows once, and init() empties the
// box tables before each test. The three box tests add rows where they need them, have correr()
// run a named task on the chosen nodes, wait for replication and then check the result with SQL.
// main() lets the same program serve as a workstation that runs TareasCaja instead of the tests.
class TstClusterCaja : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_clustercaja") };

    QVariant valor(const QString& sql) { return m_cluster.valor(sql); }
    void ejecutar(const QString& sql) { m_cluster.ejecutar(sql); }
    // The lambda holds this, so the reader is usable only while the test object lives. It lets
    // DesvioCierresCaja() query the cluster without knowing the fixture.
    std::function<QVariant(const QString&)> lector()
    {
        return [this](const QString& sql) { return valor(sql); };
    }
    // Users, branch settings and the ProximoNro counters are kept, so a test must not expect
    // document numbers to start again at 1.
    void vaciar()
    {
        for (const char* tabla : { "Facturas", "ComprobantesINX", "Caja", "CajaGas", "ComprobantesFormaPagoDetalle" })
            ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        QVERIFY(m_cluster.esperarReplicacion());
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        ejecutar("UPDATE Sucursales SET Moneda = 'P', MonedaExtranjeraCaja = 'D' WHERE Id_Sucursal = 1");
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')");
        for (const int tipo : { 101, 108, 109 })
            ejecutar(QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, %1, 1)")
                         .arg(tipo));
        ejecutar("INSERT INTO Usuarios (Id_Usuario, Usuario, UsaCaja, Estado) VALUES (7, 'cajero', TRUE, 20), "
                 "(8, 'otro', TRUE, 20)");
        for (const int u : { 7, 8 }) {
            ejecutar(QStringLiteral("INSERT INTO UsuariosEntidades (Id_Usuario, Id_Entidad) VALUES (%1, 1)").arg(u));
            ejecutar(QStringLiteral("INSERT INTO UsuariosSucursales (Id_Usuario, Id_Sucursal) VALUES (%1, 1)").arg(u));
        }
        // The workstations start on other nodes too, so these rows must have arrived there first.
        QVERIFY(m_cluster.esperarReplicacion());
    }

    // A failed QVERIFY in vaciar() leaves only vaciar(), but Qt Test then skips the test function
    // because the failure was recorded during init().
    void init() { vaciar(); }

    void cierresMientrasSeCobra()
    {
        // Two nodes closing one box meet at commit; a closing refused after the guard's retries is
        // reported and pressed again, so every write is done in the end.
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("caja"), { 1, 2, 3 }, 40, 0);
        QVERIFY(r.completo);
        // Three workstations with 40 rounds each give 120.
        QCOMPARE(r.hechos, 120);
        QVERIFY(m_cluster.esperarReplicacion());
        QCOMPARE(valor("SELECT COUNT(*) FROM Caja WHERE TipoMovCaja = 3").toInt(), 40);
        QCOMPARE(DesvioCierresCaja(lector(), 400), QString());
    }

    void dosCierresDeUnaCaja()
    {
        // Both rows belong to user 7 and add up to 500 + 1000 = 1500, the total that one closing
        // must find.
        ejecutar("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Fecha, TipoMovCaja, TipoRubroCaja, Importe, Divisa, "
                 "Id_Usuario, Estado) VALUES (1, 1, '2024-06-10', 1, 'A', 500, 'P', 7, 20), "
                 "(1, 1, '2024-06-10', 3, 'J', 1000, 'P', 7, 20)");
        QVERIFY(m_cluster.esperarReplicacion());
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("cerrar"), { 1, 2 }, 1, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.hechos, 2);
        QVERIFY(m_cluster.esperarReplicacion());
        // One closing takes the whole 1500 and the other only 200. Had both read the box in its
        // starting state, 1500.00 would appear twice.
        QCOMPARE(valor("SELECT GROUP_CONCAT(CAST(ROUND(TotalCierreContado, 2) AS CHAR) ORDER BY Id_Comprobante "
                       "SEPARATOR '|') FROM Facturas WHERE TipoComprobante = 101")
                     .toString(),
            QStringLiteral("1500.00|200.00"));
        QCOMPARE(DesvioCierresCaja(lector(), 1900), QString());
    }

    void dosMovimientosNoSobregiran()
    {
        ejecutar("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Fecha, TipoMovCaja, TipoRubroCaja, Importe, Divisa, "
                 "Id_Usuario, Estado) VALUES (1, 1, '2024-06-10', 3, 'J', 100, 'P', 7, 20)");
        QVERIFY(m_cluster.esperarReplicacion());
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("mover"), { 1, 2 }, 1, 0);
        QVERIFY(r.completo);
        QStringList lineas = r.lineas;
        lineas.sort();
        // Either node may win, so the lines are sorted before they are compared.
        QCOMPARE(lineas, QStringList({ "movido", "sin fondos" }));
        QVERIFY(m_cluster.esperarReplicacion());
        // Of the 100 put in, 40 remain, so 60 left the box once; a second move of 60 would have
        // brought it to -20. Adding 0e0 makes the SQL result a floating-point value.
        QCOMPARE(valor("SELECT ROUND(SUM(Importe), 2) + 0e0 FROM Caja WHERE Id_Usuario = 7").toDouble(), 40.0);
    }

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
    // This is decided before qExec(), so a workstation process never runs the tests itself.
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), TareasCaja);
    TstClusterCaja prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_ClusterCaja.moc"
