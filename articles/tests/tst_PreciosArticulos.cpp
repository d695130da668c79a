// Prices, costs and purchase history against a firm database made by the program's own creation
// routine: own companies 5 (active, with branch 1) and 6, a supplier 300. Each test starts from
// empty article, line, special-price and batch tables; any message a test did not expect fails it.

#include "DtMod.h"
#include "DtModArticulos.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "PreciosArticulos.h"
#include "Registros.h"

#include <QScopeGuard>
#include <QtTest>
#include <array>

using Precios = std::array<double, 6>;
// QTest keeps table values in QVariant, so the array has to be a registered metatype before
// addColumn and QFETCH can carry it. The alias is needed too: the macro would read the comma in
// std::array<double, 6> as a separator between two arguments.
Q_DECLARE_METATYPE(Precios)

class TstPreciosArticulos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void preciosDesdeCosto_data();
    void preciosDesdeCosto();
    void actualizaPreciosDesdeCosto();
    void precioPorTipo_data();
    void precioPorTipo();
    void columnaPrecio_data();
    void columnaPrecio();
    void columnaDelCatalogoSeVerifica();
    void costoUltimaCompra();
    void ultimaCompraYOperacionSoloAvanzan();
    void ultimosDatosDeCompraDelProveedor();
    void precioEspecial_data();
    void precioEspecial();
    void ultimoLoteDeActualizacion();
    void listaDeTiposSinAbrir();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // Reads a column as text, so a decimal is compared digit by digit as the table holds it, for
    // example "130.000000000". A comparison of doubles would hide a wrong last decimal. Both
    // arguments are pasted into the statement as they are, so col must be a plain column name.
    QString columna(const QString& col, int id)
    {
        return valor(
            QStringLiteral("SELECT CAST(%1 AS CHAR) FROM Articulos WHERE Id_Articulo = %2").arg(col).arg(id))
            .toString();
    }
    // Returns the id of the new article, or 0 when the insert is refused, so a caller can check
    // the result before it builds statements with it.
    int inserta(const QString& codigo);

    // The order of these three members matters: m_firma is built on m_db and m_msj refers to the
    // message log inside m_firma, and C++ initialises members in the order they are declared.
    NvTestDb m_db { QStringLiteral("tst_precios"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

// An article with distinct markups and prices, so a price that should stay is told apart.
int TstPreciosArticulos::inserta(const QString& codigo)
{
    TRArticulo a;
    InicArticulo(a);
    a.Codigo = codigo;
    // The last cost (50) and the average cost (45) differ from each other and from the six prices,
    // so a value read from the wrong column cannot pass for the right one.
    a.CostoUltimaCompra = 50;
    a.PrecioVenta1 = 1;
    a.PrecioVenta2 = 2;
    a.PrecioVenta3 = 3;
    a.PrecioVenta4 = 4;
    a.CostoPromedio = 45;
    a.PrecioVenta5 = 5;
    a.PrecioVenta6 = 6;
    a.Recargos1 = 30;
    a.Recargos2 = 20;
    a.Recargos3 = 10;
    a.Recargos4 = 5;
    a.Recargos5 = 2.5;
    a.Recargos6 = 0;
    if (!InsertaArticulo(a))
        return 0;
    return a.IdArticulo;
}

// Builds the state shared by all the tests once. The database and its companies have to exist
// before the data module connects and company 5 is activated, and a failed step leaves the routine
// at once.
void TstPreciosArticulos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(5, 6), qPrintable(m_firma.error()));
    // Both suppliers belong to own company 5. The second name has letters outside ASCII, so the
    // test that copies it into an article also checks that the text survives the trip through the
    // database.
    ejecutar(
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) VALUES "
        "(300, 5, 'P300', 'Bulonera del Oeste', 'P', 20), (301, 5, 'P301', 'Distribuidora Ñandú', 'P', 20)");

    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(5, 1));
    CreaDtModEmpresas();
    InicTasasIVAEntidad(5);
    // With this flag on, the purchase queries look only at lines of the active own company. One
    // test turns it off for a single call and puts it back.
    UsuarioActivo.FiltraSisXEntActiva = true;
    // The price routines ask this hook which document kinds are purchase invoices. Kind 12 is left
    // out on purpose: a later test uses it for a line that must not count as a purchase.
    GanchosPreciosArticulos::facturasCompra = [] { return SetOfTipoComprobante { 27, 28, 51, 89 }; };
}

