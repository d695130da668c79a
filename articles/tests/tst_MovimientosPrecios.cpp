// The movements of one article and the cost and price update of one article, on a firm database
// made by the program's own creation routine: own companies 5 (active, branch 1) and 6, customer
// 200 and supplier 300. Kinds used: 27 a purchase invoice (brings stock in), 1 a sale invoice (takes
// it out), 6 an order (moves nothing).

#include "ActPreciosArticulo.h"
#include "ArticulosActPrecios.h"
#include "ArticulosMuestraMovDeArticulo.h"
#include "ArticulosRptArticulos.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "Empresas.h"
#include "MovimientosArticulo.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "qmkNumero.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QtTest>

namespace {

// One document line: its kind, quantity, unit price, exchange rate, whether it moved stock, its
// state and its company.
struct LineaDoc {
    // Also decides the usual company and the sign of the stored quantity, see insertarLineas().
    int tipo;
    // Written as a positive number in the tests; a sale is turned negative when it is stored.
    double cantidad;
    double precio;
    // Multiplies the price in the totals. A rate of 1 is stored with currency 'P', any other with
    // 'D'.
    double cotizacion = 1;
    bool afecto = true;
    // 20 is the state that counts; the tests use 22 and 3 for lines that must be left out.
    int estado = 20;
    int empresa = 0; // 0: the kind's usual company (300 for purchases, 200 otherwise)
    // Branch 1 is the active one, so a line with another value falls outside the query.
    int sucursal = 1;
};

using Lineas = QList<LineaDoc>;
using Saldos = QList<double>;
using Totales = QList<double>; // in, out, cost, price, average cost, average price

} // namespace

// The data tables carry this list as a column, so its type has to be known to Qt's meta-type
// system. The macro has to stand outside the unnamed namespace. Saldos and Totales are plain
// QList<double> and get no declaration.
Q_DECLARE_METATYPE(Lineas)

class TstMovimientosPrecios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void movimientos_data();
    void movimientos();
    void vistaDeUnaEmpresa();
    void verComprobanteSoloSiMueveStock();
    void pantallaConGrafico();

    void calculoPrecios_data();
    void calculoPrecios();
    void respuestaNoDejaElArticuloComoEstaba();
    void aceptarGrabaPreciosYFecha();
    void actualizacionAutomaticaSeUneALaTransaccion();

    void listaDeArticulos_data();
    void listaDeArticulos();
    void listaSoloDeEnteros();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int articulo(double costo, double recargo, double gravado = 100);
    void insertarLineas(int idArticulo, const Lineas& lineas);

    // Initialised in this order because m_firma takes m_db and m_msj refers to an object that
    // m_firma hands out.
    NvTestDb m_db { QStringLiteral("tst_movprecios"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    // Last document number given since init(). It is shared by the calls of one test, so a second
    // batch of lines continues the ids and dates instead of repeating them.
    int m_documentos = 0;
};

// Prepares what lasts for the whole run: the firm's tables, both companies, the customer and
// supplier, the active company and branch, and the hooks that say which kinds move stock. Articles
// and documents are left to each test, which adds them through articulo() and insertarLineas() or
// with its own SQL, then calls the routine or dialog and compares the result.
void TstMovimientosPrecios::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(5, 6), qPrintable(m_firma.error()));
    ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) VALUES "
             "(200, 5, 'C200', 'Almacén Don Pepe', 'C', 20), (300, 5, 'P300', 'Bulonera del Oeste', 'P', 20)");
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(5, 1));
    CreaDtModEmpresas();
    InicTasasIVAEntidad(5);
    // With both filters on, the tests expect a line of branch 2 and an article of company 6 to be
    // left out.
    UsuarioActivo.FiltraSisXEntActiva = true;
    UsuarioActivo.FiltraSisXSucActiva = true;
    // Kind 6 is in neither set, which is why an order is expected to have no document to view and
    // to count in no stock total.
    GanchosMovimientosArticulo::ingresanStock = [] { return SetOfTipoComprobante { 27 }; };
    GanchosMovimientosArticulo::egresanStock = [] { return SetOfTipoComprobante { 1 }; };
}

// Undoes initTestCase() in reverse: the hooks, then the companies module, and the firm's database
// last.
void TstMovimientosPrecios::cleanupTestCase()
{
    GanchosMovimientosArticulo::ingresanStock = nullptr;
    GanchosMovimientosArticulo::egresanStock = nullptr;
    LiberaDtModEmpresas();
    m_firma.liberar();
}

