// The transfer between warehouses against a firm database: the documents routines are the real
// ones, the document editor and the print are stand-ins that record what they were asked.

#include "ConsultaSQL.h"
#include "DepositosMovimientoEntre.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesDetalle.h"
#include "DtModComprobantesNumeracion.h"
#include "MovimientoDepositos.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "SucursalesConf.h"
#include "TiposComprobantes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace G = GanchosMovimientoDepositos;

// Runs the transfer routine and its dialog while the hooks of G send some steps to the real
// document routines and others to lambdas that record calls. The hooks are installed once and
// capture this, so they read the counters and switches of the test in progress. init() resets
// those before each test, and a test sets a failure or a cancelled editor afterwards, before it
// calls EjecutaMovimientoDepositos. The results are then read back with SQL, together with the
// recorded messages, prints and forced warehouses.
class TstMovimientoDepositos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_firma.liberar(); }
    void init();
    void cleanup();

    void continuarSoloConAmbosDepositos();
    void transferenciaCompleta();
    void falloAlVincularNoDejaMovimiento();
    void editorCanceladoNoCreaNada();

private:
    int contar(const QString& sql) { return m_db.valor(sql).toInt(); }
    // A stock exit of the origin as the editor would save it: one header, two lines.
    qint64 egresoDelEditor();
    qint64 ingresoDesde(const TRComprobante& base);

    // The declaration order of these three matters: m_firma is built from m_db, and m_msj is bound
    // to an object obtained from m_firma.
    NvTestDb m_db { QStringLiteral("tst_movdepositos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    // Pairs (in, out) in the order they were received, so a test can check the first calls by
    // position and the final reset with last().
    QList<std::pair<int, int>> m_forzados;
    int m_vinculos = 0;
    // Which link call has to fail, counting from 1. 0 means none, because the counter is
    // incremented before the comparison.
    int m_fallarVinculo = 0;
    int m_impresos = 0;
    bool m_editorGuarda = true;
};

// Saves a kind 85 document dated 2 June, one day before the date the tests give the movement, so
// the entry's date shows which of the two it took. Returns 0 when the save fails.
qint64 TstMovimientoDepositos::egresoDelEditor()
{
    TRComprobante c;
    c.IdPtoVta = 1;
    c.Fecha = QDate(2025, 6, 2);
    const bool ok = GuardaComprobanteNuevo(TREmpresa {}, 85, c, [](TRComprobante& cab) {
        if (!InsertaComprobante(cab))
            return false;
        TARCompDetalle lineas {};
        // Gives article 1 with quantity 3 and article 2 with quantity 4, the "1:3,2:4" expected
        // later in the entry. The remaining slots stay value-initialised.
        for (std::size_t i = 0; i < 2; ++i) {
            lineas[i].IdArticulo = int(1 + i);
            lineas[i].CodigoArticulo = QStringLiteral("ART%1").arg(1 + i);
            lineas[i].Cantidad = double(3 + i);
            lineas[i].Estado = 20;
        }
        return InsertaVentasDeComprobante(cab, lineas);
    });
    return ok ? c.IdComprobante : 0;
}

// Takes two things from base: the id of the document whose lines are copied and the kind of the
// new one. The lines are read again from the database, so the copy shows what was really stored
// for the exit.
qint64 TstMovimientoDepositos::ingresoDesde(const TRComprobante& base)
{
    TRComprobanteConDetalle origen;
    if (!LeerComprobanteCompleto(base.IdComprobante, origen))
        return 0;
    TRComprobante c = base;
    const bool ok = GuardaComprobanteNuevo(TREmpresa {}, base.TipoComprobante, c, [&](TRComprobante& cab) {
        // Assigned again just before the insert, so the stored header carries the text of base
        // whatever was done to the copy before the callback ran.
        cab.Concepto = base.Concepto;
        if (!InsertaComprobante(cab))
            return false;
        TARCompDetalle lineas {};
        // An article id of 0 marks the end of the lines. The size is tested first, so a completely
        // filled array does not read past its end.
        for (std::size_t i = 0; i < lineas.size() && origen.Detalle[i].IdArticulo != 0; ++i) {
            lineas[i].IdArticulo = origen.Detalle[i].IdArticulo;
            lineas[i].CodigoArticulo = origen.Detalle[i].CodigoArticulo;
            lineas[i].Cantidad = origen.Detalle[i].Cantidad;
            lineas[i].Estado = 20;
        }
        return InsertaVentasDeComprobante(cab, lineas);
    });
    return ok ? c.IdComprobante : 0;
}

// The point of sale, warehouses and articles inserted here last for the whole run, because init()
// empties document, stock and numbering tables only. Warehouses 1 (CEN) and 2 (NOR) are the ids
// the tests pass.
void TstMovimientoDepositos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
    m_firma.ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')");
    m_firma.ejecutar("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES "
                     "(1, 1, 'CEN', 'Central', 20), (2, 1, 'NOR', 'Norte', 20)");
    m_firma.ejecutar(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, ManejaStock, Estado) "
        "VALUES (1, 1, 'ART1', 'Tornillo', TRUE, 20), (2, 1, 'ART2', 'Tuerca', TRUE, 20)");
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});

    G::leerComprobante = [](int id, TRComprobante& c) { return LeerComprobante(id, c); };
    // Point of sale 1 is set before asking for the number because the numbering rows made by
    // init() belong to it.
    G::proxNroComprobante = [](quint8 tipo, TRComprobante& c) {
        c.IdPtoVta = 1;
        return GetProxNroComprobante(TREmpresa {}, tipo, c);
    };
    G::insertaComprobante = [](TRComprobante& c) { return InsertaComprobante(c); };
    // With m_fallarVinculo at 3, calls 1 and 2 insert their rows and call 3 returns false without
    // writing, which leaves two links to be undone.
    G::vinculaComprobantes = [this](int id, int afectado) {
        if (++m_vinculos == m_fallarVinculo)
            return false;
        return InsertaComprobanteAfectadoSaldo(id, 0, afectado, 0, 0, 0, 20);
    };
    // The 22 passed here is the state that the failed transfer test later looks for in the exit
    // and the entry.
    G::eliminaComprobante = [](int id) { return AnulaOEliminaComprobante(id, true, false, 22); };
    G::fijarDepositosForzados = [this](int in, int out) { m_forzados.append({ in, out }); };
    G::abrirEgresoStock = [this](qint64& id) {
        id = m_editorGuarda ? egresoDelEditor() : 0;
        return id != 0 ? int(mrOk) : int(mrCancel);
    };
    G::facturarIngresoStock = [this](const TRComprobante& base) { return ingresoDesde(base); };
    G::imprimeComprobante = [this](const TRComprobante&) {
        ++m_impresos;
        return true;
    };
}