void TstPreciosArticulos::cleanupTestCase()
{
    GanchosPreciosArticulos::facturasCompra = nullptr;
    LiberaDtModEmpresas();
    m_firma.liberar();
}

// Only the four tables that the tests fill are emptied. The suppliers and the price-type catalogue
// stay as they are from one test to the next, so a test that changes them has to restore them
// itself.
void TstPreciosArticulos::init()
{
    ejecutar("TRUNCATE TABLE Articulos");
    ejecutar("TRUNCATE TABLE Ventas");
    ejecutar("TRUNCATE TABLE ListasPreciosEspecialesArticulos");
    ejecutar("TRUNCATE TABLE ActualPrecios");
    // The log is cleared last, so that nothing shown before the test's own body is charged to it.
    m_msj.limpiar();
}

// QTest runs this after each test and each data row, also after a failure. A test that provokes a
// message on purpose must therefore check it and clear the log before it ends.
void TstPreciosArticulos::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstPreciosArticulos::preciosDesdeCosto_data()
{
    // The types given here must be exactly those named in QFETCH, which stops the run on a
    // mismatch. That is why the type is an int in the table and is narrowed to quint8 only at the
    // call.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("costo");
    QTest::addColumn<Precios>("esperados");

    // Markups 30, 20, 10, 5, 2.5, 0; untouched prices keep 1 to 6.
    QTest::newRow("publico solo el suyo") << 2 << 100.0 << Precios { 130, 2, 3, 4, 5, 6 };
    // The type number is not the number of the price. Types 2, 3, 4 and 5 lead to prices 1, 2, 3
    // and 4, while types 7 and 8 lead to prices 5 and 6, because type 6 is the average cost.
    QTest::newRow("gremio") << 3 << 100.0 << Precios { 1, 120, 3, 4, 5, 6 };
    QTest::newRow("empresa") << 4 << 100.0 << Precios { 1, 2, 110, 4, 5, 6 };
    QTest::newRow("especial A") << 5 << 100.0 << Precios { 1, 2, 3, 105, 5, 6 };
    QTest::newRow("especial B es el quinto") << 7 << 100.0 << Precios { 1, 2, 3, 4, 102.5, 6 };
    QTest::newRow("especial C recargo 0") << 8 << 100.0 << Precios { 1, 2, 3, 4, 5, 100 };
    // Types 0, 1, 6 and 9 do not stand for one sale price, and for them all six are recalculated,
    // each with its own markup: with a cost of 100, the markups 30 and 2.5 give 130 and 102.5.
    QTest::newRow("tipo 0 todos") << 0 << 100.0 << Precios { 130, 120, 110, 105, 102.5, 100 };
    QTest::newRow("costo todos") << 1 << 100.0 << Precios { 130, 120, 110, 105, 102.5, 100 };
    QTest::newRow("costo promedio todos") << 6 << 100.0 << Precios { 130, 120, 110, 105, 102.5, 100 };
    QTest::newRow("tipo 9 todos") << 9 << 100.0 << Precios { 130, 120, 110, 105, 102.5, 100 };
    // Not cut to 2 decimals: 10.005 × 1.3 stays 13.0065.
    QTest::newRow("fraccion sin cortar") << 2 << 10.005 << Precios { 13.0065, 2, 3, 4, 5, 6 };
    // A cost of zero is calculated like any other: it overwrites the old prices with 0 and does
    // not leave them alone.
    QTest::newRow("costo cero") << 0 << 0.0 << Precios { 0, 0, 0, 0, 0, 0 };
}

