// Several workstations writing at once through different nodes of the local test cluster
// (tools/dbserver cluster): numbering, stock movements and current-account entries must come out
// as on one server, and every node must end with the same data. The firm database is created
// through node 1. Each workstation is a process of its own (this program started again with
// --puesto), with the program's data module connected to its node; the test starts them together
// and then checks the rows.

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesNumeracion.h"
#include "FiltroSis.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "RegistroMensajes.h"
#include "StockArticulos.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkString.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kDocumentos = 200;
constexpr int kMovimientos = 100;
constexpr int kAsientos = 100;
constexpr int kEliminados = 60;
// A save that fails even after the guard's retries is reported to the user, who saves again; a
// workstation gives up after this many reported failures.
constexpr int kFallasAdmitidas = 50;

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

// ---- One workstation ----------------------------------------------------------------------------
// Arguments: task socket database count seed datum. It connects, writes "listo", waits for a line
// on its input, runs its writes and writes "hechos=… reintentos=… fallas=…".
int Puesto(const QStringList& a)
{
    if (a.size() < 6)
        return 2;
    const QString tarea = a.at(0);
    const int cantidad = a.at(3).toInt();
    const int semilla = a.at(4).toInt();
    const int dato = a.at(5).toInt();

    RegistroMensajes mensajes;
    QTemporaryDir carpeta;
    FijarArchivoIni(carpeta.filePath(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
    CreaDtMod();
    RegistrarDtMod();
    TParametrosConexion p;
    p.socket = a.at(1);
    p.usuario = QStringLiteral("root");
    p.base = a.at(2);
    if (!DtMod->Conectar(p)) {
        std::fprintf(stderr, "puesto: no connection to %s\n", qPrintable(p.socket));
        return 2;
    }
    ActivaDatasetsDtMod(true);
    if (!SetEntidadActiva(1) || !SetSucursalActiva(1)) {
        std::fprintf(stderr, "puesto: no own company\n");
        return 2;
    }
    GanchosFiltroSis::recargaUsuarioSesion = [] {};
    LimpiaRUsuario(UsuarioActivo);
    UsuarioActivo.IdUsuario = 7;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});

    TREmpresa cliente;
    cliente.IdEmpresa = dato;
    cliente.Codigo = QStringLiteral("CLI001");
    cliente.Nombre = QStringLiteral("Cliente Uno");

    std::printf("listo\n");
    std::fflush(stdout);
    std::string linea;
    std::getline(std::cin, linea);

    int hechos = 0;
    int fallas = 0;
    int porEliminar = 0;
    for (int i = 0; i < cantidad && fallas <= kFallasAdmitidas;) {
        bool ok = false;
        if (tarea == QLatin1String("numerar")) {
            TRComprobante c;
            c.IdPtoVta = 1;
            c.Fecha = QDate(2024, 4, 2);
            ok = GuardaComprobanteNuevo(cliente, 12, c, [](TRComprobante& r) { return InsertaComprobante(r); });
        } else if (tarea == QLatin1String("eliminar")) {
            // The odd workstations delete each document they number at once, which gives its number
            // back unless another workstation has numbered past it. A deletion reported as failed is
            // tried again before the next document.
            ok = true;
            if (porEliminar == 0) {
                TRComprobante c;
                c.IdPtoVta = 1;
                c.Fecha = QDate(2024, 4, 3);
                ok = GuardaComprobanteNuevo(cliente, 13, c, [](TRComprobante& r) { return InsertaComprobante(r); });
                if (ok && semilla % 2 == 1)
                    porEliminar = c.IdComprobante;
            }
            if (ok && porEliminar != 0) {
                ok = AnulaOEliminaComprobante(porEliminar, false, false, 22);
                if (ok)
                    porEliminar = 0;
            }
        } else if (tarea == QLatin1String("stock")) {
            ok = EjecutaTransaccion(QStringLiteral("Puesto"),
                [&] { return InsertarStock(1, 0, dato, 1, 0, 0, cantidadMovimiento(semilla, i)); });
        } else if (tarea == QLatin1String("ctacte")) {
            ok = EjecutaTransaccion(QStringLiteral("Puesto"), [&] {
                return EjecutaSQL(QStringLiteral("Puesto"),
                    QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Divisa, Importe, Estado) "
                                   "VALUES (1, %1, '2024-04-02', 'P', %2, 20)")
                        .arg(dato)
                        .arg(SqlFloat(importeAsiento(semilla, i), 2)));
            });
        }
        if (ok) {
            ++hechos;
            ++i;
        } else {
            ++fallas;
        }
    }
    for (const QString& t : mensajes.textos())
        std::fprintf(stderr, "puesto %s: %s\n", qPrintable(tarea), qPrintable(t));
    std::printf("hechos=%d reintentos=%d fallas=%d\n", hechos, TransaccionSQL::reintentos(DtMod->MyConnection()),
        fallas);
    std::fflush(stdout);
    GanchosFiltroSis::recargaUsuarioSesion = nullptr;
    LiberaDtMod();
    return 0;
}

