// Several workstations writing at once through different nodes of the local test cluster
// (tools/dbserver cluster): numbering (with a deletion that gives a number back), stock movements,
// current-account entries, applications to one invoice and new companies must come out as on one
// server, and every node must end with the same data. The fixture (NvClusterPrueba) makes the firm
// database through node 1 and starts the workstations, each a process of its own with the
// program's data module connected to its node.

#include "ConsultaSQL.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesNumeracion.h"
#include "Empresas.h"
#include "NvClusterPrueba.h"
#include "Registros.h"
#include "StockArticulos.h"
#include "TiposComprobantes.h"
#include "qmkString.h"

#include <QtTest>
#include <cstdio>

namespace {

constexpr int kDocumentos = 200;
constexpr int kMovimientos = 100;
constexpr int kAsientos = 100;
constexpr int kEliminados = 60;
// Applications of 1.00 each workstation tries on one invoice, and the invoice's balance: a third
// of the tries must be refused.
constexpr int kImputaciones = 75;
constexpr int kSaldoImputado = 100;
constexpr int kFacturaImputada = 9001;
// The receipt of workstation n is 9100 + n.
constexpr int kReciboImputador = 9100;
constexpr int kEmpresas = 50;

// The quantity of the i-th stock movement of a workstation, and the amount of its i-th entry:
// exact in binary, so sums compare exactly.
double cantidadMovimiento(int semilla, int i)
{
    return double((i * 37 + semilla * 11) % 200 - 80) / 8.0;
}

double importeAsiento(int semilla, int i)
{
    return double((i * 13 + semilla * 7) % 40 + 1) * 1.25;
}

// ---- The workstations' writes ------------------------------------------------------------------
NvEscrituraCluster Tareas(const NvPuestoCluster& p)
{
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    if (p.tarea == QLatin1String("numerar")) {
        return [dato = p.dato](int) {
            TREmpresa cliente;
            cliente.IdEmpresa = dato;
            cliente.Codigo = QStringLiteral("CLI001");
            cliente.Nombre = QStringLiteral("Cliente Uno");
            TRComprobante c;
            c.IdPtoVta = 1;
            c.Fecha = QDate(2024, 4, 2);
            return GuardaComprobanteNuevo(cliente, 12, c, [](TRComprobante& r) { return InsertaComprobante(r); });
        };
    }
    if (p.tarea == QLatin1String("eliminar")) {
        // The odd workstations delete each document they number at once, which gives its number
        // back unless another workstation has numbered past it. A deletion reported as failed is
        // tried again before the next document.
        return [p, porEliminar = 0](int) mutable {
            if (porEliminar == 0) {
                TREmpresa cliente;
                cliente.IdEmpresa = p.dato;
                cliente.Codigo = QStringLiteral("CLI001");
                cliente.Nombre = QStringLiteral("Cliente Uno");
                TRComprobante c;
                c.IdPtoVta = 1;
                c.Fecha = QDate(2024, 4, 3);
                if (!GuardaComprobanteNuevo(cliente, 13, c, [](TRComprobante& r) { return InsertaComprobante(r); }))
                    return false;
                if (p.semilla % 2 == 0)
                    return true;
                porEliminar = c.IdComprobante;
            }
            if (!AnulaOEliminaComprobante(porEliminar, false, false, 22))
                return false;
            porEliminar = 0;
            return true;
        };
    }
    if (p.tarea == QLatin1String("imputar")) {
        // Each try applies 1.00 of the workstation's receipt to the invoice; a refusal (nothing left
        // to apply) is an answer too, and both are printed.
        return [p](int) {
            switch (ImputaComprobanteAfectado(kReciboImputador + p.semilla, p.dato, 1.0)) {
            case TResultadoImputacion::Imputado:
                std::printf("imputado\n");
                return true;
            case TResultadoImputacion::ImporteMayorAlSaldo:
                std::printf("rechazado\n");
                return true;
            default:
                return false;
            }
        };
    }
    if (p.tarea == QLatin1String("empresas")) {
        // Each new company prints the id it was given and its code.
        CreaDtModEmpresas();
        return [p](int i) {
            TREmpresa e;
            e.IdEntidad = 1;
            e.Clase = u'C';
            e.Codigo = QStringLiteral("N%1-%2").arg(p.semilla).arg(i);
            e.Nombre = QStringLiteral("Nueva %1").arg(e.Codigo);
            if (!InsertaEmpresa(e))
                return false;
            std::printf("%d %s\n", e.IdEmpresa, qPrintable(e.Codigo));
            return true;
        };
    }
    if (p.tarea == QLatin1String("stock")) {
        return [p](int i) {
            return EjecutaTransaccion(QStringLiteral("Puesto"),
                [&] { return InsertarStock(1, 0, p.dato, 1, 0, 0, cantidadMovimiento(p.semilla, i)); });
        };
    }
    if (p.tarea == QLatin1String("ctacte")) {
        return [p](int i) {
            return EjecutaTransaccion(QStringLiteral("Puesto"), [&] {
                return EjecutaSQL(QStringLiteral("Puesto"),
                    QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Divisa, Importe, Estado) "
                                   "VALUES (1, %1, '2024-04-02', 'P', %2, 20)")
                        .arg(p.dato)
                        .arg(SqlFloat(importeAsiento(p.semilla, i), 2)));
            });
        };
    }
    return {};
}

} // namespace