void TstPreciosArticulos::preciosDesdeCosto()
{
    QFETCH(int, tipo);
    QFETCH(double, costo);
    QFETCH(Precios, esperados);

    TRArticulo a;
    // The record's own costs, 77 here and 8 for the average, differ from the cost passed in. The
    // prices must come from the argument, and both fields must still hold these values after the
    // call.
    a.CostoUltimaCompra = 77;
    a.PrecioVenta1 = 1;
    a.PrecioVenta2 = 2;
    a.PrecioVenta3 = 3;
    a.PrecioVenta4 = 4;
    a.PrecioVenta5 = 5;
    a.PrecioVenta6 = 6;
    a.CostoPromedio = 8;
    a.Recargos1 = 30;
    a.Recargos2 = 20;
    a.Recargos3 = 10;
    a.Recargos4 = 5;
    a.Recargos5 = 2.5;
    a.Recargos6 = 0;
    // This works on the record in memory only, so the test needs no stored article. The next test
    // covers the variant that writes to the table.
    PreciosDesdeCosto(a, quint8(tipo), costo);

    const Precios obtenidos { a.PrecioVenta1, a.PrecioVenta2, a.PrecioVenta3, a.PrecioVenta4, a.PrecioVenta5,
        a.PrecioVenta6 };
    // qFuzzyCompare measures a relative difference and does not work when one value is 0, as in
    // the zero cost row, so 1 is added to both sides. The message prints 17 digits, enough to tell
    // any two doubles apart.
    for (int i = 0; i < 6; ++i)
        QVERIFY2(qFuzzyCompare(1 + obtenidos[i], 1 + esperados[i]),
            qPrintable(QStringLiteral("PrecioVenta%1: %2 en lugar de %3")
                           .arg(i + 1)
                           .arg(obtenidos[i], 0, 'g', 17)
                           .arg(esperados[i], 0, 'g', 17)));
    QCOMPARE(a.CostoUltimaCompra, 77.0);
    QCOMPARE(a.CostoPromedio, 8.0);
}

// What reaches the table is the decimal value, not its binary neighbour cut at 9 decimals.
void TstPreciosArticulos::actualizaPreciosDesdeCosto()
{
    const int id = inserta(QStringLiteral("A1"));
    QVERIFY(id > 0);

    // Type 2 writes the first price only: 100 plus 30 % is 130. The second price keeps the 2 from
    // the insert, and the stored last cost stays 50 although the call was given 100.
    ActualizaPreciosDesdeCosto(id, 2, 100);
    QCOMPARE(columna(QStringLiteral("PrecioVenta1"), id), QStringLiteral("130.000000000"));
    QCOMPARE(columna(QStringLiteral("PrecioVenta2"), id), QStringLiteral("2.000000000"));
    QCOMPARE(columna(QStringLiteral("CostoUltimaCompra"), id), QStringLiteral("50.000000000"));

    // Type 0 rewrites the whole set, with results that need up to six decimals: 10.005 plus 10 %
    // is 11.0055, plus 5 % is 10.50525 and plus 2.5 % is 10.255125. All of them must arrive
    // without being rounded to cents.
    ActualizaPreciosDesdeCosto(id, 0, 10.005);
    QCOMPARE(columna(QStringLiteral("PrecioVenta1"), id), QStringLiteral("13.006500000"));
    QCOMPARE(columna(QStringLiteral("PrecioVenta3"), id), QStringLiteral("11.005500000"));
    QCOMPARE(columna(QStringLiteral("PrecioVenta4"), id), QStringLiteral("10.505250000"));
    QCOMPARE(columna(QStringLiteral("PrecioVenta5"), id), QStringLiteral("10.255125000"));
    QCOMPARE(columna(QStringLiteral("PrecioVenta6"), id), QStringLiteral("10.005000000"));
    QCOMPARE(columna(QStringLiteral("CostoUltimaCompra"), id), QStringLiteral("50.000000000"));

    // 1.15 × 3 is 3.4499999999999997 in binary: cutting that expansion would store 3.449999999.
    ejecutar(QStringLiteral("UPDATE Articulos SET Recargos2 = 200 WHERE Id_Articulo = %1").arg(id));
    // The markup of 200 % makes the factor 3. As type 3 touches the second price only, the first
    // one must still show the 13.0065 of the previous step.
    ActualizaPreciosDesdeCosto(id, 3, 1.15);
    QCOMPARE(columna(QStringLiteral("PrecioVenta2"), id), QStringLiteral("3.450000000"));
    QCOMPARE(columna(QStringLiteral("PrecioVenta1"), id), QStringLiteral("13.006500000"));

    // Article 0 and a missing article: nothing written, nothing shown.
    ActualizaPreciosDesdeCosto(0, 0, 999);
    // The sixth markup is 0, so a write to any article would leave exactly 999 in PrecioVenta6.
    // Counting that value finds a stray update whichever row it hit.
    ActualizaPreciosDesdeCosto(id + 100, 0, 999);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Articulos WHERE PrecioVenta6 = 999")).toInt(), 0);
}

