// Production orders against a firm database: the documents routines are the real ones; each test
// starts a fresh order on the working copies.

#include "ConsultaSQL.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesDetalle.h"
#include "DtModComprobantesNumeracion.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "Produccion.h"
#include "ProduccionABM.h"
#include "ProduccionPpal.h"
#include "StockArticulos.h"
#include "TiposComprobantes.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace G = GanchosProduccion;

namespace {
// These ids match the rows that initTestCase inserts. One unit of the product takes 1 of input A
// and 4 of input B, and most of the quantities expected below follow from that.
constexpr int kProducto = 10;
constexpr int kInsumoA = 11;
constexpr int kInsumoB = 12;
// This article does have an input, so that the missing stock control is the only reason to reject
// it. The next one is the reverse case: it keeps stock but has no inputs.
constexpr int kSinStock = 20;
constexpr int kSinInsumos = 21;
constexpr int kPedido = 500;
} // namespace

class TstProduccion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_firma.liberar(); }
    void init();
    void cleanup() { m_firma.verificarSinMensajes(); }

    void ordenSinArticulosConSuComprobante();
    void articulosRechazados_data();
    void articulosRechazados();
    void pedidoYaAsignado();
    void pedidoSumaLineasDeUnArticulo();
    void finalizarConPendientes();
    void faltanteAvisaYMueveStock();
    void falloEntreMovimientosNoTocaStock();
    void reordenarNoModifica();
    void limiteDeArticulos();
    void eliminarMarcaTodasLasFilas();
    void confirmarDesdeElEditorActualizaCosto();
    void pantallas();

private:
    // This reads over the test's own connection and so sees only what was saved to the real
    // tables. For rows that are still in the working copies, copia has to be used.
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // The working copies are temporary tables of the program's connection.
    static QVariant copia(const QString& sql) { return ValorSQL(sql, QStringLiteral("prueba"), QString()); }
    int contar(const QString& sql) { return m_db.valor(sql).toInt(); }
    // Only the article and the quantity are set. The other fields keep their defaults, as
    // AgregarArticulo needs no more than these two from the tests.
    static TRCompDetalle linea(int idArticulo, double cantidad)
    {
        TRCompDetalle d;
        d.IdArticulo = idArticulo;
        d.Cantidad = cantidad;
        return d;
    }
    // A saved order with the product, ready to be confirmed.
    void ordenGuardadaConProducto(TProduccionEdicion& p, double cantidad);

    NvTestDb m_db { QStringLiteral("tst_produccion"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstProduccion::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
    m_firma.ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')");
    // The last costs of the inputs are chosen for easy sums: one table takes 1 × 100 plus 4 × 25,
    // which is 200. The product itself starts with a cost of 0.
    m_firma.ejecutar(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, ManejaStock, "
        "CostoUltimaCompra, Id_Unidad, Estado) VALUES "
        "(10, 1, 'MESA', 'Mesa', TRUE, 0, 7, 20), (11, 1, 'TABLA', 'Tabla', TRUE, 100, 7, 20), "
        "(12, 1, 'PATA', 'Pata', TRUE, 25, 7, 20), (20, 1, 'SERV', 'Servicio', FALSE, 0, 7, 20), "
        "(21, 1, 'CLAVO', 'Clavo', TRUE, 1, 7, 20)");
    m_firma.ejecutar(
        "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) VALUES "
        "(1, 10, 11, 1, 20), (1, 10, 12, 4, 20), (1, 20, 11, 1, 20)");
    // A customer order (kind 6, not invoiced) with the product on two lines and an article that
    // cannot be produced.
    m_firma.ejecutar(
        "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_PtoVta, TipoComprobante, NroPtoVta, "
        "NroComprobante, Fecha, Estado) VALUES (500, 1, 1, 6, '0001', '77', '2025-05-01', 8)");
    m_firma.ejecutar(
        "INSERT INTO Ventas (Id_Comprobante, Id_Entidad, TipoComprobante, Id_Articulo, Cantidad, Estado) "
        "VALUES (500, 1, 6, 10, 2, 8), (500, 1, 6, 10, 3, 8), (500, 1, 6, 21, 9, 8)");
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});

    // The production code reaches the documents through these hooks, so they have to be set before
    // the first order is saved. This one also fixes point of sale 1, the one for which init writes
    // a numbering row.
    G::proxNroComprobante = [](quint8 tipo, TRComprobante& c) {
        c.IdPtoVta = 1;
        return GetProxNroComprobante(TREmpresa {}, tipo, c);
    };
    G::insertaComprobante = [](TRComprobante& c) { return InsertaComprobante(c); };
    G::insertaRenglones = [](const TRComprobante& cab, TARCompDetalle& lineas) {
        return InsertaVentasDeComprobante(cab, lineas);
    };
    G::leerComprobante = [](int id, TRComprobante& c) { return LeerComprobante(id, c); };
    G::nombreAbrevYNro = [](int id) { return GetNombreAbrevYNroComprobante(id); };
    G::nroLegal = [](int id) { return GetNroComprobanteFormateado(id); };
}