struct Resultado {
    int hechos = 0;
    int reintentos = 0;
    int fallas = 0;
};

} // namespace

class TstClusterEscrituras : public QObject {
    Q_OBJECT

    QStringList m_nodos;
    std::optional<NvTestDb> m_db;
    std::optional<NvFirmaPrueba> m_firma;
    int m_idCliente = 0;
    int m_idArticulo = 0;
    Resultado m_total;

    QVariant valor(const QString& sql) { return m_db->valor(sql); }
    void ejecutar(const QString& sql) { m_firma->ejecutar(sql); }

    // A connection of the test to node k (1-based), on the firm database.
    QSqlDatabase nodo(int k)
    {
        const QString nombre = QStringLiteral("cluster_nodo%1").arg(k);
        if (QSqlDatabase::contains(nombre) && QSqlDatabase::database(nombre, false).isOpen())
            return QSqlDatabase::database(nombre, false);
        return NvTestDb::abrirConexion(nombre, m_db->nombre(), m_nodos.at(k - 1));
    }

    static QVariant valorEn(QSqlDatabase db, const QString& sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

    // Every node has applied every write the cluster committed so far.
    bool esperarReplicacion()
    {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < 60000) {
            QSet<qint64> vistos;
            for (int k = 1; k <= m_nodos.size(); ++k) {
                QSqlQuery q(nodo(k));
                if (!q.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_last_committed'")) || !q.next())
                    return false;
                vistos << q.value(1).toLongLong();
            }
            if (vistos.size() == 1)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Starts the workstations together, one per entry of nodos (1-based), and sums what they did.
    Resultado correr(const QString& tarea, const QList<int>& nodos, int cantidad, int dato)
    {
        Resultado r;
        std::vector<std::unique_ptr<QProcess>> puestos;
        for (int i = 0; i < nodos.size(); ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--puesto"), tarea, m_nodos.at(nodos.at(i) - 1), m_db->nombre(),
                    QString::number(cantidad), QString::number(i + 1), QString::number(dato) });
            if (!p->waitForStarted(30000))
                return r;
            puestos.push_back(std::move(p));
        }
        for (auto& p : puestos) {
            while (!p->canReadLine() && p->state() == QProcess::Running)
                p->waitForReadyRead(1000);
            if (p->readLine().trimmed() != "listo")
                return r;
        }
        for (auto& p : puestos)
            p->write("\n");
        // Written out now, not when the first of them is waited for: they start together.
        for (auto& p : puestos)
            p->waitForBytesWritten(30000);
        for (auto& p : puestos) {
            p->waitForFinished(600000);
            const QString salida = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            for (const QString& campo : salida.split(u' ')) {
                const QStringList kv = campo.split(u'=');
                if (kv.size() != 2)
                    continue;
                if (kv.at(0) == QLatin1String("hechos"))
                    r.hechos += kv.at(1).toInt();
                else if (kv.at(0) == QLatin1String("reintentos"))
                    r.reintentos += kv.at(1).toInt();
                else if (kv.at(0) == QLatin1String("fallas"))
                    r.fallas += kv.at(1).toInt();
            }
        }
        qInfo("%s: %d written, %d run again after a conflict, %d failures reported", qPrintable(tarea), r.hechos,
            r.reintentos, r.fallas);
        m_total.hechos += r.hechos;
        m_total.reintentos += r.reintentos;
        m_total.fallas += r.fallas;
        return r;
    }

private slots:
    void initTestCase()
    {
        m_nodos = NvTestDb::socketsCluster();
        if (m_nodos.size() < 3) {
            if (NvTestDb::esCI())
                QFAIL("no local cluster (tools/dbserver cluster start)");
            QSKIP("no local cluster (tools/dbserver cluster start)");
        }
        // The firm database is made through node 1.
        qputenv("NV_DB_SOCKET", m_nodos.first().toUtf8());
        m_db.emplace(QStringLiteral("tst_cluster"), false);
        NV_REQUIRE_DB(*m_db);
        m_firma.emplace(*m_db);
        QVERIFY2(m_firma->crear(), qPrintable(m_firma->error()));
        QVERIFY2(m_firma->insertarFirma(1), qPrintable(m_firma->error()));
        ejecutar("UPDATE Sucursales SET Moneda = 'P' WHERE Id_Sucursal = 1");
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
        QVERIFY(esperarReplicacion());
    }

    void cleanupTestCase()
    {
        if (!m_nodos.isEmpty())
            qInfo("in all: %d writes, %d run again after a conflict, %d failures reported", m_total.hechos,
                m_total.reintentos, m_total.fallas);
        for (int k = 1; k <= m_nodos.size(); ++k)
            QSqlDatabase::removeDatabase(QStringLiteral("cluster_nodo%1").arg(k));
        m_firma.reset();
        m_db.reset();
    }

    // (a) Two workstations on different nodes number the same point of sale and kind at once.
    void numeracionDesdeDosNodos()
    {
        const Resultado r = correr(QStringLiteral("numerar"), { 1, 2 }, kDocumentos, m_idCliente);
        QCOMPARE(r.hechos, 2 * kDocumentos);
        QVERIFY(esperarReplicacion());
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
        const Resultado r = correr(QStringLiteral("stock"), { 1, 2, 3 }, kMovimientos, m_idArticulo);
        QCOMPARE(r.hechos, 3 * kMovimientos);
        QVERIFY(esperarReplicacion());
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
        const Resultado r = correr(QStringLiteral("ctacte"), { 1, 2, 3 }, kAsientos, m_idCliente);
        QCOMPARE(r.hechos, 3 * kAsientos);
        QVERIFY(esperarReplicacion());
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
        QVERIFY(esperarReplicacion());
        const Resultado r = correr(QStringLiteral("eliminar"), { 1, 2 }, kEliminados, m_idCliente);
        QCOMPARE(r.hechos, 2 * kEliminados);
        QVERIFY(esperarReplicacion());
        const QString serie = QStringLiteral(" FROM Facturas WHERE Id_PtoVta = 1 AND TipoComprobante = 13");
        QCOMPARE(valor("SELECT COUNT(*)" + serie + " AND Estado = 22").toInt(), kEliminados);
        const QString vivos = serie + QStringLiteral(" AND NOT(Estado <=> 22)");
        QCOMPARE(valor("SELECT COUNT(*)" + vivos).toInt(), kEliminados);
        QCOMPARE(valor("SELECT COUNT(DISTINCT CAST(NroComprobante AS UNSIGNED))" + vivos).toInt(), kEliminados);
        QVERIFY(valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 13").toInt()
            > valor("SELECT MAX(CAST(NroComprobante AS UNSIGNED))" + vivos).toInt());
    }

    // (e) Every node holds the same rows in every table, and the conflicts were real.
    void mismosDatosEnCadaNodo()
    {
        QVERIFY(esperarReplicacion());
        QStringList tablas;
        {
            QSqlQuery q(nodo(1));
            QVERIFY(q.exec(QStringLiteral("SELECT CONCAT('`', TABLE_SCHEMA, '`.`', TABLE_NAME, '`') "
                                          "FROM information_schema.TABLES "
                                          "WHERE TABLE_SCHEMA IN ('zttables', DATABASE()) "
                                          "  AND TABLE_TYPE = 'BASE TABLE' ORDER BY 1")));
            while (q.next())
                tablas << q.value(0).toString();
        }
        QVERIFY(tablas.size() > 100);
        QStringList distintas;
        for (const QString& t : std::as_const(tablas)) {
            QSet<QString> sumas;
            for (int k = 1; k <= m_nodos.size(); ++k) {
                QSqlQuery q(nodo(k));
                QVERIFY2(q.exec(QStringLiteral("CHECKSUM TABLE ") + t) && q.next(), qPrintable(t));
                sumas << q.value(1).toString();
            }
            if (sumas.size() != 1)
                distintas << t;
        }
        QVERIFY2(distintas.isEmpty(), qPrintable(distintas.join(QStringLiteral(", "))));
        QVERIFY2(m_total.reintentos > 0, "no write met a conflict: the workstations did not overlap");
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--puesto") == 0)
        return Puesto(app.arguments().mid(2));
    TstClusterEscrituras prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_ClusterEscrituras.moc"