void TstPreciosArticulos::precioPorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("esperado");

    QTest::newRow("costo") << 1 << 50.0;
    // The expected figures are the ones that inserta stores, where each price equals its own
    // number: type 5 reads PrecioVenta4 and gives 4, type 7 reads PrecioVenta5 and gives 5.
    QTest::newRow("publico") << 2 << 1.0;
    QTest::newRow("especial A") << 5 << 4.0;
    QTest::newRow("especial B") << 7 << 5.0;
    QTest::newRow("especial C") << 8 << 6.0;
    // The article does have an average cost of 45, but an inactive type gives 0 and not the value
    // of its column.
    QTest::newRow("costo promedio inactivo") << 6 << 0.0;
    QTest::newRow("preguntar inactivo") << 127 << 0.0;
    QTest::newRow("tipo inexistente") << 9 << 0.0;
    QTest::newRow("tipo 0") << 0 << 0.0;
}

// Two ways to the same price are compared: one looks the article up by id, the other takes a
// record already read. An article that does not exist gives 0, and without a message, since
// cleanup would fail on one.
void TstPreciosArticulos::precioPorTipo()
{
    QFETCH(int, tipo);
    QFETCH(double, esperado);
    const int id = inserta(QStringLiteral("A1"));
    QCOMPARE(GetPrecioArticuloXTipo(id, quint8(tipo)), esperado);
    QCOMPARE(GetPrecioArticuloXTipo(id + 100, quint8(tipo)), 0.0);
    // The same price from the article's record as read.
    TRArticulo a;
    QVERIFY(LeerArticulo(LeerArtXId, id, a));
    QCOMPARE(PrecioArticuloXTipo(a, quint8(tipo)), esperado);
}

void TstPreciosArticulos::columnaPrecio_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("columna");

    QTest::newRow("precio") << "PrecioVenta1"
                            << "PrecioVenta1";
    QTest::newRow("costo") << "CostoUltimaCompra"
                           << "CostoUltimaCompra";
    // Upper and lower case do not matter in the lookup, but the result has the spelling of the
    // table, not the one that was passed in.
    QTest::newRow("otra grafia") << "Precioventa5"
                                 << "PrecioVenta5";
    QTest::newRow("columna que no es precio") << "Descripcion"
                                              << "";
    QTest::newRow("no es precio de un tipo") << "Precios9"
                                             << "";
    // The name has to match as a whole. One that merely starts with a valid column gives the empty
    // string, which is the answer for anything that is not a price column.
    QTest::newRow("sentencia") << "PrecioVenta1 FROM Usuarios --"
                               << "";
    // Blanks are not trimmed, so even a single leading space makes the name unknown.
    QTest::newRow("con blancos") << " PrecioVenta1"
                                 << "";
    QTest::newRow("vacio") << ""
                           << "";
}

void TstPreciosArticulos::columnaPrecio()
{
    QFETCH(QString, nombre);
    QFETCH(QString, columna);
    QCOMPARE(ColumnaPrecioArticulo(nombre), columna);
}