void TstMovimientoDepositos::init()
{
    for (const char* t : { "Facturas", "ComprobantesINX", "Ventas", "ComprobantesAfectadosSaldos", "Stock",
             "StockInx", "NumeradoresComprobantes" })
        m_firma.ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Distinct starting numbers per kind, so a number taken for kind 122 shows as something other
    // than 30.
    m_firma.ejecutar(
        "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro, EsAutoIncremental) VALUES "
        "(1, 84, 10, FALSE), (1, 85, 20, FALSE), (1, 122, 30, FALSE)");
    m_forzados.clear();
    m_vinculos = 0;
    m_fallarVinculo = 0;
    m_impresos = 0;
    m_editorGuarda = true;
    m_msj.limpiar();
}

// A test that expects messages has to compare and clear them itself before it ends, since the
// register is checked here.
void TstMovimientoDepositos::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstMovimientoDepositos::continuarSoloConAmbosDepositos()
{
    // Answers for the three clicks in order: origin 1, destination 1, which is refused, and
    // destination 2. A fourth selection would find the list empty.
    QList<int> elecciones { 1, 1, 2 };
    GanchosSelectores::elegirDeposito = [&elecciones](const QString&, int& id) {
        id = elecciones.takeFirst();
        return int(mrOk);
    };
    // QVERIFY and QCOMPARE return from the lambda alone, so this flag, set after the last check,
    // tells the test that the dialog opened and got through them.
    bool revisado = false;
    alAbrirse([&](QDialog* d) {
        auto* continuar = hijo<QPushButton>(d, "Continuar");
        QVERIFY(!continuar->isEnabled());
        hijo<QPushButton>(d, "ElegirOrigen")->click();
        QVERIFY(!continuar->isEnabled());
        // The destination equal to the origin is refused and leaves the side empty.
        hijo<QPushButton>(d, "ElegirDestino")->click();
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Seleccione otro depósito") });
        m_msj.limpiar();
        QVERIFY(hijo<QLineEdit>(d, "CodDestino")->text().isEmpty());
        QVERIFY(!continuar->isEnabled());
        hijo<QPushButton>(d, "ElegirDestino")->click();
        QCOMPARE(hijo<QLineEdit>(d, "CodOrigen")->text(), QStringLiteral("CEN"));
        QCOMPARE(hijo<QLineEdit>(d, "NomDestino")->text(), QStringLiteral("Norte"));
        QVERIFY(continuar->isEnabled());
        capturarVentana(d, QStringLiteral("movimiento-entre-depositos"));
        revisado = true;
        d->reject();
    });
    AbrirDepositosMovimientoEntre();
    // The hook holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    GanchosSelectores::elegirDeposito = nullptr;
    QVERIFY(revisado);
    QCOMPARE(m_forzados.last(), std::make_pair(0, 0));
}