class TstClusterEscrituras : public QObject {
    Q_OBJECT

    NvClusterPrueba m_cluster { QStringLiteral("tst_cluster") };
    int m_idCliente = 0;
    int m_idArticulo = 0;

    QVariant valor(const QString& sql) { return m_cluster.valor(sql); }
    void ejecutar(const QString& sql) { m_cluster.ejecutar(sql); }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_CLUSTER(m_cluster);
        QVERIFY2(m_cluster.crear(), qPrintable(m_cluster.error()));
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, MismoNroFactNDebNCre) "
                 "VALUES (1, 1, '0001', FALSE)");
        ejecutar("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro, EsAutoIncremental) "
                 "VALUES (1, 12, 1, FALSE)");
        ejecutar("INSERT INTO Empresas (Codigo, Nombre, Clase, CUIT) "
                 "VALUES ('CLI001', 'Cliente Uno', 'C', '20-12345678-6')");
        m_idCliente = valor("SELECT LAST_INSERT_ID()").toInt();
        ejecutar("INSERT INTO Articulos (Codigo, Descripcion) VALUES ('ART1', 'Tornillo')");
        m_idArticulo = valor("SELECT LAST_INSERT_ID()").toInt();
        // The key's first movement: from here on every movement locks and rewrites the key's rows.
        ejecutar(QStringLiteral("CALL InsertStock(%1, 1, 1, 0, 0, 0, 0, 10)").arg(m_idArticulo));
        QVERIFY(m_idCliente > 0 && m_idArticulo > 0);
        QVERIFY(m_cluster.esperarReplicacion());
    }

    // (a) Two workstations on different nodes number the same point of sale and kind at once.
    void numeracionDesdeDosNodos()
    {
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("numerar"), { 1, 2 }, kDocumentos, m_idCliente);
        QCOMPARE(r.hechos, 2 * kDocumentos);
        QVERIFY(m_cluster.esperarReplicacion());
        const QString deLaSerie = QStringLiteral(" FROM Facturas WHERE Id_PtoVta = 1 AND TipoComprobante = 12");
        QCOMPARE(valor("SELECT COUNT(*)" + deLaSerie).toInt(), 2 * kDocumentos);
        QCOMPARE(valor("SELECT COUNT(DISTINCT CAST(NroComprobante AS UNSIGNED))" + deLaSerie).toInt(),
            2 * kDocumentos);
        QCOMPARE(valor("SELECT MIN(CAST(NroComprobante AS UNSIGNED))" + deLaSerie).toInt(), 1);
        QCOMPARE(valor("SELECT MAX(CAST(NroComprobante AS UNSIGNED))" + deLaSerie).toInt(), 2 * kDocumentos);
        QCOMPARE(valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 12").toInt(),
            2 * kDocumentos + 1);
        QCOMPARE(valor("SELECT COUNT(*) FROM ComprobantesINX WHERE TipoComp = 12").toInt(), 2 * kDocumentos);
    }

    // (b) Movements of one stock key from three nodes at once.
    void stockDesdeTresNodos()
    {
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("stock"), { 1, 2, 3 }, kMovimientos, m_idArticulo);
        QCOMPARE(r.hechos, 3 * kMovimientos);
        QVERIFY(m_cluster.esperarReplicacion());
        double esperado = 10;
        for (int semilla = 1; semilla <= 3; ++semilla)
            for (int i = 0; i < kMovimientos; ++i)
                esperado += cantidadMovimiento(semilla, i);
        const QString clave = QStringLiteral(" WHERE Id_Articulo = %1 AND Id_Entidad = 1 AND Id_Deposito = 1")
                                  .arg(m_idArticulo);
        QCOMPARE(valor("SELECT COUNT(*) FROM Stock" + clave).toInt(), 1 + 3 * kMovimientos);
        QCOMPARE(valor("SELECT SUM(StkComp) FROM Stock" + clave).toDouble(), esperado);
        QCOMPARE(valor("SELECT COUNT(*) FROM Stock" + clave + " AND Activo").toInt(), 1);
        QCOMPARE(valor("SELECT Stock FROM Stock" + clave + " AND Activo").toDouble(), esperado);
        QCOMPARE(valor("SELECT Stock FROM StockInx" + clave + " AND Estado = 20").toDouble(), esperado);
        // Every movement starts from the balance the one before left.
        QCOMPARE(valor("SELECT COUNT(*) FROM Stock AS S" + clave
                     + " AND S.StkAnt <> IFNULL((SELECT P.Stock FROM Stock AS P" + clave
                     + " AND P.Id_Stock < S.Id_Stock ORDER BY P.Id_Stock DESC LIMIT 1), 0)")
                     .toInt(),
            0);
    }

    // (c) Current-account entries of one company from three nodes at once.
    void cuentaCorrienteDesdeTresNodos()
    {
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("ctacte"), { 1, 2, 3 }, kAsientos, m_idCliente);
        QCOMPARE(r.hechos, 3 * kAsientos);
        QVERIFY(m_cluster.esperarReplicacion());
        double esperado = 0;
        for (int semilla = 1; semilla <= 3; ++semilla)
            for (int i = 0; i < kAsientos; ++i)
                esperado += importeAsiento(semilla, i);
        const QString empresa = QString::number(m_idCliente);
        QCOMPARE(valor("SELECT COUNT(*) FROM CCEmpre WHERE Id_Empresa = " + empresa).toInt(), 3 * kAsientos);
        QCOMPARE(valor("SELECT SUM(Importe) FROM CCEmpre WHERE Id_Empresa = " + empresa).toDouble(), esperado);
        QCOMPARE(valor("SELECT Saldo FROM CCEmpreInxSaldos WHERE Id_Emp = " + empresa + " AND Id_Entidad = 1")
                     .toDouble(),
            esperado);
    }

    // (d) Deleting the last document from one node while another numbers the same series: a number
    // goes back only to a numerator nobody has moved past, so no live document shares a number.
    void eliminarMientrasOtroNumera()
    {
        ejecutar("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro, EsAutoIncremental) "
                 "VALUES (1, 13, 1, FALSE)");
        QVERIFY(m_cluster.esperarReplicacion());
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("eliminar"), { 1, 2 }, kEliminados, m_idCliente);
        QCOMPARE(r.hechos, 2 * kEliminados);
        QVERIFY(m_cluster.esperarReplicacion());
        const QString serie = QStringLiteral(" FROM Facturas WHERE Id_PtoVta = 1 AND TipoComprobante = 13");
        QCOMPARE(valor("SELECT COUNT(*)" + serie + " AND Estado = 22").toInt(), kEliminados);
        const QString vivos = serie + QStringLiteral(" AND NOT(Estado <=> 22)");
        QCOMPARE(valor("SELECT COUNT(*)" + vivos).toInt(), kEliminados);
        QCOMPARE(valor("SELECT COUNT(DISTINCT CAST(NroComprobante AS UNSIGNED))" + vivos).toInt(), kEliminados);
        QVERIFY(valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 13").toInt()
            > valor("SELECT MAX(CAST(NroComprobante AS UNSIGNED))" + vivos).toInt());
    }

    // (e) Two workstations on different nodes apply amounts to the same invoice at once: the
    // applications never pass its balance and no pending amount is settled twice.
    void imputacionDesdeDosNodos()
    {
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Id_Empresa, Fecha, "
                                "Total, Saldo, Estado) VALUES (%1, 1, 1, %2, '2024-05-10', %3, %3, 2), "
                                "(%4, 1, 42, %2, '2024-06-03', 0, 0, 1), (%5, 1, 42, %2, '2024-06-03', 0, 0, 1)")
                     .arg(kFacturaImputada)
                     .arg(m_idCliente)
                     .arg(kSaldoImputado)
                     .arg(kReciboImputador + 1)
                     .arg(kReciboImputador + 2));
        QVERIFY(m_cluster.esperarReplicacion());
        const NvResultadoCluster r
            = m_cluster.correr(QStringLiteral("imputar"), { 1, 2 }, kImputaciones, kFacturaImputada);
        QVERIFY(r.completo);
        QCOMPARE(r.hechos, 2 * kImputaciones);
        QCOMPARE(r.lineas.count(QStringLiteral("imputado")), kSaldoImputado);
        QCOMPARE(r.lineas.count(QStringLiteral("rechazado")), 2 * kImputaciones - kSaldoImputado);
        QVERIFY(m_cluster.esperarReplicacion());
        const QString factura = QString::number(kFacturaImputada);
        QCOMPARE(valor("SELECT CONCAT(Saldo, '/', Estado) FROM Facturas WHERE Id_Comprobante = " + factura).toString(),
            QStringLiteral("0.000000000/1"));
        const QString aplicaciones = " FROM ComprobantesAfectadosSaldos WHERE Id_ComprobanteAfectado = " + factura;
        QCOMPARE(valor("SELECT COUNT(*)" + aplicaciones).toInt(), kSaldoImputado);
        QCOMPARE(valor("SELECT SUM(ImporteAplicado)" + aplicaciones).toDouble(), double(kSaldoImputado));
        // Each application starts from the balance the one before left.
        QCOMPARE(valor("SELECT COUNT(DISTINCT SaldoAnt)" + aplicaciones).toInt(), kSaldoImputado);
        QCOMPARE(valor("SELECT MIN(SaldoPos)" + aplicaciones).toDouble(), 0.0);
    }

    // (f) New companies from two nodes at once: each workstation reads back its own row, whatever
    // ids the other node's inserts took meanwhile.
    void empresasDesdeDosNodos()
    {
        const NvResultadoCluster r = m_cluster.correr(QStringLiteral("empresas"), { 1, 2 }, kEmpresas, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.hechos, 2 * kEmpresas);
        QCOMPARE(r.lineas.size(), 2 * kEmpresas);
        QVERIFY(m_cluster.esperarReplicacion());
        QSet<int> ids;
        for (const QString& linea : r.lineas) {
            const QStringList campos = linea.split(u' ');
            QCOMPARE(campos.size(), 2);
            ids << campos.at(0).toInt();
            QCOMPARE(valor("SELECT Codigo FROM Empresas WHERE Id_Empresa = " + campos.at(0)).toString(), campos.at(1));
        }
        QCOMPARE(ids.size(), 2 * kEmpresas);
        QCOMPARE(valor("SELECT COUNT(*) FROM Empresas WHERE Codigo LIKE 'N_-%'").toInt(), 2 * kEmpresas);
    }

    // (g) Every node holds the same rows in every table, and the conflicts were real.
    void mismosDatosEnCadaNodo()
    {
        QVERIFY(m_cluster.esperarReplicacion());
        const QStringList distintas = m_cluster.tablasDistintas();
        QVERIFY2(distintas.isEmpty(), qPrintable(distintas.join(QStringLiteral(", "))));
        QVERIFY2(m_cluster.total().reintentos > 0, "no write met a conflict: the workstations did not overlap");
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), Tareas);
    TstClusterEscrituras prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_ClusterEscrituras.moc"