// Restarting the counter along with the emptied tables makes the first document of a test number 1
// again. Tests rely on it when they name document 2 or "0001-00000002" directly. The companies are
// not touched.
void TstMovimientosPrecios::init()
{
    ejecutar("TRUNCATE TABLE Articulos");
    ejecutar("TRUNCATE TABLE Ventas");
    ejecutar("TRUNCATE TABLE Facturas");
    m_documentos = 0;
    m_msj.limpiar();
}

void TstMovimientosPrecios::cleanup()
{
    m_firma.verificarSinMensajes();
}

// Stores prices 1 and 2, which do not follow from cost and markup: cost 50 with 30 % would give
// 65. A recalculation therefore shows at once in the row. The second markup is fixed at 20.
// Returns the new id, or 0 when the insert fails.
int TstMovimientosPrecios::articulo(double costo, double recargo, double gravado)
{
    TRArticulo a;
    InicArticulo(a);
    a.Codigo = QStringLiteral("A1");
    a.Descripcion = QStringLiteral("Tornillo 3/8");
    a.CostoUltimaCompra = costo;
    a.GravadoIVA = gravado;
    a.Recargos1 = recargo;
    a.Recargos2 = 20;
    a.PrecioVenta1 = 1;
    a.PrecioVenta2 = 2;
    if (!InsertaArticulo(a))
        return 0;
    return a.IdArticulo;
}

// Each line gets a header of its own numbered 0001-000000NN, dated one day after the previous.
void TstMovimientosPrecios::insertarLineas(int idArticulo, const Lineas& lineas)
{
    // A reference to the member, so the increment below outlives the call.
    int& n = m_documentos;
    for (const LineaDoc& l : lineas) {
        ++n;
        // An explicit company wins; otherwise kind 27 goes to supplier 300 and the other kinds to
        // customer 200.
        const int empresa = l.empresa ? l.empresa : (l.tipo == 27 ? 300 : 200);
        // Document 1 falls on 2 March, so 1 March has no documents and serves as the empty range
        // in movimientos(). Up to 30 documents fit before the month ends.
        const QString fecha = QDate(2026, 3, 1).addDays(n).toString(Qt::ISODate);
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, "
                                "NroPtoVta, NroComprobante, Fecha, Id_Empresa, Estado) VALUES (%1, 5, %2, %3, '1', "
                                "'%4', '%5', %6, %7)")
                     .arg(n)
                     .arg(l.sucursal)
                     .arg(l.tipo)
                     .arg(n)
                     .arg(fecha)
                     .arg(empresa)
                     .arg(l.estado));
        // The arg() calls fill the lowest marker left, so they must follow the marker numbers.
        // Here the branch comes first and the document second, the opposite of the insert above. A
        // sale of 4 is stored as -4, while purchases and orders keep their sign.
        ejecutar(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_Comprobante, Fecha, TipoComprobante, "
                                "Id_Empresa, Id_Articulo, DescripcionArticulo, Cantidad, Precio, CotizacionDivisa, "
                                "Divisa, AfectoStock, Estado) VALUES (5, %1, %2, '%3', %4, %5, %6, 'Tornillo', %7, "
                                "%8, %9, '%10', %11, %12)")
                     .arg(l.sucursal)
                     .arg(n)
                     .arg(fecha)
                     .arg(l.tipo)
                     .arg(empresa)
                     .arg(idArticulo)
                     .arg(l.tipo == 1 ? -l.cantidad : l.cantidad)
                     .arg(l.precio)
                     .arg(l.cotizacion)
                     .arg(l.cotizacion == 1 ? "P" : "D")
                     .arg(l.afecto ? 1 : 0)
                     .arg(l.estado));
    }
}