// Leaves no orders, stock or production documents before each test. Articles, inputs and the
// customer order stay from initTestCase, so a test that adds to those has to remove its own rows.
void TstProduccion::init()
{
    for (const char* t :
        { "Produccion", "ProduccionArticulos", "ProduccionArticulosInsumos", "Stock", "StockInx" })
        m_firma.ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Only kind 43, the production document, is deleted. Without the condition the customer order
    // 500 would be lost for the tests that assign it.
    m_firma.ejecutar("DELETE FROM Facturas WHERE TipoComprobante = 43");
    m_firma.ejecutar("DELETE FROM Ventas WHERE TipoComprobante = 43");
    m_firma.ejecutar("DELETE FROM NumeradoresComprobantes");
    m_firma.ejecutar(
        "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro, EsAutoIncremental) VALUES "
        "(1, 43, 1, FALSE)");
    // The trigger is normally dropped by the test that creates it. This covers a run where that
    // test stopped early, since the trigger would block the product's stock in all the later ones.
    m_firma.ejecutar("DROP TRIGGER IF EXISTS tst_FallaStockProducto");
    m_msj.limpiar();
}

// Leaves p on an order that was saved and then opened again by its id. The second Preparar
// matters: it fills the working copies from the stored rows, so the tests start from an existing
// order and not from a new one.
void TstProduccion::ordenGuardadaConProducto(TProduccionEdicion& p, double cantidad)
{
    QVERIFY(p.Preparar(0));
    QCOMPARE(p.AgregarArticulo(linea(kProducto, cantidad)), TAgregaArticulo::Agregado);
    QVERIFY(p.Guardar());
    QVERIFY(p.Preparar(p.IdProduccion()));
}

// Saving an order without articles is allowed. It still gets a document of kind 43 with state 20,
// without any lines, while the order itself is stored with state 5.
void TstProduccion::ordenSinArticulosConSuComprobante()
{
    TProduccionEdicion p;
    QVERIFY(p.Preparar(0));
    QCOMPARE(p.Modo(), quint8(3));
    QVERIFY(p.Guardar());
    QVERIFY(p.IdProduccion() != 0);
    const int idComp = valor(QStringLiteral("SELECT Id_Comprobante FROM Produccion WHERE Id_Produccion = %1")
                                 .arg(p.IdProduccion()))
                           .toInt();
    QCOMPARE(valor(QStringLiteral(
                       "SELECT CONCAT(TipoComprobante, '|', Estado) FROM Facturas WHERE Id_Comprobante = %1")
                       .arg(idComp))
                 .toString(),
        QStringLiteral("43|20"));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = %1").arg(idComp)), 0);
    QCOMPARE(
        valor(QStringLiteral("SELECT Estado FROM Produccion WHERE Id_Produccion = %1").arg(p.IdProduccion()))
            .toInt(),
        5);
    // Saving clears the mark for pending changes, so the order counts as unchanged until the next
    // edit.
    QVERIFY(!p.Modificado());
    // The description offered names the document and its purpose.
    QVERIFY(p.DescripcionPropuesta().endsWith(QStringLiteral(" para Stock")));
    // The description goes straight to the table: the query below finds it without another call to
    // Guardar.
    QVERIFY(p.FijarDescripcion(QStringLiteral("Mesas de junio")));
    QCOMPARE(valor(QStringLiteral("SELECT Descripcion FROM Produccion WHERE Id_Produccion = %1")
                       .arg(p.IdProduccion()))
                 .toString(),
        QStringLiteral("Mesas de junio"));
}

