// Applications between documents against a firm database made by the program's own scripts: the
// guarded application of an amount (single cases and two workstations at once), the plain link
// row, and the lists and counts over one fixture.

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "NvFirmaPrueba.h"
#include "NvSondaMensajes.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "qmkGanchos.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>

// QTest keeps the values of a data row in QVariant, so a column of these types needs them declared
// as metatypes; without it addColumn and QFETCH do not compile.
Q_DECLARE_METATYPE(std::function<QString()>)
Q_DECLARE_METATYPE(TResultadoImputacion)

namespace {

// These ids are written explicitly into Facturas by documento(), so threads and SQL text can name
// a document without reading a generated key back.
constexpr int kFactura = 100;
constexpr int kReciboA = 201;
constexpr int kReciboB = 202;

// A save as the collection screen makes it: its own transaction, the application, and on a
// refusal the rollback first and the box after.
TResultadoImputacion Guardar(QSqlDatabase db, int idRecibo, int idFactura, double importe)
{
    // The application is called with the same connection the transaction was opened on, so the
    // balance change and the link row are committed or undone together.
    TransaccionSQL transaccion(db, QStringLiteral("tst"));
    const TResultadoImputacion r = ImputaComprobanteAfectado(db, idRecibo, idFactura, importe);
    if (r == TResultadoImputacion::Imputado && transaccion.confirmar())
        return r;
    // Undoing first frees the invoice's row. If the box came before it, other workstations would
    // wait on that row for as long as the user left the box open.
    transaccion.deshacer();
    MsjImputacionRechazada(r);
    return r;
}

// The second workstation: a connection of its own, in a thread of its own, because its save
// blocks on the invoice's row until the first workstation commits.
class PuestoB final : public QThread {
public:
    // Only the database name crosses into the thread. The connection is opened in run(), since Qt
    // allows a connection to be used only from the thread that created it.
    explicit PuestoB(QString base)
        : m_base(std::move(base))
    {
    }
    // Starts at a value the test does not expect, so a thread that never reached the application
    // cannot pass for a proper refusal. Read it only after wait() has returned.
    TResultadoImputacion resultado = TResultadoImputacion::ErrorImputacion;
    bool abierta = false;

protected:
    void run() override
    {
        const QString nombre = QStringLiteral("puestoB_imputa");
        {
            // The inner block makes the QSqlDatabase handle go out of scope before
            // removeDatabase(), which must not be called while a handle to that connection is
            // still alive.
            QSqlDatabase db = NvTestDb::abrirConexion(nombre, m_base);
            abierta = db.isOpen();
            if (abierta) {
                TransaccionSQL transaccion(db, QStringLiteral("tst"));
                // Blocks here while the first workstation holds the invoice's row. Once 60 of the
                // 100 is committed only 40 is left, so this second 60 has to be refused.
                resultado = ImputaComprobanteAfectado(db, kReciboB, kFactura, 60);
                if (resultado == TResultadoImputacion::Imputado)
                    transaccion.confirmar();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    }

private:
    QString m_base;
};

} // namespace

// Cases for ImputaComprobanteAfectado, InsertaComprobanteAfectadoSaldo and the list functions. The
// program's connection does the work, while m_db reads the result from outside. Each case fills
// the tables itself through documento() and relacion(), headers first, after init() has emptied
// them.
class TstComprobantesAfectados : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_afectados"), false };
    // Declaration order matters: m_firma is built on m_db, and m_mensajes is a reference obtained
    // from m_firma, so moving either up would use a member before it is constructed.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();
    // Connection for the lock probe in imputacion(). It has to be a separate session, because a
    // session is never refused a row lock it already holds itself.
    QSqlDatabase m_otro;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // A header of the active own company.
    void documento(int id, int tipo, double total, double saldo, int estado, int empresa = 50,
        const QString& fecha = QStringLiteral("2024-05-10"))
    {
        // The amounts go through QString::arg, which writes a double with six significant digits
        // by default, so fixture totals and balances should stay short. The date and company
        // defaults serve the cases that do not look at them.
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Id_Empresa, "
                                "Fecha, Total, Saldo, Estado) VALUES (%1, 1, %2, %3, '%4', %5, %6, %7)")
                     .arg(id)
                     .arg(tipo)
                     .arg(empresa)
                     .arg(fecha)
                     .arg(total)
                     .arg(saldo)
                     .arg(estado));
    }

    // Writes a link row directly, bypassing the guarded application, so that any state can be set
    // up. The header balances are not touched. A sub of 0 is stored as NULL. Both types come from
    // GetTipoComprobante, so the two headers have to be inserted before the link.
    void relacion(int id, int sub, int afectado, double importe, int estado)
    {
        ejecutar(QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Tipo, Id_SubComprobante, "
                                "Id_ComprobanteAfectado, TipoAfectado, ImporteAplicado, Estado) "
                                "SELECT %1, GetTipoComprobante(%1), %2, %3, GetTipoComprobante(%3), %4, %5")
                     .arg(id)
                     .arg(sub == 0 ? QStringLiteral("NULL") : QString::number(sub))
                     .arg(afectado)
                     .arg(importe)
                     .arg(estado));
    }