void TstMovimientosPrecios::movimientos_data()
{
    QTest::addColumn<Lineas>("lineas");
    QTest::addColumn<Saldos>("saldos");
    // The six totals follow the order given beside the Totales alias, and the balances have one
    // entry per listed line, in date order.
    QTest::addColumn<Totales>("totales");

    // 10 at 50 cost 500 and 4 at 100 bring 400. The balance goes to 10 and then 6, and the
    // averages return the unit values 50 and 100.
    QTest::newRow("compra 10 y venta 4") << Lineas { { 27, 10, 50 }, { 1, 4, 100 } } << Saldos { 10, 6 }
                                         << Totales { 10, 4, 500, 400, 50, 100 };
    // Goods sold by weight: the fraction stays in the quantities and the balance.
    QTest::newRow("2.5 conserva decimales") << Lineas { { 27, 2.5, 10 }, { 1, 1.25, 20 } } << Saldos { 2.5, 1.25 }
                                            << Totales { 2.5, 1.25, 25, 25, 10, 20 };
    // The sale is 1 unit at 3 with a rate of 1000, so both its total and its average are 3000. The
    // purchase keeps rate 1 and adds up to 20.
    QTest::newRow("linea en dolares") << Lineas { { 27, 2, 10 }, { 1, 1, 3, 1000 } } << Saldos { 2, 1 }
                                      << Totales { 2, 1, 20, 3000, 10, 3000 };
    // With no units sold the average price has nothing to divide by and must come out as 0.
    QTest::newRow("sin ventas promedio 0") << Lineas { { 27, 4, 25 } } << Saldos { 4 } << Totales { 4, 0, 100, 0, 25, 0 };
    // Deleted and annulled lines, lines of another branch and lines that moved no stock stay out.
    QTest::newRow("fuera del alcance") << Lineas { { 27, 10, 50 }, { 1, 3, 100, 1, true, 22 }, { 1, 2, 100, 1, true, 3 },
        { 1, 1, 100, 1, true, 20, 0, 2 }, { 1, 5, 100, 1, false } } << Saldos { 10 }
                                       << Totales { 10, 0, 500, 0, 50, 0 };
}

// Runs the query without a company, the view that lists the lines that moved stock, and checks the
// running balance, the totals and the signs of the quantities.
void TstMovimientosPrecios::movimientos()
{
    QFETCH(Lineas, lineas);
    QFETCH(Saldos, saldos);
    QFETCH(Totales, totales);
    const int id = articulo(50, 30);
    insertarLineas(id, lineas);
    // A line of another article on the same days is never listed.
    insertarLineas(id + 1, { { 27, 99, 1 } });

    TConsultaMovArticulo c;
    c.IdArticulo = id;
    c.Desde = QDate(2026, 3, 1);
    c.Hasta = QDate(2026, 3, 31);
    QList<TRMovArticulo> filas;
    TTotalesMovArticulo t;
    QVERIFY(LeerMovimientosArticulo(c, filas, t));
    // The balances are compared as a sequence, so a change in the order of the rows fails here
    // even if the totals still agree.
    Saldos obtenidos;
    for (const TRMovArticulo& f : filas)
        obtenidos << f.Saldo;
    QCOMPARE(obtenidos, saldos);
    const Totales calculados { t.TotalCantIngresos, t.TotalCantEgresos, t.TotalCosto, t.TotalPrecio, t.PromedioCosto(),
        t.PromedioPrecio() };
    QCOMPARE(calculados, totales);
    // Units in less units out: 10 - 4 = 6 in the first data row, the same as its last balance.
    QCOMPARE(t.Diferencia(), totales[0] - totales[1]);
    // The quantity columns are positive whatever sign the line stored, and only on their side.
    for (const TRMovArticulo& f : filas)
        QVERIFY(f.Ingreso.has_value() != f.Egreso.has_value() && f.Ingreso.value_or(1) > 0 && f.Egreso.value_or(1) > 0);

    // Dates outside the range leave every line out.
    c.Hasta = QDate(2026, 3, 1);
    // filas and t still hold the first result, so this also checks that the routine empties them
    // when nothing is found.
    QVERIFY(LeerMovimientosArticulo(c, filas, t));
    QVERIFY(filas.isEmpty());
    QCOMPARE(t.PromedioPrecio(), 0.0);
}

// With a company given, the list also takes lines that moved no stock, as the order here does.
// Which prices are shown depends on the kind of document being edited, passed in TipoComprobante.
void TstMovimientosPrecios::vistaDeUnaEmpresa()
{
    const int id = articulo(50, 30);
    // An order to the customer (no stock moved), a sale to it, a sale to another customer.
    insertarLineas(id, { { 6, 3, 90, 1, false }, { 1, 2, 100 }, { 1, 7, 100, 1, true, 20, 201 } });
    // Document 2 is the sale to customer 200. Its price goes from 100 to 90 with the 10 % and from
    // 90 to 45 with the 50 %.
    ejecutar("UPDATE Ventas SET Descuento = 10, DescuentoTotal = 50 WHERE Id_Comprobante = 2");

    TConsultaMovArticulo c;
    c.IdArticulo = id;
    c.IdEmpresa = 200;
    c.TipoComprobante = 1;
    c.Desde = QDate(2026, 3, 1);
    c.Hasta = QDate(2026, 3, 31);
    QList<TRMovArticulo> filas;
    TTotalesMovArticulo t;
    QVERIFY(LeerMovimientosArticulo(c, filas, t));
    // The order and the sale to customer 200; the sale to 201 is left out.
    QCOMPARE(filas.size(), 2);
    QCOMPARE(filas[0].CodEmpresa, QStringLiteral("C200"));
    QCOMPARE(filas[1].NroComprobanteLegal, QStringLiteral("0001-00000002"));
    // Editing a sale, the order is not priced; the sale's price takes both discounts in turn.
    QVERIFY(!filas[0].Precio.has_value());
    QCOMPARE(filas[1].PrecioSD.value_or(-1), 100.0);
    QCOMPARE(filas[1].Precio.value_or(-1), 45.0);
    // Two units at the discounted 45. The order adds nothing, as it has no price in this view.
    QCOMPARE(t.TotalPrecio, 90.0);

    // Editing an order, every line is priced as a sale.
    c.TipoComprobante = 6;
    QVERIFY(LeerMovimientosArticulo(c, filas, t));
    QCOMPARE(filas[0].Precio.value_or(-1), 90.0);
    // The supplier's code is the one of a purchase line.
    insertarLineas(id, { { 27, 1, 5 } });
    // The purchase just added went to supplier 300 by default, and it is the one line of that
    // company.
    c.IdEmpresa = 300;
    QVERIFY(LeerMovimientosArticulo(c, filas, t));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].CodEmpresa, QStringLiteral("P300"));
}