void TstProduccion::articulosRechazados_data()
{
    // The expected result travels as an int, because a column of the enum type would first need a
    // metatype registration. The test casts the real result in the same way.
    QTest::addColumn<int>("articulo");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("repetido") << kProducto << int(TAgregaArticulo::Repetido)
                              << QStringLiteral("El Artículo (MESA) ya se encuentra asignado.");
    QTest::newRow("sin stock") << kSinStock << int(TAgregaArticulo::SinStock)
                               << QStringLiteral("El Artículo (SERV) no maneja Stock, imposible producir.");
    QTest::newRow("sin insumos") << kSinInsumos << int(TAgregaArticulo::SinInsumos)
                                 << QStringLiteral(
                                        "El Artículo (CLAVO) no posee Insumos, imposible producir.");
}

void TstProduccion::articulosRechazados()
{
    QFETCH(int, articulo);
    QFETCH(int, resultado);
    QFETCH(QString, mensaje);
    TProduccionEdicion p;
    QVERIFY(p.Preparar(0));
    // The product is added first in each row. This is what makes the "repetido" row a repetition,
    // and it gives the others an order whose content must survive the refusal.
    QCOMPARE(p.AgregarArticulo(linea(kProducto, 2)), TAgregaArticulo::Agregado);
    QCOMPARE(int(p.AgregarArticulo(linea(articulo, 1))), resultado);
    QCOMPARE(m_msj.textos(), QStringList { mensaje });
    m_msj.limpiar();
    // The refused article must leave no row behind. State 22 marks deleted rows in the working
    // copies, so they are not counted.
    QCOMPARE(copia("SELECT COUNT(*) FROM ProduccionArticulosTMP WHERE NOT(Estado = 22)").toInt(), 1);
    // The product's tree: both inputs for 2 units, costed from their last purchase.
    QCOMPARE(copia("SELECT GROUP_CONCAT(Id_ArtInsumo, ':', CAST(Cantidad AS SIGNED) ORDER BY Id_ArtInsumo) "
                   "FROM ProduccionArticulosInsumosTMP WHERE NOT(Estado = 22)")
                 .toString(),
        QStringLiteral("11:2,12:8"));
    // 2 units take 2 × 100 of input A and 8 × 25 of input B: 200 + 200 = 400. The figure is for
    // the whole quantity, not for one unit.
    QCOMPARE(p.CostoInsumos(kProducto), 400.0);
}

void TstProduccion::pedidoYaAsignado()
{
    // Another order that already holds the customer order is written directly to the table, in
    // state 5, so it counts as being in use.
    m_firma.ejecutar(
        "INSERT INTO Produccion (Id_Entidad, Id_CompPedido, TipoFinalidad, Estado) VALUES (1, 500, 2, 5)");
    TProduccionEdicion p;
    QVERIFY(p.Preparar(0));
    QCOMPARE(p.AsignarPedido(kPedido), TAsignaPedido::YaAsignado);
    // The message shows the full legal number: '0001' and '77' from the fixture become
    // 0001-00000077.
    QCOMPARE(m_msj.textos(),
        QStringList { QStringLiteral("El Pedido 0001-00000077, ya se encuentra asignado a otra Producion") });
    m_msj.limpiar();
    // An annulled order does not hold it.
    m_firma.ejecutar("UPDATE Produccion SET Estado = 3");
    // The same object is asked again after the refusal, which shows that a failed assignment does
    // not spoil the order being edited.
    QCOMPARE(p.AsignarPedido(kPedido), TAsignaPedido::Asignado);
}

