// The cash box against a firm database made by the program's own creation routine: the closing, the
// closing report, deposits and withdrawals, the opening and moves between boxes, the movements print
// form and the external Z closing; several workstations closing and moving at once; the state and
// withdrawal screens. Fixture: own company 1 with branch 1 in pesos ('P') whose foreign cash currency
// is the dollar ('D', at 850); point of sale 1 numbering kinds 80, 96, 101, 108 and 109; users 7
// ("cajero", the session user) and 8 ("otro") keeping a box; a bank company "BCO".

#include "CajaInformes.h"
#include "CajaMuestra.h"
#include "CajaOperaciones.h"
#include "CajaRetiroMoneda.h"
#include "CajaRptCierre.h"
#include "CajaRptMovimientos.h"
#include "DatosCajaOpciones.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModCaja.h"
#include "Empresas.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarTesoreria.h"
#include "TareasCaja.h"
#include "TiposComprobantes.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Runs the cash-box operations on a real database and reads back what they wrote, often as text
// with columns joined by spaces and rows by bars. Each test starts from emptied tables and
// counters at 1, inserts open movements, calls the operation and compares. The concurrent tests
// launch this same executable again as workstation processes: main hands those to TareasCaja and
// otherwise runs the test class. m_mensajes is shared by all the tests, so one that provokes a
// message clears it before cleanup checks. The date is the one the workstation tasks use, so both
// sides close on the same day.
const QDate kHoy = kFechaCierreCaja;

// One movement to insert. It stays an aggregate so that a data row can stop after the amount and
// get state 20 and user 7; naming another user means writing the state too, as in { 0, 3, 'J',
// 'P', 30, 20, 8 }.
struct TMov {
    int dias; // from kHoy
    int tipo;
    char letra;
    char divisa;
    double importe;
    // The balance checks count rows in state 20; the tests use 3 and 22 for rows that must be left
    // out.
    int estado = 20;
    int usuario = 7;
};

} // namespace

// Lets QList<TMov> travel through the data columns and QFETCH. The macro specializes a Qt
// template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(TMov)