// The answer comes from the kind and the id in the row: init() emptied the document tables, so
// document 9 does not exist and yet kinds 27 and 1 are accepted.
void TstMovimientosPrecios::verComprobanteSoloSiMueveStock()
{
    TRMovArticulo f;
    f.IdComprobante = 9;
    const struct {
        quint8 tipo;
        bool puede;
    } casos[] = { { 27, true }, { 1, true }, { 6, false } };
    for (const auto& caso : casos) {
        f.TipoComprobante = caso.tipo;
        QCOMPARE(PuedeVerComprobanteMov(f), caso.puede);
    }
    // Without a document id there is nothing to show, even for a kind that moves stock.
    f.IdComprobante = 0;
    f.TipoComprobante = 27;
    QVERIFY(!PuedeVerComprobanteMov(f));
}

// The lambda gathers the visible texts while the dialog is open, and they are compared in one go
// after exec() returns.
void TstMovimientosPrecios::pantallaConGrafico()
{
    const int id = articulo(50, 30);
    insertarLineas(id, { { 27, 10, 50 }, { 1, 4, 100 } });
    TConsultaMovArticulo c;
    c.IdArticulo = id;
    c.Desde = QDate(2026, 3, 1);
    c.Hasta = QDate(2026, 3, 31);
    QStringList vistos;
    std::unique_ptr<QDialog> form(CrearArticulosMuestraMovDeArticulo(c, QStringLiteral("Movimientos de (A1) Tornillo")));
    alAbrirse([&](QDialog* d) {
        vistos << hijo<QLabel>(d, "LblDiferencia")->text() << hijo<QLabel>(d, "LblPromedioPrecio")->text();
        auto* grilla = hijo<QTableView>(d, "GrdMovimientos");
        vistos << QString::number(grilla->model()->rowCount());
        auto* ver = hijo<QPushButton>(d, "BtnVerComprobante");
        // No document viewer in this program: nothing to open.
        vistos << (ver->isEnabled() ? QStringLiteral("ver") : QStringLiteral("sin ver"));
        // The same button shows and hides the chart. While the chart is visible the document
        // button is hidden, and the caption names the next action.
        auto* grafico = hijo<QPushButton>(d, "BtnGrafico");
        grafico->click();
        auto* vista = hijo<QChartView>(d, "ChartMovimientos");
        QVERIFY(vista->isVisible() && !ver->isVisible());
        QStringList series;
        for (QAbstractSeries* s : vista->chart()->series())
            series << s->name() + u'=' + QString::number(static_cast<QLineSeries*>(s)->count());
        vistos << grafico->text() << series.join(u',');
        // An optional pause for watching the chart; when the variable is not set the wait is 0 ms.
        QTest::qWait(qEnvironmentVariableIntValue("NV_PAUSA_DIALOGOS"));
        grafico->click();
        vistos << grafico->text();
        // Closes the dialog, which lets exec() return to the test.
        pulsar(d, Qt::Key_Escape);
    });
    form->exec();
    // 6 is 10 - 4 and 100 the average sale price. One purchase and one sale leave one point in
    // each of the four series.
    QCOMPARE(vistos,
        (QStringList { TextoImporte(6), TextoImporte(100), "2", "sin ver", "Ocultar Gráfico",
            "P.U.Venta=1,P.U.Costo=1,Ingresos=1,Egresos=1", "Mostrar Gráfico" }));
}