// The customer order has the product on two lines, 2 and 3, which become one row of 5. Its third
// article has no inputs and is left out without a message, since cleanup would fail on one.
void TstProduccion::pedidoSumaLineasDeUnArticulo()
{
    TProduccionEdicion p;
    QVERIFY(p.Preparar(0));
    QCOMPARE(p.AsignarPedido(kPedido), TAsignaPedido::Asignado);
    QVERIFY(p.Modificado());
    QCOMPARE(
        copia("SELECT GROUP_CONCAT(Id_Articulo, ':', CAST(Cantidad AS SIGNED)) FROM ProduccionArticulosTMP "
              "WHERE NOT(Estado = 22)")
            .toString(),
        QStringLiteral("10:5"));
    // The explosion takes the summed quantity.
    QCOMPARE(copia("SELECT GROUP_CONCAT(Id_ArtInsumo, ':', CAST(Cantidad AS SIGNED) ORDER BY Id_ArtInsumo) "
                   "FROM ProduccionArticulosInsumosTMP WHERE NOT(Estado = 22)")
                 .toString(),
        QStringLiteral("11:5,12:20"));
    QCOMPARE(p.Orden().value(QStringLiteral("Id_CompPedido")).toInt(), kPedido);
}

void TstProduccion::finalizarConPendientes()
{
    TProduccionEdicion p;
    ordenGuardadaConProducto(p, 1);
    // A single pending article is enough to refuse the closing, and the stored state has to stay
    // 5.
    QVERIFY(!p.Finalizar());
    QCOMPARE(m_msj.textos(),
        QStringList { QStringLiteral("La producción aun contiene Productos en Estado Pendiente.") });
    m_msj.limpiar();
    QCOMPARE(
        valor(QStringLiteral("SELECT Estado FROM Produccion WHERE Id_Produccion = %1").arg(p.IdProduccion()))
            .toInt(),
        5);
    // Confirming the only article removes the obstacle, and the order then closes with state 42.
    // There is no stock of the inputs here, and that does not prevent the confirmation.
    QVERIFY(p.ConfirmarArticulo(kProducto));
    QVERIFY(p.Finalizar());
    QCOMPARE(
        valor(QStringLiteral("SELECT Estado FROM Produccion WHERE Id_Produccion = %1").arg(p.IdProduccion()))
            .toInt(),
        42);
}

void TstProduccion::faltanteAvisaYMueveStock()
{
    TProduccionEdicion p;
    ordenGuardadaConProducto(p, 2);
    // The shortages come back as text and are not shown, so the log stays empty. Init removed all
    // stock, so both inputs are short: 2 are needed of TABLA and 8 of PATA.
    const QString aviso = p.FaltantesStock(kProducto);
    QVERIFY(aviso.startsWith(
        QStringLiteral("No hay Stock suficiente de TABLA Tabla, para Realizar la operación.\n")));
    QVERIFY(aviso.contains(QStringLiteral("No hay Stock suficiente de PATA Pata")));
    QVERIFY(aviso.contains(QStringLiteral(" • Stock requerido : ")));
    // The shortage only warns. The confirmation goes ahead and the stock of the inputs falls below
    // zero, from 0 to -2 and -8, while the product gains its 2 units.
    QVERIFY(p.ConfirmarArticulo(kProducto));
    QCOMPARE(valor("SELECT GetStockGral(1, 11)").toDouble(), -2.0);
    QCOMPARE(valor("SELECT GetStockGral(1, 12)").toDouble(), -8.0);
    QCOMPARE(valor("SELECT GetStockGral(1, 10)").toDouble(), 2.0);
    const int idComp = p.Orden().value(QStringLiteral("Id_Comprobante")).toInt();
    // The new state has to be the same in three places: in the open order, in its saved article
    // row and in the line of its document, both stored with state 11.
    QCOMPARE(p.EstadoArticulo(kProducto), kEstadoProdProducido);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ProduccionArticulos WHERE Estado = 11")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = %1 AND Estado = 11")
                        .arg(idComp)),
        1);
    QVERIFY(p.ArticulosPendientes().isEmpty());
}

