// The idle-articles report against a firm database: which articles count as moved by the kinds,
// points of sale, dates and states of their document lines, and the laid-out report.

#include "ArticulosSinMovimientos.h"
#include "ConsultaSQL.h"
#include "FrmRptArticulosSinMovimientos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "StockArticulos.h"

#include <QtTest>

// Checks which articles the idle-articles query lists and how the report lays them out.
// initTestCase loads one shared set of articles, document lines and stock, and the tests read it
// without loading it again. listados runs the query through codigos() for each data row and
// compares the codes as one string, so their order counts too. reporte composes the whole report
// from the same data, then hides the articles for a moment to reach the empty result. A test that
// provokes a message must clear it before it ends, because cleanup() checks that none is left.
class TstArticulosSinMovimientos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_firma.liberar(); }
    void init() { m_msj.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void listados_data();
    void listados();
    void reporte();

private:
    // A failed query gives the single code "error", so it can't pass for an empty list.
    static QStringList codigos(const TParamArticulosSinMovimientos& p)
    {
        QStringList r;
        ConsultaSQL q(QStringLiteral("prueba"));
        if (!q.ejecutar(SqlArticulosSinMovimientos(p)))
            return { QStringLiteral("error") };
        while (q.siguiente())
            r << q.valor(QStringLiteral("Codigo")).toString();
        return r;
    }

    NvTestDb m_db { QStringLiteral("tst_artsinmov"), false };
    // Declared after m_db and before m_msj: members are built in this order, m_firma takes m_db
    // and m_msj refers to something m_firma holds.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstArticulosSinMovimientos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
    // A1..A6 of the company; X1 of the other own company, which never shows.
    m_firma.ejecutar(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Estado) VALUES "
        "(1, 1, 'A1', 'Con stock', 20), (2, 1, 'A2', 'Stock cero', 20), (3, 1, 'A3', 'Stock negativo', 20), "
        "(4, 1, 'A4', 'Vendido en el 1', 20), (5, 1, 'A5', 'Vendido en el 2', 20), "
        "(6, 1, 'A6', 'Vendido antes', 20), (7, 1, 'A7', 'Venta anulada', 20), (8, 2, 'X1', 'Otra', 20)");
    // One line per reason to count or not: A4 sold at point 1 and A5 at point 2 inside March, A6
    // sold in January, A7 with a March line in state 3, which doesn't count as a movement, and A1
    // with a March line of kind 6 instead of 1.
    m_firma.ejecutar(
        "INSERT INTO Ventas (Id_Entidad, Id_PtoVta, TipoComprobante, Fecha, Id_Articulo, Cantidad, Estado) "
        "VALUES (1, 1, 1, '2025-03-10', 4, 1, 20), (1, 2, 1, '2025-03-11', 5, 1, 20), "
        "(1, 1, 1, '2025-01-05', 6, 1, 20), (1, 1, 1, '2025-03-12', 7, 1, 3), "
        "(1, 1, 6, '2025-03-12', 1, 1, 20)");
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    // A2 gets no stock at all and A3 goes below zero. Both drop out when ConStockCero is false, so
    // that flag keeps just the articles with stock above zero.
    const std::pair<int, double> stock[] = { { 1, 5 }, { 3, -2 }, { 4, 3 }, { 5, 1 }, { 6, 1 }, { 7, 1 } };
    for (const auto& [articulo, cantidad] : stock)
        QVERIFY(InsertarStock(0, 0, articulo, 1, 0, 0, cantidad));
}

void TstArticulosSinMovimientos::listados_data()
{
    QTest::addColumn<QString>("tipos");
    QTest::addColumn<QString>("ptos");
    QTest::addColumn<bool>("conStockCero");
    QTest::addColumn<QString>("listados");
    const QString todos = QStringLiteral("A1,A2,A3,A4,A5,A6,A7");
    // With no kinds given no line counts as a movement, so even A4 and A5, sold in March, are
    // listed.
    QTest::newRow("ningun tipo: todos") << QString() << QString() << true << todos;
    QTest::newRow("ningun tipo, sin stock cero")
        << QString() << QString() << false << QStringLiteral("A1,A4,A5,A6,A7");
    // An empty list of points of sale means all of them: A4 (point 1) and A5 (point 2) both count
    // as moved. A1 stays listed because its line is of kind 6.
    QTest::newRow("ventas en todos los puntos")
        << QStringLiteral("1,2") << QString() << true << QStringLiteral("A1,A2,A3,A6,A7");
    // A5 was sold only at point 2, so when just point 1 is asked for it still counts as idle.
    QTest::newRow("movido en otro punto de venta")
        << QStringLiteral("1") << QStringLiteral("1") << true << QStringLiteral("A1,A2,A3,A5,A6,A7");
    // Kind 6 moves A1 alone; A2 and A3 are missing because of their stock, not because of a
    // movement.
    QTest::newRow("pedidos") << QStringLiteral("6") << QString() << false << QStringLiteral("A4,A5,A6,A7");
}

void TstArticulosSinMovimientos::listados()
{
    QFETCH(QString, tipos);
    QFETCH(QString, ptos);
    QFETCH(bool, conStockCero);
    QFETCH(QString, listados);
    TParamArticulosSinMovimientos p;
    p.Desde = QDate(2025, 3, 1);
    p.Hasta = QDate(2025, 3, 31);
    p.Tipos = tipos;
    p.PtosVta = ptos;
    p.ConStockCero = conStockCero;
    QCOMPARE(codigos(p).join(u','), listados);
}

void TstArticulosSinMovimientos::reporte()
{
    TParamArticulosSinMovimientos p;
    p.Desde = QDate(2025, 3, 1);
    p.Hasta = QDate(2025, 3, 31);
    p.Tipos = QStringLiteral("1");
    p.ConStockCero = false;
    TReporteCompuesto r;
    QVERIFY(ComponerRptArticulosSinMovimientos(p, r));
    // Checked before first() is called, which needs a list that isn't empty.
    QCOMPARE(r.paginas.size(), 1);
    const TPaginaReporte& pagina = r.paginas.first();
    QCOMPARE(pagina.Textos(QStringLiteral("Codigo")),
        (QStringList { QStringLiteral("A1"), QStringLiteral("A6"), QStringLiteral("A7") }));
    QCOMPARE(pagina.Texto(QStringLiteral("Cantidad")), QStringLiteral("Cantidad de Movimientos : 3"));
    QVERIFY(pagina.Texto(QStringLiteral("LineaTitulo"))
                .startsWith(QStringLiteral("Reporte - Articulos sin movimientos entre el ")));
    // Nothing listed: the no-result message and no report.
    p.Desde = p.Hasta = QDate(2030, 1, 1);
    // The date change alone would not empty the report: with no sales in 2030 the articles would
    // count as idle and be listed. State 22 takes them out, and the update after the call puts
    // them back to 20.
    m_firma.ejecutar("UPDATE Articulos SET Estado = 22 WHERE Id_Entidad = 1");
    QVERIFY(!ComponerRptArticulosSinMovimientos(p, r));
    m_firma.ejecutar("UPDATE Articulos SET Estado = 20 WHERE Id_Entidad = 1");
    QCOMPARE(m_msj.textos().size(), 1);
    m_msj.limpiar();
}

QTEST_MAIN(TstArticulosSinMovimientos)
#include "tst_ArticulosSinMovimientos.moc"