namespace {
// XCosto gets prices from cost and markup, XVenta gets markups from cost and prices, and Final
// gets the net price from a typed final one.
enum class Accion { XCosto, XVenta, Final };
}
Q_DECLARE_METATYPE(Accion)

void TstMovimientosPrecios::calculoPrecios_data()
{
    // calculoPrecios() starts from price 104, markup 30 and VAT 21. The taxed amount is the given
    // percentage of the net price, VAT is taken on that amount, and the final price adds taxed
    // amount, VAT and internal tax.
    QTest::addColumn<double>("gravado");
    QTest::addColumn<double>("impFijo");
    QTest::addColumn<double>("impPorc");
    QTest::addColumn<double>("costo");
    QTest::addColumn<Accion>("accion");
    QTest::addColumn<double>("final"); // typed on row 1 for Accion::Final
    // Row 1 afterwards: net price, markup, taxed, VAT, internal tax, final.
    QTest::addColumn<QList<double>>("fila");
    QTest::addColumn<QString>("tituloImpInt");

    const QString fijoYPorc = QStringLiteral("Imp.Int.\r\nImporte Fijo");
    // 100 plus 30 % is 130, its VAT is 27.30 and the sum is 157.30.
    QTest::newRow("157.30") << 100.0 << 0.0 << 0.0 << 100.0 << Accion::XCosto << 0.0
                            << QList<double> { 130, 30, 130, 27.3, 0, 157.3 } << fijoYPorc;
    // Half of 130 is taxed: 65 plus 13.65 of VAT. The untaxed half does not enter the final price.
    QTest::newRow("gravado 50 da 78.65") << 50.0 << 0.0 << 0.0 << 100.0 << Accion::XCosto << 0.0
                                         << QList<double> { 130, 30, 65, 13.65, 0, 78.65 } << fijoYPorc;
    // The fixed 5 is added after VAT, which stays at 27.3: 130 + 27.3 + 5 = 162.3.
    QTest::newRow("impuesto interno fijo 5") << 100.0 << 5.0 << 0.0 << 100.0 << Accion::XCosto << 0.0
                                             << QList<double> { 130, 30, 130, 27.3, 5, 162.3 }
                                             << QStringLiteral("Imp.Int Fijo");
    // 10 % of 130 is 13, again outside the VAT base, and the title now carries the percentage.
    QTest::newRow("impuesto interno 10 %") << 100.0 << 0.0 << 10.0 << 100.0 << Accion::XCosto << 0.0
                                           << QList<double> { 130, 30, 130, 27.3, 13, 170.3 }
                                           << QStringLiteral("Imp.Int% \r10");
    // 121 / 1.21 = 100 net, which over a cost of 80 is a markup of 25.
    QTest::newRow("final 121 da neto 100") << 100.0 << 0.0 << 0.0 << 80.0 << Accion::Final << 121.0
                                           << QList<double> { 100, 25, 100, 21, 0, 121 } << fijoYPorc;
    // Half taxed: the net price is twice the taxed amount, so the final typed comes back.
    QTest::newRow("final en articulo al 50 %") << 50.0 << 0.0 << 0.0 << 80.0 << Accion::Final << 60.5
                                               << QList<double> { 100, 25, 50, 10.5, 0, 60.5 } << fijoYPorc;
    // Nothing taxed: no net price gives a final, and the one stored stays.
    QTest::newRow("final en articulo no gravado") << 0.0 << 0.0 << 0.0 << 80.0 << Accion::Final << 60.5
                                                  << QList<double> { 104, 30, 0, 0, 0, 0 } << fijoYPorc;
    // A markup over a cost of 0 cannot be divided out, so -100 is the expected result. The price
    // stays at 104 and its breakdown is still computed: 104 + 21.84 = 125.84.
    QTest::newRow("costo 0 da recargo -100") << 100.0 << 0.0 << 0.0 << 0.0 << Accion::XVenta << 0.0
                                             << QList<double> { 104, -100, 104, 21.84, 0, 125.84 } << fijoYPorc;
}