void TstMovimientoDepositos::transferenciaCompleta()
{
    TRMovimientoDepositos m { 1, 2, QStringLiteral("CEN"), QStringLiteral("NOR"), QDate(2025, 6, 3) };
    int eg = 0, in = 0, mov = 0;
    QCOMPARE(EjecutaMovimientoDepositos(m, &eg, &in, &mov), TResultadoMovimiento::Realizado);
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Movimiento de Stock realizada exitosamente.") });
    m_msj.limpiar();
    QVERIFY(eg && in && mov);

    const QString concepto = QStringLiteral("Movimiento de Stock entre Depósitos : CEN a NOR");
    QCOMPARE(
        m_db.valor(QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(in))
            .toInt(),
        84);
    // The entry takes the date of the movement, 3 June, and not the 2 June of the exit it was
    // copied from.
    QCOMPARE(
        m_db.valor(QStringLiteral("SELECT Fecha FROM Facturas WHERE Id_Comprobante = %1").arg(in)).toDate(),
        QDate(2025, 6, 3));
    QCOMPARE(
        m_db.valor(QStringLiteral(
                       "SELECT GROUP_CONCAT(Id_Articulo, ':', CAST(Cantidad AS SIGNED) ORDER BY Id_Articulo) "
                       "FROM Ventas WHERE Id_Comprobante = %1")
                       .arg(in))
            .toString(),
        QStringLiteral("1:3,2:4"));
    QCOMPARE(
        m_db.valor(QStringLiteral("SELECT CONCAT(TipoComprobante, '|', Concepto, '|', Estado) FROM Facturas "
                                  "WHERE Id_Comprobante = %1")
                       .arg(mov))
            .toString(),
        QStringLiteral("122|") + concepto + QStringLiteral("|20"));
    // The movement document is a header alone; the articles stay in the exit and the entry.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = %1").arg(mov)), 0);
    // The exit points to the entry, and the movement to both. With ids 7, 8 and 9 the text is
    // "7>8,9>7,9>8"; the expected order relies on the movement having a higher id than the exit.
    QCOMPARE(m_db.valor("SELECT GROUP_CONCAT(CONCAT(Id_Comprobante, '>', Id_ComprobanteAfectado) "
                        "ORDER BY Id_Comprobante, Id_ComprobanteAfectado) FROM ComprobantesAfectadosSaldos "
                        "WHERE Estado = 20")
                 .toString(),
        QStringLiteral("%1>%2,%3>%1,%3>%2").arg(eg).arg(in).arg(mov));
    QCOMPARE(m_impresos, 1);
    // Origin for the exit, destination for the entry, and nothing forced once it is over.
    QCOMPARE(m_forzados.at(0), std::make_pair(0, 1));
    // The origin is still the out side while the entry is made; the destination is added as the in
    // side.
    QCOMPARE(m_forzados.at(1), std::make_pair(2, 1));
    QCOMPARE(m_forzados.last(), std::make_pair(0, 0));
}

// The third link fails after two were written. The links, the movement header and its number must
// vanish together, while the exit and the entry, already saved, remain as rows in state 22.
void TstMovimientoDepositos::falloAlVincularNoDejaMovimiento()
{
    m_fallarVinculo = 3;
    // Both removals are confirmed.
    m_msj.responder(mrYes);
    m_msj.responder(mrYes);
    TRMovimientoDepositos m { 1, 2, QStringLiteral("CEN"), QStringLiteral("NOR"), QDate(2025, 6, 3) };
    int eg = 0, in = 0, mov = 0;
    QCOMPARE(EjecutaMovimientoDepositos(m, &eg, &in, &mov), TResultadoMovimiento::Error);
    QCOMPARE(mov, 0);
    QCOMPARE(contar("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 122"), 0);
    QCOMPARE(contar("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"), 0);
    // The number of the movement was not used up.
    QCOMPARE(contar("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 122"), 30);
    const QStringList textos = m_msj.textos();
    QCOMPARE(textos.first(), QStringLiteral("Se produjo un error durante la operación."));
    // The error text plus two more, in line with the two replies queued above.
    QCOMPARE(textos.size(), 3);
    QVERIFY(textos.at(1).contains(QStringLiteral("SEGURO de Eliminar")));
    // A count of 2 also proves that both ids were handed back despite the error, as an id of 0
    // would match no row.
    QCOMPARE(contar(QStringLiteral(
                 "SELECT COUNT(*) FROM Facturas WHERE Id_Comprobante IN (%1, %2) AND Estado = 22")
                        .arg(eg)
                        .arg(in)),
        2);
    QCOMPARE(m_impresos, 0);
    QCOMPARE(m_forzados.last(), std::make_pair(0, 0));
    m_msj.limpiar();
}

// Cancelling is silent: no message is cleared here, so cleanup() would report one. The forced
// warehouses must be released on this path too.
void TstMovimientoDepositos::editorCanceladoNoCreaNada()
{
    m_editorGuarda = false;
    TRMovimientoDepositos m { 1, 2, QStringLiteral("CEN"), QStringLiteral("NOR"), QDate(2025, 6, 3) };
    QCOMPARE(EjecutaMovimientoDepositos(m), TResultadoMovimiento::Cancelado);
    QCOMPARE(contar("SELECT COUNT(*) FROM Facturas"), 0);
    QCOMPARE(m_forzados.last(), std::make_pair(0, 0));
}

QTEST_MAIN(TstMovimientoDepositos)
#include "tst_MovimientoDepositos.moc"