private slots:
    // The steps depend on each other: the database and its firm must exist before DtMod connects,
    // and the firm must be active before the document types are loaded. Each one is verified, so a
    // failed step stops the run here.
    void initTestCase()
    {
        qRegisterMetaType<TResultadoImputacion>();
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        m_otro = NvTestDb::abrirConexion(QStringLiteral("sonda_afectados"), m_db.nombre());
        QVERIFY(m_otro.isOpen());
    }

    void cleanupTestCase()
    {
        // Assigning an empty handle drops the member's hold on the connection; removeDatabase()
        // would otherwise find it still in use.
        m_otro = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("sonda_afectados"));
        m_firma.liberar();
    }

    // Runs before every data row, not just every function. The cases reuse the same fixed ids, and
    // several count the whole link table, so rows left from the previous case would spoil both.
    void init()
    {
        ejecutar(QStringLiteral("DELETE FROM Facturas"));
        ejecutar(QStringLiteral("DELETE FROM ComprobantesAfectadosSaldos"));
        ejecutar(QStringLiteral("DELETE FROM ComprobantesCalc"));
        m_mensajes.limpiar();
    }

    // A case that expects a box has to check it and clear the register before it ends, as the
    // refusals in imputacion() do.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The last three columns describe the invoice after the save: its balance, its state and
    // whether it got a payment date. The invoice starts with total and balance 100.
    void imputacion_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<double>("importe");
        QTest::addColumn<TResultadoImputacion>("resultado");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<int>("estadoPos");
        QTest::addColumn<bool>("pagado");

        using R = TResultadoImputacion;
        // 100 - 100 leaves 0, so the invoice moves from state 2 to 1 and takes a payment date.
        QTest::newRow("todo el saldo") << 2 << 100.0 << R::Imputado << 0.0 << 1 << true;
        // 100 - 30.5 leaves 69.5; with a balance still open the state stays 2 and there is no
        // payment date.
        QTest::newRow("parte del saldo") << 2 << 30.5 << R::Imputado << 69.5 << 2 << false;
        // The limit is tested one cent above the balance: 100.01 against 100 must be refused, so
        // no tolerance of a cent is allowed.
        QTest::newRow("un centavo de mas") << 2 << 100.01 << R::ImporteMayorAlSaldo << 100.0 << 2 << false;
        // States 3 and 22 give the same refusal even though the amount of 10 would fit in the
        // balance of 100.
        QTest::newRow("comprobante anulado") << 3 << 10.0 << R::ComprobanteAnulado << 100.0 << 3 << false;
        QTest::newRow("comprobante eliminado") << 22 << 10.0 << R::ComprobanteAnulado << 100.0 << 22 << false;
        // Not exactly zero: 0.001 is positive but below one cent, and it still counts as no
        // amount.
        QTest::newRow("importe cero") << 2 << 0.001 << R::ImputacionInvalida << 100.0 << 2 << false;
    }

    void imputacion()
    {
        QFETCH(int, estado);
        QFETCH(double, importe);
        QFETCH(TResultadoImputacion, resultado);
        QFETCH(double, saldo);
        QFETCH(int, estadoPos);
        QFETCH(bool, pagado);

        // The collection is dated 2024-06-03 and the invoice keeps the default 2024-05-10, so the
        // checks on FechaPago and on the link's Fecha can tell which document the date was taken
        // from.
        documento(kFactura, 1, 100, 100, estado);
        documento(kReciboA, 42, 0, 0, 1, 50, QStringLiteral("2024-06-03"));

        // At every box: could another workstation lock the invoice's row without waiting?
        NvSondaMensajes sonda(&m_mensajes, [this] {
            // NOWAIT makes the SELECT fail at once when another session holds the row, so a failed
            // exec means it is locked. A plain FOR UPDATE would stall the test instead of
            // answering.
            QSqlQuery q(m_otro);
            q.exec(QStringLiteral("START TRANSACTION"));
            const bool bloqueada = !q.exec(
                QStringLiteral("SELECT Saldo FROM Facturas WHERE Id_Comprobante = %1 FOR UPDATE NOWAIT").arg(kFactura));
            // Releases the lock the probe itself gets when the row is free; kept, it would block
            // the next writer of the invoice.
            q.exec(QStringLiteral("ROLLBACK"));
            return bloqueada;
        });
        QCOMPARE(Guardar(DtMod->MyConnection(), kReciboA, kFactura, importe), resultado);

        // Read through the test's own connection, which sees what the save committed and not what
        // the program's session merely holds.
        QCOMPARE(valor(QStringLiteral("SELECT Saldo FROM Facturas WHERE Id_Comprobante = %1").arg(kFactura)).toDouble(),
            saldo);
        QCOMPARE(valor(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(kFactura)).toInt(),
            estadoPos);
        // A NULL FechaPago converts to an invalid QDate, which equals QDate(); that is how the
        // unpaid rows are checked.
        QCOMPARE(valor(QStringLiteral("SELECT FechaPago FROM Facturas WHERE Id_Comprobante = %1").arg(kFactura))
                     .toDate(),
            pagado ? QDate(2024, 6, 3) : QDate());

        if (resultado == TResultadoImputacion::Imputado) {
            QVERIFY(m_mensajes.vacio());
            QSqlQuery q(m_db.db());
            QVERIFY(q.exec(QStringLiteral(
                "SELECT Fecha, Tipo, TipoSub, Id_SubComprobante, TipoAfectado, SaldoAnt, ImporteAplicado, SaldoPos, "
                "Estado FROM ComprobantesAfectadosSaldos WHERE Id_Comprobante = %1 AND Id_ComprobanteAfectado = %2")
                                     .arg(kReciboA)
                                     .arg(kFactura)));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toDate(), QDate(2024, 6, 3));
            QCOMPARE(q.value(1).toInt(), 42);
            // No sub-document takes part in this application, so its type and its id must both be
            // NULL rather than 0.
            QVERIFY(q.value(2).isNull());
            QVERIFY(q.value(3).isNull());
            QCOMPARE(q.value(4).toInt(), 1);
            QCOMPARE(q.value(5).toDouble(), 100.0);
            QCOMPARE(q.value(6).toDouble(), importe);
            QCOMPARE(q.value(7).toDouble(), saldo);
            // The link carries the state the invoice ended in: 1 when the balance reached 0, 2
            // when part of it remains.
            QCOMPARE(q.value(8).toInt(), estadoPos);
            // One application writes exactly one link between the two documents.
            QVERIFY(!q.next());
        } else {
            // A refusal must leave no trace in the link table, whichever of the reasons caused it.
            QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos")).toInt(), 0);
            // The user sees the same text for every refusal in the table, also for an annulled
            // document or a null amount; only the returned value tells them apart.
            QCOMPARE(m_mensajes.textos(),
                QStringList { QStringLiteral("No puede Imputar un Importe Mayor al Saldo del Comprobante.") });
            // The box came once the invoice's row was free again.
            QCOMPARE(sonda.veces, 0);
            // The expected box has been checked, so it is taken out before cleanup() looks at the
            // register.
            m_mensajes.limpiar();
        }
    }

    // Two applications inside one outer transaction: the first 60 leaves 40, the second 60 exceeds
    // it. The refusal has to spoil the whole save, including the part that was accepted.
    void rechazoDentroDeLaTransaccionDelLlamador()
    {
        documento(kFactura, 1, 100, 100, 2);
        documento(kReciboA, 42, 0, 0, 1);
        const QSqlDatabase db = DtMod->MyConnection();
        TransaccionSQL transaccion(db, QStringLiteral("tst"));
        QCOMPARE(ImputaComprobanteAfectado(db, kReciboA, kFactura, 60), TResultadoImputacion::Imputado);
        // This call sees the 40 left by the first one although nothing is committed yet, since
        // both run on the same connection.
        QCOMPARE(ImputaComprobanteAfectado(db, kReciboA, kFactura, 60), TResultadoImputacion::ImporteMayorAlSaldo);
        // Nothing shown while the row is held, and the caller's save cannot be committed half done.
        QVERIFY(m_mensajes.vacio());
        // After a refusal confirmar() returns false, so a caller that ignores the result still
        // cannot commit the first application alone.
        QVERIFY(!transaccion.confirmar());
        // Back to 100, not 40: the accepted first 60 was undone as well.
        QCOMPARE(valor(QStringLiteral("SELECT Saldo FROM Facturas WHERE Id_Comprobante = %1").arg(kFactura)).toDouble(),
            100.0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos")).toInt(), 0);
    }

    // Both workstations try to take 60 from a balance of 100. If each trusted a balance read
    // before the other's commit, 120 would be applied; the row lock makes the second one read 40.
    void dosPuestosImputanAlMismoComprobante()
    {
        documento(kFactura, 1, 100, 100, 2);
        documento(kReciboA, 42, 0, 0, 1);
        documento(kReciboB, 42, 0, 0, 1);
        const QSqlDatabase puestoA = DtMod->MyConnection();

        PuestoB puestoB(m_db.nombre());
        {
            // The block bounds the life of A's transaction. It is confirmed inside, and B can go
            // on only after that.
            TransaccionSQL transaccionA(puestoA, QStringLiteral("tst"));
            QCOMPARE(ImputaComprobanteAfectado(puestoA, kReciboA, kFactura, 60), TResultadoImputacion::Imputado);

            // Started only now that A holds the invoice's row, so B is certain to meet the lock
            // instead of winning the race.
            puestoB.start();
            // B's application waits on the invoice's row that A holds.
            QElapsedTimer reloj;
            reloj.start();
            bool esperando = false;
            // Polls for up to 20 seconds until the server reports a transaction waiting for a
            // lock. The join with PROCESSLIST limits the search to this test's database, so work
            // in other databases on the server is not mistaken for B.
            while (!esperando && reloj.elapsed() < 20000) {
                QThread::msleep(20);
                esperando = m_db.valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX AS T "
                                                      "JOIN information_schema.PROCESSLIST AS P "
                                                      "ON P.ID = T.trx_mysql_thread_id "
                                                      "WHERE T.trx_state = 'LOCK WAIT' AND P.DB = '%1'")
                                           .arg(m_db.nombre()))
                                .toInt()
                    > 0;
            }
            // Without this check the case could pass with the two saves merely running one after
            // the other, which would prove nothing about the lock.
            QVERIFY(esperando);
            QVERIFY(transaccionA.confirmar());
        }
        // The thread must have ended before its members are read; they have no lock of their own.
        QVERIFY(puestoB.wait(30000));
        QVERIFY(puestoB.abierta);
        QCOMPARE(puestoB.resultado, TResultadoImputacion::ImporteMayorAlSaldo);

        // 100 - 60 = 40: only A's application took effect, and with a balance still open the state
        // stays 2.
        QCOMPARE(valor(QStringLiteral("SELECT Saldo FROM Facturas WHERE Id_Comprobante = %1").arg(kFactura)).toDouble(),
            40.0);
        QCOMPARE(valor(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(kFactura)).toInt(), 2);
        QSqlQuery q(m_db.db());
        // Links in state 3 or 22 do not count as applications, so the query looks only at live
        // ones; the single row must be A's.
        QVERIFY(q.exec(QStringLiteral("SELECT Id_Comprobante, SaldoAnt, SaldoPos FROM ComprobantesAfectadosSaldos "
                                      "WHERE Id_ComprobanteAfectado = %1 AND NOT Estado IN (3, 22)")
                           .arg(kFactura)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), kReciboA);
        QCOMPARE(q.value(1).toDouble(), 100.0);
        QCOMPARE(q.value(2).toDouble(), 40.0);
        QVERIFY(!q.next());
    }

    // The application is a unit the guard runs again: here its first attempt gives up waiting for
    // the invoice's row (1205), which another workstation holds while it takes 30 off the balance.
    // The attempt that counts reads the balance afresh and the link is written once.
    void reintentoLeeElSaldoDeNuevo()
    {
        documento(kFactura, 1, 100, 100, 2);
        documento(kReciboA, 42, 0, 0, 1);
        QSqlDatabase puestoA = DtMod->MyConnection();
        qint64 idConexion = 0;
        {
            // The other thread uses this id to find A's session in the server's process list.
            QSqlQuery q(puestoA);
            QVERIFY(q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next());
            idConexion = q.value(0).toLongLong();
        }
        // Shortens the wait so that the first attempt gives up after about a second. It changes
        // the program's own session, which later cases share, so it is set back below.
        m_firma.ejecutar(puestoA, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));

        // Written by the other thread and read by this one, hence atomic: tomada says the row is
        // held, confirmada that the new balance was committed.
        std::atomic<bool> tomada { false };
        std::atomic<bool> confirmada { false };
        QThread* otroPuesto = QThread::create([&] {
            const QString nombre = QStringLiteral("reintento_imputa");
            {
                QSqlDatabase db = NvTestDb::abrirConexion(nombre, m_db.nombre());
                QSqlQuery q(db);
                // Leaves the balance at 70 but uncommitted, which keeps the row locked. A failure
                // in any part leaves tomada false and skips the waiting loop.
                tomada = db.transaction()
                    && q.exec(QStringLiteral("UPDATE Facturas SET Saldo = Saldo - 30 WHERE Id_Comprobante = %1")
                                  .arg(kFactura));
                // Lets go once A waits in a second statement: its first wait ended and it started again.
                double mayor = -1;
                // TIME_MS grows while one statement runs and starts again with the next. Readings
                // of 400, 900 and then 15 mean a new statement, so the loop ends at 15. The time
                // limit lets the thread finish even if no second attempt is seen.
                QElapsedTimer reloj;
                reloj.start();
                while (tomada && reloj.elapsed() < 20000) {
                    if (q.exec(QStringLiteral("SELECT TIME_MS FROM information_schema.PROCESSLIST "
                                              "WHERE ID = %1 AND INFO LIKE 'SELECT Saldo, Estado%FOR UPDATE%'")
                                      .arg(idConexion))
                        && q.next()) {
                        const double ms = q.value(0).toDouble();
                        if (mayor >= 0 && ms < mayor)
                            break;
                        mayor = std::max(mayor, ms);
                    }
                    QThread::msleep(10);
                }
                // Committing while A waits in its second attempt lets that attempt get the row and
                // read 70.
                confirmada = tomada && db.commit();
                db.close();
            }
            QSqlDatabase::removeDatabase(nombre);
        });
        otroPuesto->start();
        QElapsedTimer reloj;
        reloj.start();
        // A must not start before the row is held, or it would apply its 60 at once with no wait
        // to retry.
        while (!tomada && reloj.elapsed() < 10000)
            QThread::msleep(10);
        QVERIFY(tomada);

        // The counter belongs to the connection and may already include earlier retries, so only
        // the difference is checked.
        const int antes = TransaccionSQL::reintentos(puestoA);
        TRImputacion imputacion;
        // This overload takes no connection or transaction from the caller, so it can be run again
        // as a whole, and it hands back the balances it used.
        const TResultadoImputacion r = ImputaComprobanteAfectado(kReciboA, kFactura, 60, &imputacion);
        QVERIFY(otroPuesto->wait(30000));
        delete otroPuesto;
        m_firma.ejecutar(puestoA, QStringLiteral("SET SESSION innodb_lock_wait_timeout = DEFAULT"));
        QVERIFY(confirmada);
        QCOMPARE(r, TResultadoImputacion::Imputado);
        QVERIFY(TransaccionSQL::reintentos(puestoA) - antes >= 1);
        // 100 - 30 = 70 before and 70 - 60 = 10 after. A balance kept from before the other
        // workstation's commit would have given 100 and 40.
        QCOMPARE(imputacion.SaldoAnt, 70.0);
        QCOMPARE(imputacion.SaldoPos, 10.0);
        QCOMPARE(valor(QStringLiteral("SELECT Saldo FROM Facturas WHERE Id_Comprobante = %1").arg(kFactura)).toDouble(),
            10.0);
        // A count of 1 shows the abandoned attempt left no link behind. With a single row MIN
        // simply returns its value, printed with the column's nine decimals.
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(COUNT(*), '/', MIN(SaldoAnt), '/', MIN(SaldoPos)) "
                                      "FROM ComprobantesAfectadosSaldos WHERE Id_ComprobanteAfectado = %1")
                           .arg(kFactura))
                     .toString(),
            QStringLiteral("1/70.000000000/10.000000000"));
    }

    // The plain insert stores the balances it is given and does not work them out. The document
    // types and the date are not passed: they must come from the headers of 30 and 12.
    void insercionSimple()
    {
        documento(12, 1, 100, 100, 2);
        documento(30, 42, 100, 0, 1, 50, QStringLiteral("2024-07-01"));
        // The applying and the applied document are both required; an id of 0 in either place is
        // refused and, as the single row found below shows, writes nothing.
        QVERIFY(!InsertaComprobanteAfectadoSaldo(0, 0, 12, 100, 10, 90, 2));
        QVERIFY(!InsertaComprobanteAfectadoSaldo(30, 0, 0, 100, 10, 90, 2));
        QVERIFY(InsertaComprobanteAfectadoSaldo(30, 0, 12, 100, 10.123456789, 89.876543211, 2));
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Fecha, Tipo, TipoSub, Id_SubComprobante, TipoAfectado, SaldoAnt, "
                                      "ImporteAplicado, SaldoPos, Estado FROM ComprobantesAfectadosSaldos")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDate(), QDate(2024, 7, 1));
        QCOMPARE(q.value(1).toInt(), 42);
        QVERIFY(q.value(2).isNull());
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toInt(), 1);
        // Compared as text because a comparison of doubles is approximate and would not notice a
        // lost ninth decimal.
        QCOMPARE(q.value(6).toString(), QStringLiteral("10.123456789"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("89.876543211"));
        QCOMPARE(q.value(8).toInt(), 2);
        QVERIFY(!q.next());
        // The link written without a sub-document is one of the applications the lists see.
        QString lista;
        QVERIFY(GetIdsComprobantesAfectados(30, {}, lista));
        QCOMPARE(lista, QStringLiteral("(12)"));
    }

    // The rows hold functions, not results: this runs before the tables are filled, and listas()
    // calls each function once its fixture is in place. Ids such as 30 or 12 refer to that
    // fixture.
    void listas_data()
    {
        QTest::addColumn<std::function<QString()>>("consulta");
        QTest::addColumn<QString>("esperado");

        // Joins the returned flag and the list into one text, so a row checks both: "si (12,15)"
        // is true with two ids, "no " is false with the list left empty.
        auto texto = [](auto f) {
            return std::function<QString()>([f] {
                QString lista;
                const bool hay = f(lista);
                return (hay ? QStringLiteral("si ") : QStringLiteral("no ")) + lista;
            });
        };
        auto numero = [](auto f) { return std::function<QString()>([f] { return QString::number(f()); }); };

        QTest::newRow("afectados") << texto([](QString& l) { return GetIdsComprobantesAfectados(30, {}, l); })
                                   << "si (12,15)";
        // The set holds document types, not ids: document 15 is of type 12, while document 12 is
        // of type 1 and drops out.
        QTest::newRow("afectados de un tipo")
            << texto([](QString& l) { return GetIdsComprobantesAfectados(30, { 12 }, l); }) << "si (15)";
        QTest::newRow("afectados solo anulados")
            << texto([](QString& l) { return GetIdsComprobantesAfectados(34, {}, l); }) << "no ";
        QTest::newRow("afectados id 0") << texto([](QString& l) { return GetIdsComprobantesAfectados(0, {}, l); })
                                        << "no ";
        // Document 31 also applies 12 and its type 43 is in the set, but its link goes through
        // sub-document 30, so it is not listed.
        QTest::newRow("afectantes sin comisiones")
            << texto([](QString& l) { return GetIdsComprobantesAfectantes(12, { 42, 43 }, l); }) << "si (30)";
        // Here an empty set of types matches nothing, whereas for the applied documents above it
        // means no filter.
        QTest::newRow("afectantes conjunto vacio")
            << texto([](QString& l) { return GetIdsComprobantesAfectantes(12, {}, l); }) << "no ";
        QTest::newRow("afectantes anulados y eliminados")
            << texto([](QString& l) {
                   QString otra;
                   return GetIdsComprobantesAfectantes(16, { 42 }, l)
                       || GetIdsComprobantesAfectantes(17, { 42 }, otra);
               })
            << "no ";
        // Unlike the lists, this lookup does not filter by state: it finds 16 and 17 through links
        // in states 3 and 22.
        QTest::newRow("primer afectado ve anulados") << numero([] { return GetIdComprobanteAfectado(34); }) << "16";
        QTest::newRow("primer afectado ve eliminados") << numero([] { return GetIdComprobanteAfectado(33); }) << "17";
        QTest::newRow("hay afectacion de tipo") << numero([] { return int(GetCantAfectacionesTipo(42, 12)); }) << "1";
        QTest::newRow("afectacion anulada no cuenta")
            << numero([] { return int(GetCantAfectacionesTipo(42, 16)); }) << "0";
        QTest::newRow("afectacion tipo 0") << numero([] { return int(GetCantAfectacionesTipo(0, 12)); }) << "0";
        // The arguments are the other way round from GetCantAfectacionesTipo: the applied document
        // first, then the type.
        QTest::newRow("cantidad como texto")
            << std::function<QString()>([] { return GetCantAfectacionesTipoTxt(12, 42); }) << "1";
        QTest::newRow("cantidad como texto sin filas")
            << std::function<QString()>([] { return GetCantAfectacionesTipoTxt(16, 42); }) << "0";
        QTest::newRow("afectados de un tipo contados")
            << numero([] { return GetCantAfectadosTipoComprobante(30, 1); }) << "1";
        QTest::newRow("interes") << numero([] { return GetIdInteresComprobante(57, 12); }) << "60";
        QTest::newRow("interes anulado") << numero([] { return GetIdInteresComprobante(57, 15); }) << "0";
        // Collection 30 has live links and is left out. The deleted link of 33 does not count, but
        // the annulled one of 34 does, so the result is 33 and the unlinked 35. This list comes
        // without parentheses.
        QTest::newRow("sin afectar")
            << texto([](QString& l) { return GetIdsComprobantesSinAfectar(50, { 42 }, {}, {}, {}, l); })
            << "si 33,35";
        QTest::newRow("sin afectar sin tipos")
            << texto([](QString& l) { return GetIdsComprobantesSinAfectar(50, {}, {}, {}, {}, l); }) << "no ";
        // Of the type 5 documents, 40 has 100 - 60 = 40 left and 45 its whole 70. Number 42 is
        // used up, 43 is annulled and 44 has no amount.
        QTest::newRow("pagos sin aplicar") << texto([](QString& l) {
            GetIdsPagosSinAplicar(50, 5, l);
            return !l.isEmpty();
        }) << "si 40,45";
        QTest::newRow("pagos sin aplicar de otro tipo") << texto([](QString& l) {
            GetIdsPagosSinAplicar(50, 1, l);
            return !l.isEmpty();
        }) << "no ";
        // Total less applications: 100 - 60 = 40. Without any link, as for 45, the whole total of
        // 70 remains.
        QTest::newRow("saldo sin aplicar") << numero([] { return GetSaldoSinAplicarCobroPago(40); }) << "40";
        QTest::newRow("saldo sin aplicar sin aplicaciones")
            << numero([] { return GetSaldoSinAplicarCobroPago(45); }) << "70";
    }

    // The full fixture is rebuilt for every row, so each query is answered with all the other
    // documents present and has to filter them out itself.
    void listas()
    {
        QFETCH(std::function<QString()>, consulta);
        QFETCH(QString, esperado);

        // Invoices 12 and 15 paid by collection 30; 16 and 17 by rows annulled and deleted; a
        // commission document 31 applied 12 through collection 30.
        documento(12, 1, 100, 0, 1);
        documento(15, 12, 100, 50, 2);
        documento(16, 1, 100, 100, 2);
        documento(17, 1, 100, 100, 2);
        documento(30, 42, 150, 0, 1);
        documento(31, 43, 5, 0, 1);
        documento(33, 42, 10, 0, 1);
        documento(34, 42, 10, 0, 1);
        documento(35, 42, 10, 0, 1);
        relacion(30, 0, 12, 100, 1);
        relacion(30, 0, 15, 50, 2);
        relacion(34, 0, 16, 10, 3);
        relacion(33, 0, 17, 10, 22);
        // The only link with a sub-document: 31 applies 5 to invoice 12 through collection 30.
        relacion(31, 30, 12, 5, 1);
        // Payment orders: 40 applied 60 of 100, 42 all of it, 43 annulled, 44 of no amount, 45
        // nothing of 70.
        documento(40, 5, 100, 0, 1);
        documento(41, 2, 60, 0, 1);
        documento(42, 5, 50, 0, 1);
        documento(43, 5, 30, 0, 3);
        documento(44, 5, 0, 0, 1);
        documento(45, 5, 70, 0, 1);
        relacion(40, 0, 41, 60, 1);
        relacion(42, 0, 41, 50, 1);
        // Interest document 60 charges for 12; an annulled one, 61, for 15.
        ejecutar(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, Tipo, Id_ComprobanteAfectado, Estado) "
                                "VALUES (60, 57, 12, 20), (61, 57, 15, 3)"));

        QCOMPARE(consulta(), esperado);
    }

    // One link more than the array holds: of 256 applied documents 255 must be returned, with no
    // write past the end.
    void alcanceGuardaLosPrimeros255()
    {
        documento(30, 42, 0, 0, 1);
        // seq_1_to_256 is a virtual table of MariaDB's Sequence engine, so this needs that server.
        // Each document gets id 1000 + n and total n, which ties the two together for the check
        // below.
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Estado, Total) "
                                "SELECT 1000 + seq, 1, 1, 2, seq FROM seq_1_to_256"));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Id_ComprobanteAfectado, "
                                "Estado) SELECT 30, 1000 + seq, 1 FROM seq_1_to_256 ORDER BY seq"));
        TARComprobante comprobantes;
        QVERIFY(GetIdsComprobantesAfectadosScope(30, comprobantes));
        QSet<int> leidos;
        // Every slot must be filled, since an empty one would have id 0. The total proves that the
        // header was read too: id 1007 must carry 7. The set exposes a document returned twice.
        for (const TRComprobante& c : comprobantes) {
            QVERIFY(c.IdComprobante > 1000);
            QCOMPARE(c.Total, double(c.IdComprobante - 1000));
            leidos.insert(c.IdComprobante);
        }
        QCOMPARE(leidos.size(), 255);

        // Document 31 has no links here. The array is still full from the previous call, so an id
        // of 0 in the first slot shows that old contents are cleared even when nothing is found.
        QVERIFY(!GetIdsComprobantesAfectadosScope(31, comprobantes));
        QCOMPARE(comprobantes[0].IdComprobante, 0);
    }
};

// Runs on a QCoreApplication, so no display is needed; the program's boxes are read from the
// message register instead of being shown.
QTEST_GUILESS_MAIN(TstComprobantesAfectados)
#include "tst_ComprobantesAfectados.moc"