void TstMovimientosPrecios::calculoPrecios()
{
    QFETCH(double, gravado);
    QFETCH(double, impFijo);
    QFETCH(double, impPorc);
    QFETCH(double, costo);
    QFETCH(Accion, accion);
    QFETCH(double, final);
    QFETCH(QList<double>, fila);
    QFETCH(QString, tituloImpInt);

    TRArticulo a;
    a.GravadoIVA = gravado;
    a.ImpIntFijo = impFijo;
    a.ImpIntPorc = impPorc;
    a.PrecioVenta1 = 104;
    a.Recargos1 = 30;
    // The second row gets values of its own so that the Final case can tell whether it was
    // touched.
    a.PrecioVenta2 = 7;
    a.Recargos2 = 40;
    TCalculoPrecios c;
    c.Cargar(a, 21);
    c.NuevoCosto = costo;
    switch (accion) {
    case Accion::XCosto:
        c.CalcularXCosto();
        break;
    case Accion::XVenta:
        c.CalcularXVenta();
        break;
    case Accion::Final:
        // Rows count from 0 here, so index 0 is the "row 1" of the data table.
        c.PrecioDesdeFinal(0, final);
        // Another row is left as it was.
        QCOMPARE(c.Precios[1], 7.0);
        QCOMPARE(c.Recargos[1], 40.0);
        break;
    }
    const TDesglosePrecio d = c.Desglose(0);
    const QList<double> obtenida { c.Precios[0], c.Recargos[0], d.Gravado, d.Iva, d.ImpInt, d.Final };
    // An absolute tolerance, because sums such as 27.3 are not exact in binary and several
    // expected values are 0, where a relative comparison is of no use.
    for (int i = 0; i < fila.size(); ++i)
        QVERIFY2(qAbs(obtenida[i] - fila[i]) < 1e-9,
            qPrintable(QStringLiteral("columna %1: %2 en lugar de %3").arg(i).arg(obtenida[i]).arg(fila[i])));
    QCOMPARE(c.TituloImpInt(), tituloImpInt);
}

namespace {

// Puts the price columns into one text, so a single comparison covers them. CONCAT_WS skips NULL
// values, hence the '-' that keeps the place of a date not yet set.
QString columnasPrecio(NvTestDb& db, int id)
{
    return db.valor(QStringLiteral("SELECT CONCAT_WS('|', CostoUltimaCompra, PrecioVenta1, Recargos1, PrecioVenta2, "
                                   "Recargos2, IFNULL(FechaCambioPrecio, '-')) FROM Articulos WHERE Id_Articulo = %1")
                        .arg(id))
        .toString();
}

} // namespace

// Goes as far as the confirmation question and answers No: the new prices were on screen, but the
// stored row must be the same text as before.
void TstMovimientosPrecios::respuestaNoDejaElArticuloComoEstaba()
{
    const int id = articulo(50, 30);
    const QString antes = columnasPrecio(m_db, id);
    TRArticulo a;
    // The id is the one field filled in. The 260 expected below needs the stored markup of 30, so
    // the dialog has to read the article itself.
    a.IdArticulo = id;
    bool aceptarDeshabilitado = false;
    alAbrirse([&](QDialog* d) {
        // F2 with "&Aceptar [F2]" disabled does nothing.
        pulsar(d, Qt::Key_F2);
        aceptarDeshabilitado = d->isVisible() && !hijo<QPushButton>(d, "BtnAceptar")->isEnabled();
        auto* costo = hijo<QDoubleSpinBox>(d, "EdtCosto");
        costo->setFocus();
        costo->setValue(200);
        // setValue() does not emit editingFinished(), so the signal is sent by hand as if the user
        // had left the field.
        emit costo->editingFinished();
        hijo<QPushButton>(d, "BtnCalcularXCosto")->click();
        // The new cost of 200 plus the 30 % markup.
        QCOMPARE(hijo<QDoubleSpinBox>(d, "EdtPrecio1")->value(), 260.0);
        // The reply is queued before the key press, because the question appears while F2 is being
        // handled.
        m_msj.responder(mrNo);
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirArticulosActPrecios(a, true, 0), int(mrCancel));
    QVERIFY(aceptarDeshabilitado);
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Actualiza los Precios ?") });
    QCOMPARE(columnasPrecio(m_db, id), antes);
    m_msj.limpiar();

    // An article that does not exist.
    a.IdArticulo = id + 50;
    // The table holds one article, so id + 50 matches none; the call ends with 0 and a message.
    QCOMPARE(AbrirArticulosActPrecios(a, true, 0), 0);
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("No Existe el Artículo") });
    m_msj.limpiar();
}