void TstPreciosArticulos::columnaDelCatalogoSeVerifica()
{
    const int id = inserta(QStringLiteral("A1"));
    // The guard also runs when a failed check leaves the test early. The catalogue is not among
    // the tables that init empties, so without it the altered names would reach the tests that
    // follow. The refresh makes the program's lists match the restored rows.
    auto restaura = qScopeGuard([this] {
        ejecutar("UPDATE TipoDePrecios SET EqEnTablaArticulos = 'PrecioVenta3' WHERE Tipo = 4");
        ejecutar("UPDATE TipoDePrecios SET EqEnTablaArticulos = 'PrecioVenta5' WHERE Tipo = 7");
        RefrescaDatasetsDtMod();
    });
    ejecutar("UPDATE TipoDePrecios SET EqEnTablaArticulos = 'Codigo FROM Usuarios' WHERE Tipo = 4");
    ejecutar("UPDATE TipoDePrecios SET EqEnTablaArticulos = 'Precioventa5' WHERE Tipo = 7");
    // The rows were changed behind the program's back, so its lists have to be read again before
    // the price routines are asked.
    RefrescaDatasetsDtMod();

    TRArticulo a;
    QVERIFY(LeerArticulo(LeerArtXId, id, a));
    QCOMPARE(GetPrecioArticuloXTipo(id, 7), 5.0);
    QCOMPARE(PrecioArticuloXTipo(a, 7), 5.0);
    // Checked at this point to show that the name with another spelling was accepted silently.
    // Later the log also holds the refusals for type 4.
    QVERIFY(m_msj.vacio());
    // Each of the two routes refuses the column by itself, gives 0 and shows the message, which is
    // why the same text is expected twice.
    QCOMPARE(GetPrecioArticuloXTipo(id, 4), 0.0);
    QCOMPARE(PrecioArticuloXTipo(a, 4), 0.0);
    const QString rechazo = QStringLiteral("El tipo de precio 4 no indica una columna de precios de artículos válida: "
                                           "\"Codigo FROM Usuarios\".");
    QCOMPARE(m_msj.textos(), QStringList({ rechazo, rechazo }));
    m_msj.limpiar();
}

void TstPreciosArticulos::costoUltimaCompra()
{
    const int id = inserta(QStringLiteral("A1"));
    // CONCAT_WS leaves out NULL arguments, so three empty columns would come back as an empty
    // text. IFNULL turns each one into a visible word and shows which columns are really NULL.
    const QString proveedor = QStringLiteral(
        "SELECT CONCAT_WS('|', IFNULL(Id_UltProveedor, 'NULL'), IFNULL(CodUltProveedor, 'NULL'), "
        "IFNULL(NomUltProveedor, 'NULL')) FROM Articulos WHERE Id_Articulo = %1")
                                  .arg(id);

    // The caller passes only the supplier's id. The code and the name next to it are copied from
    // that supplier's row in Empresas.
    SetCostoUltimaCompraArticulo(id, 300, 12.5);
    QCOMPARE(columna(QStringLiteral("CostoUltimaCompra"), id), QStringLiteral("12.500000000"));
    QCOMPARE(valor(proveedor).toString(), QStringLiteral("300|P300|Bulonera del Oeste"));

    // Without a supplier only the cost changes.
    SetCostoUltimaCompraArticulo(id, 0, 13.25);
    QCOMPARE(columna(QStringLiteral("CostoUltimaCompra"), id), QStringLiteral("13.250000000"));
    QCOMPARE(valor(proveedor).toString(), QStringLiteral("300|P300|Bulonera del Oeste"));

    // A supplier that does not exist leaves no supplier behind.
    SetCostoUltimaCompraArticulo(id, 999, 14);
    QCOMPARE(columna(QStringLiteral("CostoUltimaCompra"), id), QStringLiteral("14.000000000"));
    QCOMPARE(valor(proveedor).toString(), QStringLiteral("NULL|NULL|NULL"));

    SetCostoUltimaCompraArticulo(0, 300, 99);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Articulos WHERE CostoUltimaCompra = 99")).toInt(), 0);
}