// Checks that a confirmation is all or nothing. When one movement fails, those already written
// must disappear, and the article has to stay pending both in the table and in the open order.
void TstProduccion::falloEntreMovimientosNoTocaStock()
{
    TProduccionEdicion p;
    ordenGuardadaConProducto(p, 2);
    // The product's movement is refused after the inputs' ones were written.
    m_firma.ejecutar(
        "CREATE TRIGGER tst_FallaStockProducto BEFORE INSERT ON Stock FOR EACH ROW "
        "BEGIN IF NEW.Id_Articulo = 10 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF; END");
    // SIGNAL makes the database refuse the insert for article 10. The movements of the inputs come
    // first, so without a rollback their rows would still be in Stock.
    QVERIFY(!p.ConfirmarArticulo(kProducto));
    m_firma.ejecutar("DROP TRIGGER tst_FallaStockProducto");
    QVERIFY(!m_msj.vacio());
    m_msj.limpiar();
    QCOMPARE(contar("SELECT COUNT(*) FROM Stock"), 0);
    QCOMPARE(valor("SELECT GetStockGral(1, 11)").toDouble(), 0.0);
    QCOMPARE(contar("SELECT COUNT(*) FROM ProduccionArticulos WHERE Estado = 11"), 0);
    QCOMPARE(p.EstadoArticulo(kProducto), kEstadoProdPendiente);
}

void TstProduccion::reordenarNoModifica()
{
    m_firma.ejecutar(
        "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) VALUES "
        "(1, 21, 12, 1, 20)");
    TProduccionEdicion p;
    ordenGuardadaConProducto(p, 1);
    m_firma.ejecutar("DELETE FROM Articulos_Insumos WHERE Id_Articulo = 21");
    // Two rows on an existing order, as a saved order with two articles would hold them.
    QVERIFY(EjecutaSQL(QStringLiteral("prueba"),
        QStringLiteral("INSERT INTO ProduccionArticulosTMP (Id_Articulo, Cantidad, Orden, Estado) VALUES "
                       "(21, 1, 2, 5)")));
    // The second row was written directly to the working copy and not through AgregarArticulo, so
    // the order does not count as modified. Any change of the flag further down would come from
    // Mover.
    QVERIFY(!p.Modificado());
    // Moves article 21 one place up, from second to first. The second call returns false because
    // there is nothing above the first row.
    QVERIFY(p.Mover(21, -1));
    QVERIFY(!p.Mover(21, -1));
    QCOMPARE(copia("SELECT GROUP_CONCAT(Id_Articulo ORDER BY Orden) FROM ProduccionArticulosTMP").toString(),
        QStringLiteral("21,10"));
    QVERIFY(!p.Modificado());
}