// Covers the refusal and the acceptance in one dialog: the first F2 comes after a typed final
// price and is turned down, the second after a recalculation and is confirmed.
void TstMovimientosPrecios::aceptarGrabaPreciosYFecha()
{
    const int id = articulo(50, 30);
    TRArticulo a;
    a.IdArticulo = id;
    alAbrirse([&](QDialog* d) {
        // A final price typed is no recalculation: acceptance is refused until one is done.
        hijo<QCheckBox>(d, "ChkCalculaAlEditar")->setChecked(true);
        auto* final2 = hijo<QDoubleSpinBox>(d, "EdtFinal2");
        final2->setValue(121);
        emit final2->editingFinished();
        // 121 / 1.21 with the article fully taxed.
        QCOMPARE(hijo<QDoubleSpinBox>(d, "EdtPrecio2")->value(), 100.0);
        pulsar(d, Qt::Key_F2);
        // The refused F2 must leave the dialog open for the steps that follow.
        QVERIFY(d->isVisible());
        hijo<QPushButton>(d, "BtnCalcularXVenta")->click();
        m_msj.responder(mrYes);
        pulsar(d, Qt::Key_F2);
    });
    // The cost comes from the purchase line, read-only.
    QCOMPARE(AbrirArticulosActPrecios(a, false, 80), int(mrOk));
    QCOMPARE(m_msj.textos(),
        (QStringList { QStringLiteral("No ha recalculado los Precios luego de modificarlos."),
            QStringLiteral("Actualiza los Precios ?") }));
    m_msj.limpiar();
    // Today's date is read as text from the server, in the form in which columnasPrecio() returns
    // the stored one.
    const QString hoy = valor("SELECT CAST(CURDATE() AS CHAR)").toString();
    // Markup of row 1 from 1 over 80; row 2 from 100 over 80.
    QCOMPARE(columnasPrecio(m_db, id),
        QStringLiteral("80.000000000|1.000000000|-98.750000000|100.000000000|25.000000000|") + hoy);
}

// The version without a dialog returns 1 when it updates and 0 for an id of 0 or an unknown
// article. It has to work both inside a transaction opened by the caller and on its own.
void TstMovimientosPrecios::actualizacionAutomaticaSeUneALaTransaccion()
{
    const int id = articulo(50, 30);
    QCOMPARE(AbrirArticulosActPreciosCosto(0, 10), 0);
    QCOMPARE(AbrirArticulosActPreciosCosto(id + 50, 10), 0);
    const QString antes = columnasPrecio(m_db, id);
    {
        // The purchase save that calls it is given up: nothing of the update stays.
        TransaccionSQL t(ConexionDtMod(), QStringLiteral("Prueba"));
        QVERIFY(t.ok());
        // Runs on the connection where t is open. Had the update been committed separately,
        // deshacer() could not take it back and the comparison below would fail.
        QCOMPARE(AbrirArticulosActPreciosCosto(id, 200), 1);
        t.deshacer();
    }
    QCOMPARE(columnasPrecio(m_db, id), antes);
    // The same call with no transaction around it; now the change has to stay.
    QCOMPARE(AbrirArticulosActPreciosCosto(id, 200), 1);
    const QString hoy = valor("SELECT CAST(CURDATE() AS CHAR)").toString();
    // The markups are kept and the prices follow the new cost: 200 plus 30 % is 260 and 200 plus
    // 20 % is 240.
    QCOMPARE(columnasPrecio(m_db, id),
        QStringLiteral("200.000000000|260.000000000|30.000000000|240.000000000|20.000000000|") + hoy);
}

void TstMovimientosPrecios::listaDeArticulos_data()
{
    // Chooses between a list of article ids and a list of categories as the source of the report.
    QTest::addColumn<bool>("porIds");
    QTest::addColumn<bool>("porDescripcion");
    QTest::addColumn<bool>("conCosto");
    QTest::addColumn<QStringList>("codigos");

    // Listed, of company 5 and not deleted: "9", "10" and "B"; the rest never shows.
    QTest::newRow("ids por codigo") << true << false << true << QStringList { "10", "9", "B" };
    // Codes right-aligned: shorter codes first, so "B" comes before "10".
    QTest::newRow("rubros por codigo") << false << false << true << QStringList { "9", "B", "10" };
    // Arandela, Bulón, Clavo in order of description, which belong to codes 9, 10 and B.
    QTest::newRow("rubros por descripcion sin costo") << false << true << false << QStringList { "9", "10", "B" };
}