void TstPreciosArticulos::ultimaCompraYOperacionSoloAvanzan()
{
    const int id = inserta(QStringLiteral("A1"));
    const QString compra = QStringLiteral(
        "SELECT CONCAT_WS('|', FechaUltimaCompra, Id_UltProveedor, CodUltProveedor, NomUltProveedor) "
        "FROM Articulos WHERE Id_Articulo = %1")
                               .arg(id);
    // The article has to start without dates. The first call then proves that a date is also
    // written over NULL, where a plain comparison with the old value would be neither true nor
    // false.
    QVERIFY(valor(QStringLiteral("SELECT FechaUltimaCompra IS NULL AND FechaUltimaOperacion IS NULL FROM "
                                 "Articulos WHERE Id_Articulo = %1")
                      .arg(id))
                .toBool());

    SetUltimaCompraArticulo(id, 300, QDate(2024, 5, 10));
    QCOMPARE(valor(compra).toString(), QStringLiteral("2024-05-10|300|P300|Bulonera del Oeste"));
    // An older purchase is ignored as a whole: the supplier must not change while the date stays,
    // or the two would no longer describe the same purchase.
    SetUltimaCompraArticulo(id, 301, QDate(2024, 5, 9));
    QCOMPARE(valor(compra).toString(), QStringLiteral("2024-05-10|300|P300|Bulonera del Oeste"));
    // The date has to be strictly later. With a second purchase on the same day, the supplier
    // recorded first stays.
    SetUltimaCompraArticulo(id, 301, QDate(2024, 5, 10));
    QCOMPARE(valor(compra).toString(), QStringLiteral("2024-05-10|300|P300|Bulonera del Oeste"));
    SetUltimaCompraArticulo(id, 301, QDate(2024, 6, 1));
    QCOMPARE(valor(compra).toString(), QStringLiteral("2024-06-01|301|P301|Distribuidora Ñandú"));

    SetFechaUltimaOperacionArticulo(id, QDate(2024, 3, 1));
    QCOMPARE(columna(QStringLiteral("FechaUltimaOperacion"), id), QStringLiteral("2024-03-01"));
    SetFechaUltimaOperacionArticulo(id, QDate(2024, 2, 28));
    QCOMPARE(columna(QStringLiteral("FechaUltimaOperacion"), id), QStringLiteral("2024-03-01"));
    SetFechaUltimaOperacionArticulo(id, QDate(2024, 3, 2));
    QCOMPARE(columna(QStringLiteral("FechaUltimaOperacion"), id), QStringLiteral("2024-03-02"));
}

void TstPreciosArticulos::ultimosDatosDeCompraDelProveedor()
{
    // Each arg call fills the lowest marker still open, so the chained values follow the column
    // list: own company, document, kind, date, supplier, discount text, discount, net and state.
    // The article is fixed at 1.
    const QString fila = QStringLiteral(
        "INSERT INTO Ventas (Id_Entidad, Id_Comprobante, TipoComprobante, Fecha, Id_Empresa, Id_Articulo, "
        "PorcDescuentoStr, Descuento, NetoGravado, Estado) VALUES (%1, %2, %3, '%4', %5, 1, '%6', %7, %8, "
        "%9)");
    // The newest purchase invoice of article 1 from supplier 300 is document 12, the later of
    // two on the same day; every later line is of another kind, annulled, deleted, of another
    // own company or of another supplier.
    ejecutar(fila.arg(5).arg(10).arg(27).arg("2024-01-10").arg(300).arg("10+5").arg(14.5).arg(85.5).arg(20));
    ejecutar(fila.arg(5).arg(11).arg(28).arg("2024-02-10").arg(300).arg("5").arg(5).arg(95).arg(20));
    // The figures agree with the discount text: 100 less 20 % is 80, and less 10 % is 72, so the
    // discount is 28. This line shares its date with document 11, so the date alone cannot decide
    // between them.
    ejecutar(fila.arg(5).arg(12).arg(89).arg("2024-02-10").arg(300).arg("20+10").arg(28).arg(72).arg(20));
    // From here on each line fails one condition and carries a value of its own. If a condition
    // were lost, the value returned would tell which: 1 for the kind, 2 for annulled, 3 for
    // deleted, 4 for the company, 6 for the supplier.
    ejecutar(fila.arg(5).arg(13).arg(12).arg("2024-03-01").arg(300).arg("1").arg(1).arg(1).arg(20));
    ejecutar(fila.arg(5).arg(14).arg(27).arg("2024-03-01").arg(300).arg("2").arg(2).arg(2).arg(3));
    ejecutar(fila.arg(5).arg(15).arg(27).arg("2024-03-01").arg(300).arg("3").arg(3).arg(3).arg(22));
    ejecutar(fila.arg(6).arg(16).arg(27).arg("2024-03-01").arg(300).arg("4").arg(4).arg(4).arg(20));
    ejecutar(fila.arg(5).arg(17).arg(27).arg("2024-03-01").arg(301).arg("6").arg(6).arg(6).arg(20));

    // The text starts with a leftover value to prove that the call replaces it. Further down, an
    // article without purchases must leave it empty.
    QString texto = QStringLiteral("basura");
    GetUltPorcDescuentoStrArticuloEmpresa(1, 300, texto);
    QCOMPARE(texto, QStringLiteral("20+10"));
    QCOMPARE(GetUltDescuentoArticuloEmpresa(1, 300), 28.0);
    QCOMPARE(GetUltNetoGravadoArticuloEmpresa(1, 300), 72.0);

    // A user not bound to the active own company sees the other company's line too.
    UsuarioActivo.FiltraSisXEntActiva = false;
    GetUltPorcDescuentoStrArticuloEmpresa(1, 300, texto);
    // The flag is global and is put back before the check, because a failing QCOMPARE returns at
    // once and would leave it off for the tests that follow.
    UsuarioActivo.FiltraSisXEntActiva = true;
    QCOMPARE(texto, QStringLiteral("4"));

    GetUltPorcDescuentoStrArticuloEmpresa(2, 300, texto);
    QCOMPARE(texto, QString());
    QCOMPARE(GetUltDescuentoArticuloEmpresa(1, 302), 0.0);

    // Without the documents layer's kinds nothing is a purchase invoice.
    const auto facturas = GanchosPreciosArticulos::facturasCompra;
    GanchosPreciosArticulos::facturasCompra = nullptr;
    QCOMPARE(GetUltNetoGravadoArticuloEmpresa(1, 300), 0.0);
    GanchosPreciosArticulos::facturasCompra = facturas;
}