void TstProduccion::limiteDeArticulos()
{
    // 129 articles that could each be produced, and an order of one line of each.
    m_firma.ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, ManejaStock, Estado) "
                     "SELECT 1000 + seq, 1, CONCAT('P', seq), TRUE, 20 FROM seq_1_to_129");
    // The seq_1_to_129 tables are virtual ones that MariaDB's sequence engine supplies, and they
    // give the articles ids 1001 to 1129. Each article needs an input here, or it would be refused
    // for that reason and never count towards the limit.
    m_firma.ejecutar(
        "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) "
        "SELECT 1, 1000 + seq, 11, 1, 20 FROM seq_1_to_129");
    m_firma.ejecutar(
        "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_PtoVta, TipoComprobante, NroPtoVta, "
        "NroComprobante, Fecha, Estado) VALUES (501, 1, 1, 6, '0001', '78', '2025-05-01', 8)");
    m_firma.ejecutar(
        "INSERT INTO Ventas (Id_Comprobante, Id_Entidad, TipoComprobante, Id_Articulo, Cantidad, Estado) "
        "SELECT 501, 1, 6, 1000 + seq, 1, 8 FROM seq_1_to_129");
    TProduccionEdicion p;
    QVERIFY(p.Preparar(0));
    // With 129 articles against a limit of 128 the customer order is refused as a whole: one
    // message, and not a single row in the working copy.
    QCOMPARE(p.AsignarPedido(501), TAsignaPedido::Excedido);
    QCOMPARE(m_msj.textos().size(), 1);
    m_msj.limpiar();
    QCOMPARE(copia("SELECT COUNT(*) FROM ProduccionArticulosTMP").toInt(), 0);
    // The refusal left the order usable, so it can be filled by hand up to the limit. Article 1129
    // is then the first one too many.
    for (int i = 1; i <= 128; ++i)
        QCOMPARE(p.AgregarArticulo(linea(1000 + i, 1)), TAgregaArticulo::Agregado);
    QCOMPARE(p.AgregarArticulo(linea(1129, 1)), TAgregaArticulo::Completa);
    QCOMPARE(m_msj.textos(),
        QStringList { QStringLiteral("La Producción ya contiene 128 Artículos, no pueden agregarse más.") });
    m_msj.limpiar();
    QVERIFY(p.Guardar());
    // A full order also has to be saved complete, with one document line for each article.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE TipoComprobante = 43")), 128);
    // Init does not empty these tables for other kinds, so the test removes its own rows. The
    // bound of 1000 spares the articles of the fixture, whose ids go from 10 to 21.
    m_firma.ejecutar("DELETE FROM Ventas WHERE Id_Comprobante = 501");
    m_firma.ejecutar("DELETE FROM Facturas WHERE Id_Comprobante = 501");
    m_firma.ejecutar("DELETE FROM Articulos_Insumos WHERE Id_Articulo > 1000");
    m_firma.ejecutar("DELETE FROM Articulos WHERE Id_Articulo > 1000");
}

// Deleting an order removes no rows. The order, its article and both inputs stay in their tables
// with state 22, so the test counts the marked rows as well as those that are left.
void TstProduccion::eliminarMarcaTodasLasFilas()
{
    TProduccionEdicion p;
    ordenGuardadaConProducto(p, 1);
    QVERIFY(EliminaProduccion(p.IdProduccion()));
    const QString id = QString::number(p.IdProduccion());
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM Produccion WHERE Id_Produccion = %1 AND Estado = 22")
                        .arg(id)),
        1);
    QCOMPARE(
        contar(QStringLiteral("SELECT COUNT(*) FROM ProduccionArticulosInsumos WHERE Id_Produccion = %1 AND "
                              "NOT(Estado = 22)")
                   .arg(id)),
        0);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ProduccionArticulosInsumos WHERE Id_Produccion = %1")
                        .arg(id)),
        2);
    QCOMPARE(contar(QStringLiteral(
                 "SELECT COUNT(*) FROM ProduccionArticulos WHERE Id_Produccion = %1 AND Estado = 22")
                        .arg(id)),
        1);
}