class TstCaja : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_caja"), false };
    // Declared after m_db because it is built on it, and m_mensajes below refers into this object,
    // so the order of the three members matters.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();
    // Id the server gave to the company "BCO"; 0 until initTestCase has read it.
    int m_banco = 0;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int cuenta(const QString& sql) { return valor(sql).toInt(); }
    QString filas(const QString& sql)
    {
        // A failing query returns its error text, so the comparison in the test fails and shows
        // the reason. No rows give an empty string, and a null column gives an empty piece between
        // spaces.
        QSqlQuery q(m_db.db());
        if (!q.exec(sql))
            return q.lastError().text();
        QStringList r;
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << q.value(i).toString();
            r << c.join(u' ');
        }
        return r.join(u'|');
    }
    void movimientos(const QList<TMov>& lista)
    {
        // Id_Cierre is left out of the insert, so the rows start open. The rate is 1 for every
        // currency, dollars included, and the date is counted in days from kHoy.
        for (const TMov& m : lista)
            ejecutar(QStringLiteral("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Fecha, Hora, TipoMovCaja, "
                                    "TipoRubroCaja, Detalle, Importe, Divisa, Cotizacion, Id_Usuario, Estado) VALUES "
                                    "(1, 1, '%1', '09:00', %2, '%3', 'Mov', %4, '%5', 1, %6, %7)")
                         .arg(kHoy.addDays(m.dias).toString(Qt::ISODate))
                         .arg(m.tipo)
                         .arg(QChar::fromLatin1(m.letra))
                         .arg(m.importe)
                         .arg(QChar::fromLatin1(m.divisa))
                         .arg(m.usuario)
                         .arg(m.estado));
    }
    bool cerrar(double deja, TRComprobante& c, TRTotalesCaja& t, double dejaDivisa = 0)
    {
        // Fills the same fields as CierraCaja does in a workstation process, but hands the
        // document and the totals back to the test.
        TRCierreCaja d;
        d.Fecha = kHoy;
        d.DejaContado = deja;
        d.DejaDivisa = dejaDivisa;
        return RegistrarCierreCaja(d, c, t);
    }
    std::function<QVariant(const QString&)> lector()
    {
        // Lets DesvioCierresCaja, which knows nothing of this class, read through the test's
        // connection. The function captures this object, so it must not outlive it.
        return [this](const QString& sql) { return valor(sql); };
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        // The currencies and the rate are in place before activar makes company 1 and its branch
        // the current ones.
        ejecutar("UPDATE Sucursales SET Moneda = 'P', MonedaExtranjeraCaja = 'D' WHERE Id_Sucursal = 1");
        ejecutar("UPDATE Divisas SET Valor = 850 WHERE Codigo = 'D'");
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')");
        // Each kind gets its own counter. init sets them back to 1 before every test, which is why
        // the tests can expect literal numbers.
        for (const int tipo : { 80, 96, 101, 108, 109 })
            ejecutar(QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, %1, 1)")
                         .arg(tipo));
        ejecutar("INSERT INTO Usuarios (Id_Usuario, Usuario, UsaCaja, Estado) VALUES (7, 'cajero', TRUE, 20), "
                 "(8, 'otro', TRUE, 20)");
        // Both users are tied to company 1 and branch 1, since the moves between boxes need a
        // giver and a receiver there.
        for (const int u : { 7, 8 }) {
            ejecutar(QStringLiteral("INSERT INTO UsuariosEntidades (Id_Usuario, Id_Entidad) VALUES (%1, 1)").arg(u));
            ejecutar(QStringLiteral("INSERT INTO UsuariosSucursales (Id_Usuario, Id_Sucursal) VALUES (%1, 1)").arg(u));
        }
        ejecutar("INSERT INTO Empresas (Codigo, Nombre, Clase) VALUES ('BCO', 'Banco Uno', 'B')");
        // LAST_INSERT_ID belongs to the connection and to its latest insert, so no other insert
        // may come between these two lines.
        m_banco = valor("SELECT LAST_INSERT_ID()").toInt();
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        // RegistrarCierreCaja receives no user, so the box it closes is that of this session user.
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.Usuario = QStringLiteral("cajero");
        // The document kinds and the registrations live in the memory of each process, so
        // TareasCaja repeats these calls for every workstation it serves.
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        RegistrarTesoreria();
    }

    void cleanupTestCase()
    {
        // The companies module goes first because it was created last, while the firm's connection
        // was already open.
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void init()
    {
        m_mensajes.limpiar();
        // Only what the operations write is emptied; the company, the users, the currencies and
        // the bank stay for the whole run.
        for (const char* tabla : { "Facturas", "ComprobantesINX", "Caja", "CajaGas", "CajaRub", "CajaBloqueos",
                 "ComprobantesFormaPagoDetalle", "ComprobantesTasasIva", "Cheques", "CCEmpre" })
            ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        // Without this the numbers expected as literals, such as "109 1", would depend on which
        // tests ran before.
        ejecutar("UPDATE NumeradoresComprobantes SET ProximoNro = 1");
    }

    void cleanup()
    {
        // aporteDesdeBanco drops this trigger itself, but a check that fails there returns early
        // and would leave every later insert into Caja failing.
        ejecutar("DROP TRIGGER IF EXISTS nv_falla");
        m_firma.verificarSinMensajes();
    }

    // ---- Closing ----------------------------------------------------------------------------------

    // What a closing at kHoy writes, by the open movements it finds. detalle: the payment-detail rows
    // (kind, amount); abiertos: the user's movements left open afterwards (date offset, kind, letter,
    // amount).
    void cierre_data()
    {
        QTest::addColumn<QList<TMov>>("movs");
        QTest::addColumn<double>("deja");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("detalle");
        QTest::addColumn<QString>("abiertos");
        QTest::addColumn<int>("sellados");
        // An empty box still produces a closing document, with total 0.00, no payment detail and
        // nothing stamped.
        QTest::newRow("sin movimientos") << QList<TMov> {} << 0.0 << "0.00" << "" << "" << 0;
        // 500 + 1000 = 1500 is closed, with the opening folded into the single cash detail of kind
        // 3. Three rows are stamped, the two movements and the withdrawal, while the 200 left
        // behind is a new opening that stays open.
        QTest::newRow("1500 deja 200") << QList<TMov> { { 0, 1, 'A', 'P', 500 }, { 0, 3, 'J', 'P', 1000 } } << 200.0
                                       << "1500.00" << "3 1500.00" << "0 1 A 200.00" << 3;
        // Kind 11 enters the total but is not cash, so there is nothing to withdraw and just the
        // movement itself is stamped.
        QTest::newRow("ganancias") << QList<TMov> { { 0, 11, 'G', 'P', 50 } } << 0.0 << "50.00" << "11 50.00" << "" << 1;
        // The closing reaches back to earlier days: yesterday's 300 and today's 200 are stamped
        // together with the withdrawal.
        QTest::newRow("ayer y hoy") << QList<TMov> { { -1, 3, 'J', 'P', 300 }, { 0, 3, 'J', 'P', 200 } } << 0.0
                                    << "500.00" << "3 500.00" << "" << 3;
        // The movement of the day after the closing date is not taken; it remains open with its
        // 40.
        QTest::newRow("posterior") << QList<TMov> { { 0, 3, 'J', 'P', 100 }, { 1, 3, 'J', 'P', 40 } } << 0.0
                                   << "100.00" << "3 100.00" << "1 3 J 40.00" << 2;
        // The total stays at 100: neither the 70 in state 3 nor the 30 in user 8's box is added.
        QTest::newRow("anulado y otro usuario") << QList<TMov> { { 0, 3, 'J', 'P', 100 }, { 0, 3, 'J', 'P', 70, 3 },
            { 0, 3, 'J', 'P', 30, 20, 8 } } << 0.0 << "100.00"
                                                << "3 100.00" << "" << 3;
        // The total in pesos is 80 + 120 = 200; the 10 dollars appear in the detail but not in it.
        // There is no peso cash to take out, so the fourth stamped row, beyond the three
        // movements, comes from the dollars.
        QTest::newRow("tarjeta cheque divisa") << QList<TMov> { { 0, 6, 'J', 'P', 80 }, { 0, 4, 'J', 'P', 120 },
            { 0, 3, 'S', 'D', 10 } } << 0.0 << "200.00"
                                               << "3 10.00|4 120.00|6 80.00" << "" << 4;
    }

    void cierre()
    {
        QFETCH(QList<TMov>, movs);
        QFETCH(double, deja);
        movimientos(movs);
        TRComprobante c;
        TRTotalesCaja t;
        QVERIFY(cerrar(deja, c, t));
        QVERIFY(c.IdComprobante > 0);
        const QString id = QString::number(c.IdComprobante);
        QFETCH(QString, total);
        // Amounts are rounded and cast to text on the server, which gives a fixed form such as
        // "1500.00" and avoids comparing doubles.
        QCOMPARE(valor("SELECT CAST(ROUND(Total, 2) AS CHAR) FROM Facturas WHERE Id_Comprobante = " + id).toString(), total);
        QFETCH(QString, detalle);
        QCOMPARE(filas("SELECT TipoMovCaja, CAST(ROUND(Importe, 2) AS CHAR) FROM ComprobantesFormaPagoDetalle WHERE "
                       "Id_Comprobante = "
                + id + " ORDER BY TipoMovCaja, Importe"),
            detalle);
        QFETCH(QString, abiertos);
        // Dates come back as an offset from kHoy, matching the way TMov states them: 0 is the
        // closing day and 1 the day after.
        QCOMPARE(filas(QStringLiteral("SELECT DATEDIFF(Fecha, '%1'), TipoMovCaja, TipoRubroCaja, CAST(ROUND(Importe, 2) AS "
                                      "CHAR) FROM Caja WHERE Id_Cierre IS NULL AND Id_Usuario = 7 AND Estado = 20 "
                                      "ORDER BY Id_Caja")
                           .arg(kHoy.toString(Qt::ISODate))),
            abiertos);
        QFETCH(int, sellados);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Caja WHERE Id_Cierre = " + id), sellados);
        // The withdrawal of the balance is stamped with the closing and leaves it at 0.
        QCOMPARE(valor("SELECT IFNULL(ROUND(SUM(Importe), 2), 0) + 0e0 FROM Caja WHERE TipoMovCaja IN (1, 3, 100) "
                       "AND Divisa = 'P' AND Estado = 20 AND Id_Cierre = "
                + id)
                     .toDouble(),
            0.0);
        // What entered is the cash closed, the amount left as a new opening and the later open
        // movements. The cut at the closing date keeps the new opening, dated that same day, from
        // being counted twice: 1500 + 200 + 0 in the second data row, 100 + 0 + 40 in the fifth.
        QCOMPARE(DesvioCierresCaja(lector(), t.SaldoContado + deja + valor("SELECT IFNULL(SUM(Importe), 0) + 0e0 FROM Caja "
                                                                           "WHERE Id_Cierre IS NULL AND TipoMovCaja IN "
                                                                           "(1, 3) AND Id_Usuario = 7 AND Fecha > '2024-06-10'")
                                                                         .toDouble()),
            QString());
    }

    // The kind-101 number is taken: nothing of the closing is written and the box stays open.
    void cierreSinNumero()
    {
        movimientos({ { 0, 3, 'J', 'P', 1500 } });
        // Takes number 1 of kind 101 at point of sale 1, the very number the counter is about to
        // give after init.
        ejecutar("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante, "
                 "Fecha, Estado) VALUES (1, 1, 1, 101, '0001', '1', '2024-06-01', 20)");
        TRComprobante c;
        TRTotalesCaja t;
        QVERIFY(!cerrar(200, c, t));
        QVERIFY(m_mensajes.textos().contains(QStringLiteral("Operación Cancelada.")));
        m_mensajes.limpiar();
        // The one document left is the one planted above, and the one cash row is the collection,
        // so neither a withdrawal nor a new opening survived.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Facturas"), 1);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Caja"), 1);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Caja WHERE Id_Cierre IS NOT NULL"), 0);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CajaGas") + cuenta("SELECT COUNT(*) FROM ComprobantesFormaPagoDetalle"), 0);
        // Kind 108 numbers the withdrawals. Its counter is still at 1, so the failed closing used
        // up no number there either.
        QCOMPARE(cuenta("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 108"), 1);
    }

    // A closing with nothing to withdraw records nothing at zero.
    void retiroAlCierreEnCero()
    {
        // Starts at -1 so that the 0 checked below can only have been set by the call. The false
        // result is not an error here, and cleanup confirms that no message came with it.
        int id = -1;
        QVERIFY(!RegistrarOperCajaAlCierre(CajaOperRetiro, u'P', id, 0, kHoy));
        QCOMPARE(id, 0);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Facturas"), 0);
    }

    // Two workstations close one box at once, leaving 200.00 each: one closes the 1,500.00, the other
    // only what the first left open.
    void dosCierresDeUnaCaja()
    {
        movimientos({ { 0, 1, 'A', 'P', 500 }, { 0, 3, 'J', 'P', 1000 } });
        const QString socket = NvTestDb::socketPath();
        // Launches this executable twice as separate workstation processes on the same server and
        // database, each running the task "cerrar" once.
        const NvResultadoCluster r = NvClusterPrueba::lanzar(
            QCoreApplication::applicationFilePath(), { socket, socket }, m_db.nombre(), QStringLiteral("cerrar"), 1, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.fallas, 0);
        QCOMPARE(r.hechos, 2);
        // Whichever process comes second finds only the opening of 200 left by the first, and
        // closes that.
        QCOMPARE(filas("SELECT CAST(ROUND(TotalCierreContado, 2) AS CHAR) FROM Facturas WHERE TipoComprobante = 101 "
                       "ORDER BY Id_Comprobante"),
            QStringLiteral("1500.00|200.00"));
        // Each closing adds a new opening of 200 to the original 1500, so 1900 has entered: 1500 +
        // 200 closed and 200 still open.
        QCOMPARE(DesvioCierresCaja(lector(), 1500 + 200 + 200), QString());
        QCOMPARE(filas("SELECT TipoMovCaja, CAST(ROUND(Importe, 2) AS CHAR) FROM Caja WHERE Id_Cierre IS NULL"),
            QStringLiteral("1 200.00"));
    }

    // Two workstations close the box over and over while a third collects into it: every closing's
    // totals are what it stamped, and every collection is in exactly one closing or still open.
    void cierresMientrasSeCobra()
    {
        const QString socket = NvTestDb::socketPath();
        // Each of the three workstations does 40 writes. The third one collects 10.00 each time,
        // so 40 rows and 400.00 must turn up in the end.
        const NvResultadoCluster r = NvClusterPrueba::lanzar(QCoreApplication::applicationFilePath(),
            { socket, socket, socket }, m_db.nombre(), QStringLiteral("caja"), 40, 0);
        QVERIFY(r.completo);
        QCOMPARE(r.fallas, 0);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Caja WHERE TipoMovCaja = 3"), 40);
        QCOMPARE(DesvioCierresCaja(lector(), 400), QString());
        // Without this the test could pass with all the money still open and no closing having
        // stamped a collection.
        QVERIFY(cuenta("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 101 AND TotalCierreContado > 0") > 0);
    }

    // ---- Closing report ---------------------------------------------------------------------------

    void reporteCierre()
    {
        TRComprobante c;
        TRTotalesCaja t;
        // A collection of 100 half in cash and half by card, an opening of 500, an annulled and a
        // deleted movement.
        movimientos({ { 0, 1, 'A', 'P', 500 }, { 0, 3, 'J', 'P', 1000 }, { 0, 3, 'J', 'P', 50 }, { 0, 6, 'J', 'P', 50 },
            { 0, 3, 'J', 'P', 999, 3 }, { 0, 3, 'E', 'P', -999, 22 } });
        // Leaves nothing in the box, so the whole cash balance goes into the withdrawal the report
        // must show.
        QVERIFY(cerrar(0, c, t));
        TRCajaCierreDatos d;
        QVERIFY(LeerCajaCierre(c.IdComprobante, d));
        const auto& s = SeccionesCajaCierre();
        // Sections are looked up by title, so these checks don't depend on the order of the
        // others; an unknown title gives -1, which is no valid index.
        const auto indice = [&s](const char* titulo) {
            for (int i = 0; i < kSeccionesCajaCierre; ++i)
                if (QLatin1String(s.at(i).titulo) == QLatin1String(titulo))
                    return i;
            return -1;
        };
        const int cobros = indice("Cobros :");
        const int retiros = indice("Retiros de Efectivo de Caja :");
        const int tarjetas = kSeccionesCajaCierre - 1;
        // The three rows are the 1000, the 50 in cash and the 50 by card, hence 1100. The card
        // payment is listed a second time in the last section, and the movements in states 3 and
        // 22 in neither.
        QCOMPARE(d.Secciones.at(cobros).size(), 3);
        QCOMPARE(d.Totales.at(cobros), 1100.0);
        QCOMPARE(d.Secciones.at(tarjetas).size(), 1);
        QCOMPARE(d.Totales.at(tarjetas), 50.0);
        QCOMPARE(d.Secciones.at(retiros).size(), 1);
        // The withdrawal takes out the opening and the cash: 500 + 1000 + 50 = 1550, with a
        // negative sign.
        QCOMPARE(d.Totales.at(retiros), -1550.0);
        QCOMPARE(d.Secciones.at(indice("Pagos :")).size(), 0);
        QCOMPARE(d.Inicio.at(0), 500.0);
        QCOMPARE(d.Operaciones.at(0), 1050.0);
        // What is handed over is the opening plus the operations, 500 + 1050; the card payment is
        // kept apart at index 3.
        QCOMPARE(d.Rendido(0), 1550.0);
        QCOMPARE(d.Operaciones.at(3), 50.0);

        // Laid out: each section's total on the next title band, the last one on the closing band.
        const TReporteCompuesto rep = ComponerCajaRptCierre(c.IdComprobante, c.NroComprobante);
        QStringList leyendas;
        QStringList totales;
        for (const TPaginaReporte& p : rep.paginas) {
            leyendas << p.Textos(QStringLiteral("LeyendaAnterior"));
            totales << p.Textos(QStringLiteral("TotalAnterior"));
        }
        // Legends and totals are collected in the same page order, so the position of a legend is
        // also that of its total.
        const int i = leyendas.indexOf(QStringLiteral("Total Retiros de Caja :"));
        QVERIFY(i >= 0);
        QCOMPARE(totales.at(i), TextoImporteReporte(-1550));
        QCOMPARE(rep.paginas.first().Texto(QStringLiteral("LblTitulo")), QStringLiteral("Cierre de Caja Nº") + c.NroComprobante);
        QCOMPARE(rep.paginas.first().Texto(QStringLiteral("Rendido0")), TextoImporteReporte(1550));
        QCOMPARE(rep.paginas.last().Texto(QStringLiteral("TotalUltima")), TextoImporteReporte(50));

        // The open movements: a withdrawal of 1,500.00 not yet closed, and nothing of the closing.
        movimientos({ { 0, 3, 'R', 'P', -1500 } });
        // d still holds the figures of the closing read before, so the collections at 0.0 below
        // also prove that the call clears them.
        QVERIFY(LeerCajaCierre(0, d));
        QCOMPARE(d.Totales.at(retiros), -1500.0);
        QCOMPARE(d.Totales.at(cobros), 0.0);
        const TReporteCompuesto abierto = ComponerCajaRptCierre(0, QString());
        QCOMPARE(abierto.paginas.first().Texto(QStringLiteral("LblTitulo")), QStringLiteral("Muestra Cierre de Caja - Sin Valor"));
        QStringList titulos;
        for (const TPaginaReporte& p : abierto.paginas)
            titulos << p.Textos(QStringLiteral("TituloSeccion"));
        // Every section prints its title, empty ones too.
        QCOMPARE(titulos.size(), kSeccionesCajaCierre);
    }

    // ---- Deposits and withdrawals -----------------------------------------------------------------

    void operaciones_data()
    {
        QTest::addColumn<int>("oper");
        QTest::addColumn<QString>("divisa");
        QTest::addColumn<QString>("esperado"); // kind | expense | movement letter, kind, amount | detail kind
        // The withdrawal is an expense of +100 and a cash movement of -100; a contribution has
        // both signs reversed. The letter depends on direction and currency: R and A for pesos, K
        // and S for dollars.
        QTest::newRow("retiro pesos") << int(CajaOperRetiro) << "P" << "108|100.00|R 3 -100.00|3";
        QTest::newRow("aporte dolares") << int(CajaOperAporte) << "D" << "109|-100.00|S 3 100.00|3";
        QTest::newRow("aporte pesos") << int(CajaOperAporte) << "P" << "109|-100.00|A 3 100.00|3";
        QTest::newRow("retiro dolares") << int(CajaOperRetiro) << "D" << "108|100.00|K 3 -100.00|3";
    }

    void operaciones()
    {
        QFETCH(int, oper);
        QFETCH(QString, divisa);
        TROperCaja op;
        op.Oper = TOperCaja(oper);
        op.Fecha = kHoy;
        op.Concepto = QStringLiteral("Gastos varios");
        op.Importe = 100;
        op.Divisa = divisa.at(0);
        // The rate only accompanies the operation: the amounts expected for dollars are still
        // 100.00, not converted at 850.
        op.Cotizacion = divisa == QLatin1String("D") ? 850 : 1;
        TRComprobante doc;
        QVERIFY(RegistrarOperCaja(op, doc));
        const QString id = QString::number(doc.IdComprobante);
        // The four parts are joined in the order the "esperado" column gives them: document kind,
        // expense, cash movement, payment detail. Exactly one movement and one detail row are
        // expected, or a further bar would appear.
        const QString obtenido = QStringList {
            valor("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = " + id).toString(),
            valor("SELECT CAST(ROUND(Importe, 2) AS CHAR) FROM CajaGas WHERE Id_Comprobante = " + id).toString(),
            filas("SELECT TipoRubroCaja, TipoMovCaja, CAST(ROUND(Importe, 2) AS CHAR) FROM Caja WHERE Id_Comprobante = " + id),
            filas("SELECT TipoMovCaja FROM ComprobantesFormaPagoDetalle WHERE Id_Comprobante = " + id)
        }.join(u'|');
        QTEST(obtenido, "esperado");
        QCOMPARE(valor("SELECT Divisa FROM Caja WHERE Id_Comprobante = " + id).toString(), divisa);
    }

    // The monthly limit of a category: 1,000.00 with 950.00 spent lets 50.00 pass and refuses 60.00
    // with the box ending at -10.00; an annulled withdrawal spends nothing.
    void limiteRubro()
    {
        // Category 5 has its limit checked. Category 6 has a limit of 10 but the check switched
        // off, so 1000 passes there later on.
        ejecutar("INSERT INTO CajaRub (Id_CajaRub, Id_Entidad, Id_Sucursal, CODIGO, NOMBRE, ChequearLimite, Limite, "
                 "Estado) VALUES (5, 1, 1, 12, 'Limpieza', TRUE, 1000, 20), (6, 1, 1, 13, 'Libre', FALSE, 10, 20)");
        const QString gasto = QStringLiteral("INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, Id_CjaRubGas, Codigo, Fecha, "
                                             "Importe, Estado) VALUES (1, 1, 5, 12, '%1', %2, %3)");
        ejecutar(gasto.arg(kHoy.toString(Qt::ISODate)).arg(950).arg(20));
        // Another month does not count.
        ejecutar(gasto.arg(kHoy.addMonths(-1).toString(Qt::ISODate)).arg(500).arg(20));
        // 950 + 50 = 1000 reaches the limit exactly and is accepted; only going past it gives a
        // text.
        QCOMPARE(ExcesoLimiteRubro(5, 50, kHoy), QString());
        // 950 + 60 = 1010 is 10 over the limit. The result is the warning itself, with its lines
        // separated by carriage returns, and an empty string means the amount fits.
        const QString exceso = ExcesoLimiteRubro(5, 60, kHoy);
        const QStringList lineas = exceso.split(u'\r');
        QCOMPARE(lineas.size(), 6);
        QCOMPARE(lineas.at(0), QStringLiteral("Se ha Superado el Limite Mensual del Rubro."));
        QVERIFY(lineas.at(1).startsWith(QStringLiteral("   Limite Rubro:")));
        QCOMPARE(lineas.at(4), QString(30, u'-'));
        QCOMPARE(lineas.at(5), QStringLiteral("   Total       :") + TextoImporte(-10).rightJustified(10));
        QCOMPARE(ExcesoLimiteRubro(6, 1000, kHoy), QString());
        // With every expense in state 3 the month counts as unspent, so the 60 refused before now
        // passes.
        ejecutar("UPDATE CajaGas SET Estado = 3");
        QCOMPARE(ExcesoLimiteRubro(5, 60, kHoy), QString());
    }

    // The own-cheque variant: a kind-96 internal number, an own cheque out of portfolio and the
    // bank's current-account entry; a failure part-way leaves nothing, numbers included.
    void aporteDesdeBanco()
    {
        TROperCaja op;
        op.Oper = CajaOperAporteDdeBco;
        op.Fecha = kHoy;
        op.Concepto = QStringLiteral("Aporte A Caja Dde Cta Bco. Banco Uno");
        op.Importe = 250;
        op.Divisa = u'P';
        op.Cotizacion = 1;
        op.Cheque.NroCheque = QStringLiteral("777");
        op.Cheque.Id_BancoPropio = m_banco;
        op.Cheque.Divisa = u'P';
        op.Cheque.Cotizacion = 1;
        // The bank record is cleared before it is filled; done afterwards, this call would wipe
        // the id, code and name.
        LimpiaREmpresa(op.Banco);
        op.Banco.IdEmpresa = m_banco;
        op.Banco.Codigo = QStringLiteral("BCO");
        op.Banco.Nombre = QStringLiteral("Banco Uno");

        // The trigger rejects any insert into Caja, so the operation fails part-way. Whatever had
        // been written to the other tables by then has to disappear with it.
        ejecutar("CREATE TRIGGER nv_falla BEFORE INSERT ON Caja FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'");
        TRComprobante doc;
        QVERIFY(!RegistrarOperCaja(op, doc));
        QVERIFY(m_mensajes.textos().contains(QStringLiteral("Operación Cancelada.")));
        m_mensajes.limpiar();
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Facturas") + cuenta("SELECT COUNT(*) FROM Cheques")
                + cuenta("SELECT COUNT(*) FROM CCEmpre") + cuenta("SELECT COUNT(*) FROM CajaGas"),
            0);
        // The internal cheque number of the failed attempt was given back, which is why the cheque
        // of the second attempt is again number 1.
        QCOMPARE(cuenta("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 96"), 1);
        // The same op is used again without the trigger, so the failure above is due to it and not
        // to the data.
        ejecutar("DROP TRIGGER nv_falla");

        QVERIFY(RegistrarOperCaja(op, doc));
        QCOMPARE(filas("SELECT NroInterno, EsPropio, EnCartera, CAST(ROUND(Importe, 2) AS CHAR) FROM Cheques"),
            QStringLiteral("1 1 0 250.00"));
        QCOMPARE(cuenta("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 96"), 2);
        // ABS leaves the sign of the bank entry out of the check; what matters here is that the
        // account moved by 250.00.
        QCOMPARE(valor(QStringLiteral("SELECT ABS(ROUND(SUM(Importe), 2)) + 0e0 FROM CCEmpre WHERE Id_Empresa = %1").arg(m_banco))
                     .toDouble(),
            250.0);
        // The payment is recorded as kind 4 with a document of kind 96, not as cash of kind 3 as
        // in the plain contributions.
        QCOMPARE(filas("SELECT TipoMovCaja, TipoCompModoPago FROM ComprobantesFormaPagoDetalle"), QStringLiteral("4 96"));
        QCOMPARE(filas("SELECT TipoRubroCaja, CAST(ROUND(Importe, 2) AS CHAR), Id_Cheque IS NOT NULL FROM Caja"),
            QStringLiteral("A 250.00 1"));
    }

    // ---- Opening and moves ------------------------------------------------------------------------

    void inicioCaja()
    {
        TRComprobante doc;
        QVERIFY(RegistrarInicioCaja(kHoy, 500, u'P', 1, doc));
        QCOMPARE(filas("SELECT TipoComprobante, NroComprobante FROM Facturas"), QStringLiteral("109 1"));
        // The opening is a document of kind 109 but takes its number from the counter of kind 108:
        // that one moves on to 2 and the counter of 109 stays at 1.
        QCOMPARE(cuenta("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 108"), 2);
        QCOMPARE(cuenta("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 109"), 1);
        // An opening is kind 1 in the cash table, whereas an ordinary contribution in pesos has
        // the same letter A but kind 3.
        QCOMPARE(filas("SELECT TipoMovCaja, TipoRubroCaja, CAST(ROUND(Importe, 2) AS CHAR), Id_Usuario FROM Caja"),
            QStringLiteral("1 A 500.00 7"));
        // Unlike the deposits and withdrawals above, an opening writes neither an expense nor a
        // payment detail.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CajaGas") + cuenta("SELECT COUNT(*) FROM ComprobantesFormaPagoDetalle"), 0);
    }

    void movimientoCajas()
    {
        // Available: the open opening and cash of the giving box; a card, a closed row and another
        // currency do not count.
        movimientos({ { 0, 1, 'A', 'P', 100 }, { 0, 3, 'J', 'P', 50 }, { 0, 6, 'J', 'P', 999 }, { 0, 3, 'S', 'D', 20 } });
        // This row belongs to user 7 and is cash in pesos; its closing number 99 alone keeps the
        // 5000 out of the available balance.
        ejecutar("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Fecha, TipoMovCaja, Importe, Divisa, Id_Usuario, Id_Cierre, "
                 "Estado) VALUES (1, 1, '2024-06-01', 3, 5000, 'P', 7, 99, 20)");
        QCOMPARE(DisponibleCaja(7, u'P'), 150.0);
        // One cent above the available 100 + 50 = 150, to test the limit at its edge.
        TRMovimientoCajas m { 7, QStringLiteral("cajero"), 8, QStringLiteral("otro"), kHoy, 150.01, u'P', 1 };
        QCOMPARE(ValidarMovimientoCajas(m, 150), QStringLiteral("El importe a mover, no puede ser superior al disponible"));
        // The copies keep the excessive 150.01, so the messages expected below also show that both
        // users are checked before the amount is compared with the balance.
        TRMovimientoCajas sinOrigen = m;
        sinOrigen.IdUsuarioOrigen = 0;
        QCOMPARE(ValidarMovimientoCajas(sinOrigen, 150), QStringLiteral("Debe establecer un Usuario Orgien"));
        TRMovimientoCajas sinDestino = m;
        sinDestino.IdUsuarioDestino = 0;
        QCOMPARE(ValidarMovimientoCajas(sinDestino, 150), QStringLiteral("Debe establecer un Usuario Destino"));
        TRMovimientoCajas sinImporte = m;
        sinImporte.Importe = 0;
        QCOMPARE(ValidarMovimientoCajas(sinImporte, 150), QStringLiteral("Debe indicar algun importe"));
        // Moving exactly what is available is allowed.
        m.Importe = 150;
        QCOMPARE(ValidarMovimientoCajas(m, 150), QString());
        int retiro = 0;
        int aporte = 0;
        QVERIFY(RegistrarMovimientoCajas(m, retiro, aporte));
        // One move makes two documents, a withdrawal of kind 108 in the giver's box and then a
        // contribution of kind 109 in the receiver's, although the session user is 7 for both.
        QCOMPARE(filas(QStringLiteral("SELECT TipoComprobante, Id_Usuario FROM Facturas WHERE Id_Comprobante IN (%1, %2) "
                                      "ORDER BY Id_Comprobante")
                           .arg(retiro)
                           .arg(aporte)),
            QStringLiteral("108 7|109 8"));
        QCOMPARE(DisponibleCaja(7, u'P'), 0.0);
        QCOMPARE(DisponibleCaja(8, u'P'), 150.0);
        // Nothing left: refused under the lock, nothing written.
        m.Importe = 0.01;
        QVERIFY(!RegistrarMovimientoCajas(m, retiro, aporte));
        QCOMPARE(m_mensajes.textos(), QStringList { QStringLiteral("El importe a mover, no puede ser superior al disponible") });
        m_mensajes.limpiar();
        // Still the two documents of the first move: the refused one left none.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Facturas"), 2);

        // In dollars: 'K' out of the giving box, 'S' into the receiving one.
        TRMovimientoCajas d { 7, QStringLiteral("cajero"), 8, QStringLiteral("otro"), kHoy, 20, u'D', 850 };
        // Box 7 has no pesos left but still holds 20 dollars, so the move passes: each currency
        // has its own balance.
        QVERIFY(RegistrarMovimientoCajas(d, retiro, aporte));
        QCOMPARE(filas(QStringLiteral("SELECT TipoRubroCaja, CAST(ROUND(Importe, 2) AS CHAR), Id_Usuario FROM Caja WHERE "
                                      "Id_Comprobante IN (%1, %2) ORDER BY Id_Comprobante")
                           .arg(retiro)
                           .arg(aporte)),
            QStringLiteral("K -20.00 7|S 20.00 8"));
    }

    // Two workstations move 60.00 each out of a box holding 100.00: one moves, the other is refused.
    void dosMovimientosNoSobregiran()
    {
        movimientos({ { 0, 3, 'J', 'P', 100 } });
        const QString socket = NvTestDb::socketPath();
        // Both processes see 100.00 if they read before either writes, and two moves would take
        // out 120.00. The balance therefore has to be checked and used up by one process at a
        // time.
        const NvResultadoCluster r = NvClusterPrueba::lanzar(
            QCoreApplication::applicationFilePath(), { socket, socket }, m_db.nombre(), QStringLiteral("mover"), 1, 0);
        QVERIFY(r.completo);
        QStringList lineas = r.lineas;
        // Either process may win, so the lines are sorted before comparing.
        lineas.sort();
        QCOMPARE(lineas, QStringList({ "movido", "sin fondos" }));
        // 100 - 60 = 40: exactly one move came out of the box.
        QCOMPARE(DisponibleCaja(7, u'P'), 40.0);
    }

    // ---- Movements print form ---------------------------------------------------------------------

    void rptMovimientos()
    {
        // "detalle" is in lower case and there is no "Usuario" column; the checks on both names
        // below rely on that.
        const QStringList columnas { "Fecha", "detalle", "EntroPesos", "SalioPesos" };
        const QList<QVariantList> datos { { kHoy, "a", 100.0, QVariant() }, { kHoy, "b", QVariant(), 30.0 },
            { kHoy, "c", QVariant(), QVariant() }, { kHoy, "d", 10.0, QVariant() } };
        int i = 0;
        // The callback delivers one row per call and returns false once the list is used up. It
        // holds i and datos by reference, so they must live as long as fuente.
        auto fuente = FuenteDeFilas(columnas, [&](QVariantList& v) {
            if (i >= datos.size())
                return false;
            v = datos.at(i++);
            return true;
        });
        int cantidad = 0;
        const TReporteCompuesto rep = ComponerCajaRptMovimientos(*fuente, QStringLiteral("Movimientos"), &cantidad);
        QCOMPARE(cantidad, 4);
        const TPaginaReporte& p = rep.paginas.last();
        const auto t = [](double v) { return TextoImporteReporte(v); };
        // The balance adds what came in and subtracts what went out: 100, 100 - 30 = 70, unchanged
        // at 70 for the row with neither amount, then 70 + 10 = 80.
        QCOMPARE(p.Textos(QStringLiteral("SaldoRenglon")), QStringList({ t(100), t(70), t(70), t(80) }));
        // A null amount is printed as empty text, not as zero.
        QCOMPARE(p.Textos(QStringLiteral("EntroPesos")), QStringList({ t(100), "", "", t(10) }));
        QCOMPARE(p.Textos(QStringLiteral("SalioPesos")), QStringList({ "", t(30), "", "" }));
        // Bound by name whatever the letter case; a field the query lacks prints empty.
        QCOMPARE(p.Textos(QStringLiteral("Detalle")), QStringList({ "a", "b", "c", "d" }));
        QCOMPARE(p.Textos(QStringLiteral("Usuario")), QStringList({ "", "", "", "" }));
        // The totals close with the running balance: 110 in less 30 out is 80.
        QCOMPARE(p.Texto(QStringLiteral("FinalEntro")), t(110));
        QCOMPARE(p.Texto(QStringLiteral("FinalSalio")), t(30));
        QCOMPARE(p.Texto(QStringLiteral("FinalSaldo")), t(80));
        QCOMPARE(p.Texto(QStringLiteral("FinalCantidad")), QStringLiteral("4"));
        QCOMPARE(p.Texto(QStringLiteral("PaginaSaldo")), t(80));

        QSqlQuery vacia(DtMod->MyConnection());
        // Gives a valid query with columns but no rows, the case in which the user gets a message
        // in place of the report.
        QVERIFY(vacia.exec("SELECT * FROM Caja WHERE FALSE"));
        AbrirCajaRptMovimientos(vacia, QStringLiteral("Movimientos"));
        QCOMPARE(m_mensajes.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
        m_mensajes.limpiar();
    }

    // ---- External Z closing -----------------------------------------------------------------------

    void netoEIvaCierreZ_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("porc");
        QTest::addColumn<double>("neto");
        QTest::addColumn<double>("iva");
        // The total includes the tax, so the net is the total divided by 1 plus the rate: 1210 /
        // 1.21 = 1000, and the remaining 210 is the tax.
        QTest::newRow("21%") << 1210.0 << 21.0 << 1000.0 << 210.0;
        // 110.5 / 1.105 = 100, leaving 10.5; a rate with decimals must not be cut to a whole
        // number.
        QTest::newRow("10.5%") << 110.5 << 10.5 << 100.0 << 10.5;
        QTest::newRow("exento") << 500.0 << 0.0 << 500.0 << 0.0;
    }

    void netoEIvaCierreZ()
    {
        QFETCH(double, total);
        QFETCH(double, porc);
        double neto = 0;
        double iva = 0;
        NetoEIvaCierreZ(total, porc, neto, iva);
        // The function may return more decimals than are stored, so both values are rounded to two
        // before they are compared.
        QTEST(RedondearStr(2, neto), "neto");
        QTEST(RedondearStr(2, iva), "iva");
    }

    void cierreZExterno()
    {
        // The last three values are the total with tax, the id of the tax rate and its percentage:
        // 1210 at 21% is split into 1000 and 210 and stored under rate id 5.
        TRCierreZExterno z { kHoy, 1, QStringLiteral("0001"), QStringLiteral("345"), 1210, 5, 21 };
        TRComprobante doc;
        QVERIFY(RegistrarCierreZExterno(z, doc));
        // The document keeps the number 345 given by the caller instead of taking one from the
        // counters, which stand at 1.
        QCOMPARE(filas("SELECT TipoComprobante, NroComprobante, CAST(ROUND(NetoGravado, 2) AS CHAR), "
                       "CAST(ROUND(IVA, 2) AS CHAR), CAST(ROUND(Total, 2) AS CHAR), FechaLibroIVA FROM Facturas"),
            QStringLiteral("80 345 1000.00 210.00 1210.00 2024-06-10"));
        QCOMPARE(filas("SELECT Id_TasaIVA, CAST(ROUND(BaseImp, 2) AS CHAR), CAST(ROUND(ImporteIVA, 2) AS CHAR) FROM "
                       "ComprobantesTasasIva"),
            QStringLiteral("5 1000.00 210.00"));
        // The same number again is refused and writes nothing.
        QVERIFY(!RegistrarCierreZExterno(z, doc));
        QVERIFY(!m_mensajes.vacio());
        m_mensajes.limpiar();
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Facturas"), 1);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM ComprobantesTasasIva"), 1);
    }

    // ---- Screens ----------------------------------------------------------------------------------

    // The closing screen: a second press after a closing does nothing; the state-only screen shows
    // neither closing button.
    void pantallaCierre()
    {
        movimientos({ { 0, 3, 'J', 'P', 1500 } });
        ejecutar("UPDATE Facturas SET Fecha = Fecha");
        QStringList vistos;
        int cierres = 0;
        // Replaces the report preview with a counter, so no preview window opens and each closing
        // report is counted. The function refers to a local variable and is therefore reset once
        // the screen has closed.
        FijarVistaPreviaReportes([&](const TReporteCompuesto&) { ++cierres; });
        alAbrirse([&](QDialog* d) {
            auto* cerrarCaja = hijo<QPushButton>(d, "cxBtnCerrarCaja");
            QVERIFY(cerrarCaja && cerrarCaja->isVisible());
            QVERIFY(!hijo<QPushButton>(d, "JvXPBtnCierreFiscal")->isVisible());
            capturarVentana(d, QStringLiteral("CajaCierre"));
            m_mensajes.responder(mrYes);
            // The answers for the two dialogs are prepared before the button is clicked, because
            // the click does not return until the closing is over. The first dialog takes the date
            // and the second the amount to leave; their titles end up in vistos.
            alAbrirseEnOrden(d, &vistos,
                { [](QDialog* f) {
                     f->findChild<QDateEdit*>()->setDate(kFechaCierreCaja);
                     pulsar(f, Qt::Key_F2);
                 },
                    [](QDialog* f) {
                        f->findChild<QDoubleSpinBox*>()->setValue(200);
                        pulsar(f, Qt::Key_F2);
                    } },
                d);
            cerrarCaja->click();
            QCOMPARE(cierres, 1);
            QCOMPARE(vistos, QStringList({ "Cierre al Inclusive", "Deja $" }));
            // A second press: no question, no closing.
            cerrarCaja->click();
            QCOMPARE(cierres, 1);
            // The screen already shows the box after the closing, with just the 200 left in it.
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("EdtContado3"))->text(), TextoImporte(200));
            d->reject();
        });
        AbrirCajaMuestra(true);
        FijarVistaPreviaReportes({});
        // The two presses made a single closing in the database as well, not just a single report.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 101"), 1);
        m_mensajes.limpiar();

        alAbrirse([](QDialog* d) {
            QVERIFY(!hijo<QPushButton>(d, "cxBtnCerrarCaja")->isVisible());
            QVERIFY(!hijo<QPushButton>(d, "JvXPBtnCierreFiscal")->isVisible());
            d->reject();
        });
        AbrirCajaMuestra(false);
    }

    // The branch's cash options: an administrator clears the point of sale and only that column is
    // written (another workstation's change made meanwhile stays); a cancelled edit writes nothing;
    // anybody else sees both panels disabled.
    void opcionesCaja()
    {
        ejecutar("UPDATE Sucursales SET IdPuntoDeVentaCobroMixtoTotalEnEfectivo = 1, PreguntaVuelto = FALSE, "
                 "UsaCobroMixtoAlFacturar = FALSE WHERE Id_Sucursal = 1");
        // In this test profile 2 is the ordinary user and profile 1, set further down, the
        // administrator.
        ejecutar("UPDATE Usuarios SET Id_Perfil = 2 WHERE Id_Usuario = 7");
        alAbrirse([](QDialog* d) {
            QVERIFY(!hijo<QGroupBox>(d, "PnlPtoVta")->isEnabled());
            QVERIFY(!hijo<QGroupBox>(d, "PnlArticuloRecargo")->isEnabled());
            // A change is made and then abandoned with Escape, so that the value read afterwards
            // proves nothing was written.
            hijo<QCheckBox>(d, "cxDBChkPreguntaVuelto")->setChecked(true);
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirDatosCajaOpciones(), int(mrCancel));
        QCOMPARE(cuenta("SELECT PreguntaVuelto FROM Sucursales WHERE Id_Sucursal = 1"), 0);

        ejecutar("UPDATE Usuarios SET Id_Perfil = 1 WHERE Id_Usuario = 7");
        alAbrirse([this](QDialog* d) {
            QVERIFY(hijo<QGroupBox>(d, "PnlPtoVta")->isEnabled());
            auto* pto = hijo<QLineEdit>(d, "EdtPtoVta");
            QCOMPARE(pto->text(), QStringLiteral("0001"));
            hijo<QPushButton>(d, "JvXPBtnDelPtoVta")->click();
            QCOMPARE(pto->text(), QStringLiteral("Sin punto de venta asignado"));
            // Plays the other workstation while the dialog is open. Had the dialog saved every
            // column it loaded, this TRUE would fall back to the old FALSE.
            ejecutar("UPDATE Sucursales SET UsaCobroMixtoAlFacturar = TRUE WHERE Id_Sucursal = 1");
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirDatosCajaOpciones(), int(mrOk));
        // The cleared point of sale is stored as 0 and the change made meanwhile is still 1.
        QCOMPARE(filas("SELECT IdPuntoDeVentaCobroMixtoTotalEnEfectivo, UsaCobroMixtoAlFacturar, PreguntaVuelto FROM "
                       "Sucursales WHERE Id_Sucursal = 1"),
            QStringLiteral("0 1 0"));
        alAbrirse([](QDialog* d) {
            QCOMPARE(hijo<QLineEdit>(d, "EdtPtoVta")->text(), QStringLiteral("Sin punto de venta asignado"));
            d->reject();
        });
        AbrirDatosCajaOpciones();
        // init does not reset the users, so the administrator profile would otherwise carry over
        // into the tests that follow.
        ejecutar("UPDATE Usuarios SET Id_Perfil = 0 WHERE Id_Usuario = 7");
    }

    // The withdrawal screen: "&Aceptar [F2]" waits for an amount and a concept; accepted, the
    // withdrawal is recorded in the session user's box.
    void pantallaRetiro()
    {
        alAbrirse([](QDialog* d) {
            auto* aceptar = hijo<QPushButton>(d, "cxBtnAceptar");
            auto* importe = hijo<QDoubleSpinBox>(d, "JvCalcEdtImporte");
            auto* concepto = hijo<QLineEdit>(d, "EdtConcepto");
            // The button is checked after every change: with nothing, with a concept alone, with
            // both, and after clearing the concept again. Either value missing keeps it disabled.
            QVERIFY(!aceptar->isEnabled());
            concepto->setText(QStringLiteral("Flete"));
            QVERIFY(!aceptar->isEnabled());
            importe->setValue(35);
            QVERIFY(aceptar->isEnabled());
            concepto->clear();
            QVERIFY(!aceptar->isEnabled());
            concepto->setText(QStringLiteral("Flete"));
            hijo<QDateEdit>(d, "cxDateEdtFecha")->setDate(kFechaCierreCaja);
            capturarVentana(d, QStringLiteral("CajaRetiro"));
            pulsar(d, Qt::Key_F2);
        });
        QVERIFY(AbrirCajaRetiroMoneda(CajaOperRetiro));
        // The amount typed as 35 is stored as -35.00 with letter R, the same form operaciones
        // expects for a withdrawal in pesos.
        QCOMPARE(filas("SELECT TipoRubroCaja, CAST(ROUND(Importe, 2) AS CHAR), Id_Usuario, Detalle FROM Caja"),
            QStringLiteral("R -35.00 7 Flete"));
        // The one message is the notice of the recorded operation; it is checked and then cleared,
        // as cleanup accepts none.
        QCOMPARE(m_mensajes.textos().size(), 1);
        QVERIFY(m_mensajes.textos().first().startsWith(QStringLiteral("Operacion ")));
        m_mensajes.limpiar();
    }
};

int main(int argc, char** argv)
{
    // The arguments are gathered by hand because no application object exists yet, and which kind
    // to create depends on them.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    // Has to come before the QApplication: a workstation process needs no screen, runs on a
    // QCoreApplication and leaves here with its own result, without running the tests.
    if (NvClusterPrueba::esPuesto(argumentos)) {
        QCoreApplication app(argc, argv);
        return NvClusterPrueba::puesto(app.arguments(), TareasCaja);
    }
    // The platform is read when the QApplication is constructed, so it is set before that. A value
    // already in the environment is respected, which allows the screens to be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstCaja t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Caja.moc"