// Inserts three articles that belong in the report and three that fail one condition each: not
// listed, of the other company, or deleted. Both ways of selecting must leave those three out.
void TstMovimientosPrecios::listaDeArticulos()
{
    QFETCH(bool, porIds);
    QFETCH(bool, porDescripcion);
    QFETCH(bool, conCosto);
    QFETCH(QStringList, codigos);
    // Code, description, category, listed, own company, state.
    const struct {
        const char* codigo;
        const char* descripcion;
        int rubro;
        bool enLista;
        int entidad;
        int estado;
    } articulos[] = { { "10", "Bulón", 1, true, 5, 20 }, { "9", "Arandela", 2, true, 5, 20 },
        { "B", "Clavo", 1, true, 5, 20 }, { "1", "Fuera de lista", 1, false, 5, 20 },
        { "2", "De la otra firma", 1, true, 6, 20 }, { "3", "Borrado", 1, true, 5, 22 } };
    // Collects the ids of all six, so in the data row that selects by id the report has to discard
    // the unwanted ones itself.
    QStringList ids;
    for (const auto& a : articulos) {
        ejecutar(QStringLiteral("INSERT INTO Articulos (Id_Entidad, Codigo, Descripcion, Rubro, EstaEnLista, "
                                "CostoUltimaCompra, PrecioVenta1, Estado) VALUES (%1, '%2', '%3', %4, %5, 12.5, 20, %6)")
                     .arg(a.entidad)
                     .arg(QString::fromLatin1(a.codigo), QString::fromUtf8(a.descripcion))
                     .arg(a.rubro)
                     .arg(a.enLista ? 1 : 0)
                     .arg(a.estado));
        // MySQL keeps this value per connection, so it has to be read on the connection that ran
        // the insert, before another one follows.
        ids << valor("SELECT LAST_INSERT_ID()").toString();
    }
    TParamRptArticulos p;
    p.PorDescripcion = porDescripcion;
    // In lower case on purpose of the check: the column name has to be accepted whatever its case,
    // as the mixed-case form is in listaSoloDeEnteros().
    p.ColumnaPrecio = QStringLiteral("precioventa1");
    if (porIds)
        p.Ids = ids.join(u',');
    else
        p.Rubros = QStringLiteral("1,2");
    TReporteCompuesto r;
    QVERIFY(ComponerRptArticulos(p, conCosto, QStringLiteral("Reporte"), QStringLiteral("Articulos"),
        QStringLiteral("Precio Público"), r));
    QCOMPARE(r.paginas.size(), 1);
    const TPaginaReporte& pagina = r.paginas.first();
    QStringList obtenidos;
    // Right-aligned codes carry leading blanks, so they are trimmed before comparing.
    for (const QString& c : pagina.Textos(QStringLiteral("Codigo")))
        obtenidos << c.trimmed();
    QCOMPARE(obtenidos, codigos);
    QCOMPARE(pagina.Texto(QStringLiteral("TituloPrecio")), QStringLiteral("Precio Público"));
    // Without cost the heading must be empty as well as the column values.
    QCOMPARE(pagina.Texto(QStringLiteral("TituloCostoUltimaCompra")), conCosto ? QStringLiteral("Costo") : QString());
    for (const QString& costo : pagina.Textos(QStringLiteral("CostoUltimaCompra")))
        QVERIFY(conCosto ? !costo.isEmpty() : costo.isEmpty());
    QCOMPARE(pagina.Textos(QStringLiteral("Precio")).size(), codigos.size());
}

// The id list and the price column become part of the SQL text, so both are filtered: the list to
// whole numbers and the column to known price names.
void TstMovimientosPrecios::listaSoloDeEnteros()
{
    // The text is split at the commas and a piece counts only when it is entirely a number.
    // "40);DROP TABLE Articulos;--" is dropped whole and not cut down to 40.
    QCOMPARE(ListaEnteros(QStringLiteral(" 12, 7 ,x,40);DROP TABLE Articulos;--,3")), QStringLiteral("12,7,3"));
    QCOMPARE(ListaEnteros(QStringLiteral("1) OR (1=1")), QString());
    TParamRptArticulos p;
    p.Ids = QStringLiteral("1) OR (1=1");
    p.ColumnaPrecio = QStringLiteral("PrecioVenta1");
    // A list with no valid id gives no statement at all, instead of one that selects without a
    // condition.
    QVERIFY(SqlArticulosRptArticulos(p).isEmpty());
    // A price type naming no price column gives no statement.
    p.Ids = QStringLiteral("1");
    p.ColumnaPrecio = QStringLiteral("Codigo");
    // Codigo is a real column of the table, so existing there is not enough to be accepted as a
    // price.
    QVERIFY(SqlArticulosRptArticulos(p).isEmpty());
    p.ColumnaPrecio = QStringLiteral("PrecioVenta2");
    QVERIFY(SqlArticulosRptArticulos(p).contains(QStringLiteral("A.PrecioVenta2")));

    // Nothing matches: the "no result" message and no report.
    TReporteCompuesto r;
    QVERIFY(!ComponerRptArticulos(p, true, QString(), QString(), QString(), r));
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
    m_msj.limpiar();
}

QTEST_MAIN(TstMovimientosPrecios)
#include "tst_MovimientosPrecios.moc"