void TstPreciosArticulos::precioEspecial_data()
{
    QTest::addColumn<int>("lista");
    QTest::addColumn<int>("articulo");
    QTest::addColumn<bool>("hay");
    QTest::addColumn<double>("precio");

    // A price of 7 stands for "untouched".
    QTest::newRow("lista 0") << 0 << 1 << false << 7.0;
    QTest::newRow("articulo 0") << 1 << 0 << false << 7.0;
    QTest::newRow("con precio") << 1 << 1 << true << 150.25;
    // There are two kinds of miss. With list 0 or article 0 the output is not touched and keeps
    // its 7, while a lookup that finds no usable price sets it to 0. A stored price of 0 counts as
    // no price.
    QTest::newRow("precio 0") << 1 << 2 << false << 0.0;
    // The row exists with a price of 80, but state 22 marks it as deleted.
    QTest::newRow("eliminado") << 1 << 3 << false << 0.0;
    QTest::newRow("no listado") << 1 << 4 << false << 0.0;
    QTest::newRow("de otra lista") << 2 << 1 << true << 99.0;
}

void TstPreciosArticulos::precioEspecial()
{
    QFETCH(int, lista);
    QFETCH(int, articulo);
    QFETCH(bool, hay);
    QFETCH(double, precio);
    ejecutar("INSERT INTO ListasPreciosEspecialesArticulos (Id_ListaPrecioEsp, Id_Articulo, Precio, Estado) "
             "VALUES "
             "(1, 1, 150.25, 20), (1, 2, 0, 20), (1, 3, 80, 22), (2, 1, 99, 20)");
    double p = 7;
    QCOMPARE(GetPrecioEspecialArticulo(lista, articulo, p), hay);
    QCOMPARE(p, precio);
}

// An empty table gives 0. The larger id is inserted first, so the answer 8 shows that the highest
// id counts and not the last row written.
void TstPreciosArticulos::ultimoLoteDeActualizacion()
{
    QCOMPARE(GetUltIdActualPrecio(), 0);
    ejecutar("INSERT INTO ActualPrecios (Id_ActualPrecio, Descripcion) VALUES (8, 'Julio'), (3, 'Marzo')");
    QCOMPARE(GetUltIdActualPrecio(), 8);
}

// A price-type list that was never opened (a program part that asks before the data module's lists
// are read) gives no price instead of waiting for rows that never come.
void TstPreciosArticulos::listaDeTiposSinAbrir()
{
    const int id = inserta(QStringLiteral("A1"));
    // Releasing the data module and connecting it again, without activating a company, leaves the
    // price types unread. The article does exist with a cost of 50, so the 0 below comes from the
    // unread list alone.
    LiberaDtMod();
    QVERIFY(m_firma.conectarDtMod());
    QCOMPARE(GetPrecioArticuloXTipo(id, 1), 0.0);
    // Activating the company reads the lists, and the same call then finds the cost. It also gives
    // back the shared state that initTestCase had set up.
    QVERIFY(m_firma.activar(5, 1));
    QCOMPARE(GetPrecioArticuloXTipo(id, 1), 50.0);
}

QTEST_GUILESS_MAIN(TstPreciosArticulos)
#include "tst_PreciosArticulos.moc"