void TstProduccion::confirmarDesdeElEditorActualizaCosto()
{
    TProduccionEdicion p;
    ordenGuardadaConProducto(p, 2);
    // The cost and the first price start at 0, so the values checked at the end can only come from
    // this confirmation. The markup of 50 % is the one used for the new price.
    m_firma.ejecutar("UPDATE Articulos SET CostoUltimaCompra = 0, Recargos1 = 50, PrecioVenta1 = 0 WHERE "
                     "Id_Articulo = 10");
    // Enough of both inputs: no shortage to warn about.
    QVERIFY(InsertarStock(0, 0, kInsumoA, 1, 0, 0, 10));
    QVERIFY(InsertarStock(0, 0, kInsumoB, 1, 0, 0, 10));
    // Confirm, update the cost, update the prices.
    for (int i = 0; i < 3; ++i)
        m_msj.responder(mrYes);
    qint64 id = p.IdProduccion();
    bool visto = false;
    // AbrirProduccionABM returns only when its dialog closes, so the steps to run inside it are
    // registered beforehand.
    alAbrirse([&](QDialog* e) {
        auto* confirmar = hijo<QPushButton>(e, "Confirmar");
        QVERIFY(confirmar->isEnabled());
        confirmar->click();
        // The article has been produced, so the button must be off at once; otherwise it could be
        // confirmed a second time and move the stock again.
        QVERIFY(!confirmar->isEnabled());
        visto = true;
        e->reject();
    });
    // The editor is closed with reject, yet the call still has to answer mrOk, as the confirmation
    // has already been saved.
    QCOMPARE(AbrirProduccionABM(QStringLiteral("Editar Produccion"), id), int(mrOk));
    QVERIFY(visto);
    const QStringList textos = m_msj.textos();
    // The log holds the three questions and the final notice. A shortage warning would make it
    // five, so the count also proves that the stock was enough.
    QCOMPARE(textos.size(), 4);
    QCOMPARE(textos.at(0),
        QStringLiteral("Confirma la Producción del Artículo MESA,\n"
                       "esta acción afectará el Stock de sus Insumos primarios. Continua ?"));
    QCOMPARE(textos.at(3), QStringLiteral("Mesa, Producido con Exito."));
    m_msj.limpiar();
    // 400 of inputs for 2 units; the first price takes its 50 % over the new cost.
    QCOMPARE(valor("SELECT CostoUltimaCompra FROM Articulos WHERE Id_Articulo = 10").toDouble(), 200.0);
    QCOMPARE(valor("SELECT PrecioVenta1 FROM Articulos WHERE Id_Articulo = 10").toDouble(), 300.0);
    QCOMPARE(valor("SELECT GetStockGral(1, 10)").toDouble(), 2.0);
    // Of the 10 units put in stock, 8 went into the two tables.
    QCOMPARE(valor("SELECT GetStockGral(1, 12)").toDouble(), 2.0);
}

void TstProduccion::pantallas()
{
    TProduccionEdicion p;
    ordenGuardadaConProducto(p, 3);
    // The description is set by hand so that the captured list has a text to show that does not
    // depend on the proposed one.
    QVERIFY(p.FijarDescripcion(QStringLiteral("Produ 0001-00000001 para Stock")));
    bool visto = false;
    alAbrirse([&](QDialog* d) {
        QCOMPARE(hijo<QTableView>(d, "Grilla")->model()->rowCount(), 1);
        QVERIFY(hijo<QPushButton>(d, "Edita")->isEnabled());
        capturarVentana(d, QStringLiteral("produccion-lista"));
        // The handler for the editor is registered from inside the list's handler and before the
        // click, because the click opens the editor and does not return until it is closed.
        alAbrirse([&](QDialog* e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("Editar Produccion"));
            // One row for each input of the product, whatever the quantity ordered.
            QCOMPARE(hijo<QTableView>(e, "Insumos")->model()->rowCount(), 2);
            QVERIFY(hijo<QPushButton>(e, "Confirmar")->isEnabled());
            capturarVentana(e, QStringLiteral("produccion-editor"));
            visto = true;
            e->reject();
        });
        hijo<QPushButton>(d, "Edita")->click();
        // Reached once the editor has closed. Closing the list as well is what lets
        // AbrirProduccionPpal return.
        d->reject();
    });
    AbrirProduccionPpal();
    // Set only by the inner handler, so it proves that both windows were really opened. Without
    // this check the test could pass without having looked at the editor.
    QVERIFY(visto);
}

// This test opens real dialogs, so it needs the main function that creates an application with
// support for widgets.
QTEST_MAIN(TstProduccion)
#include "tst_Produccion.moc"
