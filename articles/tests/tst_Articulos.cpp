// Article storage against a firm database made by the program's own creation routine: two own
// companies, the active one (5) with a branch and an activity code; every test starts from an
// empty article table. Any message a test did not expect (a failed statement is one) fails it.

#include "DtMod.h"
#include "DtModArticulos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"

#include <QtTest>
#include <functional>

// Exercises the article routines (insert, update, read, navigation, counts, table switch) against
// a real database and checks what they store with direct SQL. Qt Test builds the firm once in
// initTestCase, then wraps each test and each data row in init and cleanup. Test data comes from
// inserta, which fills a record with program defaults, or from articuloCompleto, which fills one
// by hand. The routines also depend on global state: the active company, the session user's
// company filter and the current article table name. Tests change the last two, and init puts them
// back.
class TstArticulos : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these four slots by name. The other slots run as tests in declaration order,
    // except the one ending in _data, which supplies rows to its namesake.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void articuloNuevoTomaDefectos();
    void lecturaPorModo_data();
    void lecturaPorModo();
    void textosLargosSeCortan();
    void actualiza();
    void actualizaSinIdNoEscribe();
    void navegacionEnOrdenDeCodigo();
    void anulaArticulosSinCodigo();
    void consultasPuntuales();
    void conteos();
    void asignaYTabla();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // Returns the new id, or 0 when the insert fails, so callers that need the row check for > 0.
    // State 20 marks a live article in these tests, and 22 one that reads and counts must skip.
    int inserta(const QString& codigo, qint64 entidad = 5, quint8 estado = 20);
    static TRArticulo articuloCompleto();

    // Declaration order matters: m_firma is built from m_db, and m_msj is a reference obtained
    // from m_firma, so each member needs the ones above it to be initialised first.
    NvTestDb m_db { QStringLiteral("tst_articulos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

int TstArticulos::inserta(const QString& codigo, qint64 entidad, quint8 estado)
{
    TRArticulo a;
    // InicArticulo overwrites the whole record, so the test's own values have to be assigned after
    // it.
    InicArticulo(a);
    a.Codigo = codigo;
    a.Descripcion = QStringLiteral("Artículo ") + codigo;
    a.IdEntidad = entidad;
    a.Estado = estado;
    if (!InsertaArticulo(a))
        return 0;
    return a.IdArticulo;
}

// Every stored field set to something other than its default, fractions and letters included.
TRArticulo TstArticulos::articuloCompleto()
{
    // InicArticulo is not called here, so the record does not depend on the active company.
    // IdArticulo is not set either: callers take it from the insert. Two calls give equal records,
    // which lets tests build their expected value with a second call.
    TRArticulo a;
    a.IdEntidad = 5;
    a.IdSucursal = 1;
    a.Codigo = QStringLiteral("TOR-8");
    a.CodigoExtenso = QStringLiteral("7791234567890");
    // The accents, the ñ and the inch mark put encoding and quoting to the test. The same literal
    // is repeated in lecturaPorModo_data and consultasPuntuales, so change all three together.
    a.Descripcion = QStringLiteral("Tornillo autoperforante ñandú 8 x 1\"");
    a.TipoArticulo = 3;
    a.IdArtBase = 41;
    a.IdMarca = 7;
    a.Modelo = QStringLiteral("Punta mecha");
    a.Color = 12;
    a.UbicacionFisica = QStringLiteral("Góndola 4");
    a.CodListaPrecios = QStringLiteral("L1");
    // Nine decimals, so that rounding in the column or on the way back would show;
    // consultasPuntuales expects the same figure.
    a.CostoUltimaCompra = 10.123456789;
    a.PrecioVenta1 = 15.5;
    a.PrecioVenta2 = 14.25;
    a.PrecioVenta3 = 13;
    a.PrecioVenta4 = 12.75;
    a.CostoPromedio = 9.875;
    a.PrecioVenta5 = 11.1;
    a.PrecioVenta6 = 10.9;
    a.Precios9 = 1234567.891;
    a.FechaAlta = QDate(2023, 1, 31);
    a.FechaUltimoCambio = QDate(2024, 2, 29);
    a.FechaUltimaCompra = QDate(2024, 3, 1);
    a.FechaUltimaOperacion = QDate(2024, 3, 2);
    a.FechaCambioPrecio = QDate(2024, 3, 3);
    a.ManejaStock = true;
    a.FechaStockInvent = QDate(2024, 1, 1);
    a.StockMinimo1 = 2.5;
    a.StockInventario = 100.125;
    a.StockMaximo = 500;
    a.EstaEnLista = true;
    a.EsTitulo = true;
    a.Rubro = 2047;
    a.RubroComision = u'B';
    a.RubroDescuento = u'C';
    a.SaltaPagEnLista = true;
    a.Recargos1 = 1.1;
    a.Recargos2 = 2.2;
    a.Recargos3 = 3.3;
    a.Recargos4 = 4.4;
    a.Recargos5 = 5.5;
    a.Recargos6 = 6.6;
    a.Recargos7 = 7.7;
    a.Recargos8 = 8.8;
    a.Recargos9 = 9.9;
    a.Recargos10 = 10.01;
    a.IdUnidad = 1;
    a.Unidades = QStringLiteral("Kg.");
    a.Divisa = u'D';
    a.EsArticuloImportado = true;
    a.Origen = QStringLiteral("China");
    a.IdUltDespacho = 99;
    a.Despacho = QStringLiteral("24001IC04000123X");
    a.DescripcionAdicional1 = QStringLiteral("Caja x 100");
    a.DescripcionAdicional2 = QStringLiteral("Zincado");
    a.DescripcionAdicional3 = QStringLiteral("Uso exterior");
    a.GravadoIVA = 50;
    // Must match the activity row inserted in initTestCase, the one given to company 5.
    a.CodActividadAfip = 474010;
    a.Id_UltProveedor = 300;
    a.CodUltProveedor = QStringLiteral("P300");
    a.NomUltProveedor = QStringLiteral("Bulonera del Oeste");
    a.ImpIntFijo = 0.5;
    a.ImpIntPorc = 8.7;
    a.RetUnitFija = 0.01;
    a.Peso = 0.004;
    a.Porcentaje = 3.25;
    a.Descriptivo = true;
    a.Volumen = 0.000001;
    a.SoloAPedido = true;
    a.TipoPadre = 2;
    a.CodigoTablaGeneradora = QStringLiteral("GEN-1");
    a.CuentaContable = QStringLiteral("1.1.05");
    a.TipoCuentaContable = u'A';
    a.EsOferta = true;
    a.EsPVenta = true;
    a.EsPCompra = false;
    a.IdTasaIva = 4;
    a.PorcentajeAlicuotaIVA = 10.5;
    a.CantidadXPaquete = 100;
    a.DescuentoFijo = 12.5;
    a.UsaLotes = true;
    a.UsaSeries = true;
    a.Estado = 20;
    return a;
}

void TstArticulos::initTestCase()
{
    // The steps below build on each other: the database is created, the companies are added, the
    // program's own connection is opened, and then company 5 with branch 1 is made active.
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    // Company 6 exists to own the articles and sales that a user bound to company 5 must not see.
    QVERIFY2(m_firma.insertarFirma(5, 6), qPrintable(m_firma.error()));
    // articuloNuevoTomaDefectos expects this activity code as the default of a new article.
    ejecutar("INSERT INTO Entidades_Actividades (Id_Entidad, CodActividad, Estado) VALUES (5, 474010, 20)");

    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(5, 1));
    InicTasasIVAEntidad(5);
    // A session user bound to the active own company.
    UsuarioActivo.FiltraSisXEntActiva = true;
}

// Qt Test calls this even when initTestCase fails, so liberar may run on a firm that was only
// partly set up.
void TstArticulos::cleanupTestCase()
{
    m_firma.liberar();
}

void TstArticulos::init()
{
    // TRUNCATE also restarts the id counter, so ids stay small and tests can use 999 or 1000 as
    // ids no insert has reached. Just these two tables are emptied: a second test writing to the
    // brand, note, replacement or supplier tables would find rows from consultasPuntuales tied to
    // reused ids.
    ejecutar("TRUNCATE TABLE Articulos");
    ejecutar("TRUNCATE TABLE Ventas");
    // A failed QVERIFY leaves the test function at once, skipping any restore at its end, so the
    // filter and the table name are reset here and not left to the tests.
    UsuarioActivo.FiltraSisXEntActiva = true;
    RestableceTablaArticulos();
    m_msj.limpiar();
}

// Runs after each test and data row. A test that provokes a message on purpose has to check it and
// clear it before returning, as actualizaSinIdNoEscribe does.
void TstArticulos::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstArticulos::articuloNuevoTomaDefectos()
{
    TRArticulo a;
    // Leftover text shows that InicArticulo clears a used record instead of just adding defaults
    // to it.
    a.Descripcion = QStringLiteral("basura previa");
    InicArticulo(a);
    QCOMPARE(a.Descripcion, QString());
    // Company 5 and branch 1 are the pair passed to activar in initTestCase.
    QCOMPARE(a.IdEntidad, qint64(5));
    QCOMPARE(a.IdSucursal, quint8(1));
    QCOMPARE(a.PorcentajeAlicuotaIVA, 21.0);
    QCOMPARE(a.CodActividadAfip, 474010);
    QCOMPARE(a.Divisa, QChar(u'P'));

    a.Codigo = QStringLiteral("N1");
    QVERIFY(InsertaArticulo(a));
    QVERIFY(a.IdArticulo > 0);
    // A description left unset is stored as NULL, not as an empty string.
    QCOMPARE(valor(QStringLiteral("SELECT Descripcion IS NULL FROM Articulos WHERE Id_Articulo = %1")
                       .arg(a.IdArticulo))
                 .toInt(),
        1);
    // Brand 0 means no brand: it goes into the table as NULL, while the record still shows 0 after
    // the insert.
    QCOMPARE(
        valor(
            QStringLiteral("SELECT Id_Marca IS NULL FROM Articulos WHERE Id_Articulo = %1").arg(a.IdArticulo))
            .toInt(),
        1);
    QCOMPARE(a.Estado, quint8(20));
    QCOMPARE(a.IdUnidad, quint8(7));
    QCOMPARE(a.IdTasaIva, quint8(5));
    QCOMPARE(a.IdMarca, 0);
    // Unset one-letter fields appear as a blank in the record after the insert, not as a null
    // character.
    QCOMPARE(a.RubroComision, QChar(u' '));
    QCOMPARE(a.RubroDescuento, QChar(u' '));
    QCOMPARE(a.TipoCuentaContable, QChar(u' '));

    // The id comes from this insert, not from the highest id: a row with a larger id that the
    // server gave out before must not be taken for it.
    ejecutar("INSERT INTO Articulos (Id_Articulo, Codigo, Id_Entidad, Estado) VALUES (1000, 'ALTO', 5, 20)");
    ejecutar("ALTER TABLE Articulos AUTO_INCREMENT = 10");
    TRArticulo b;
    InicArticulo(b);
    b.Codigo = QStringLiteral("N2");
    QVERIFY(InsertaArticulo(b));
    QCOMPARE(b.Codigo, QStringLiteral("N2"));
    QVERIFY(b.IdArticulo != 1000);
}

// Qt Test runs this once, before init and before any article is inserted, so a row cannot know an
// id yet. An empty codigoEsperado means the read must find nothing.
void TstArticulos::lecturaPorModo_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QVariant>("clave");
    QTest::addColumn<bool>("vinculado");
    QTest::addColumn<QString>("codigoEsperado");

    // The invalid QVariant stands for the id of the complete article, which lecturaPorModo fills
    // in after inserting it.
    QTest::newRow("por id") << 0 << QVariant() << true << "TOR-8";
    QTest::newRow("por codigo") << 1 << QVariant(QStringLiteral("TOR-8")) << true << "TOR-8";
    // Blanks around the key are ignored: "  TOR-8 " finds TOR-8.
    QTest::newRow("por codigo con blancos") << 1 << QVariant(QStringLiteral("  TOR-8 ")) << true << "TOR-8";
    QTest::newRow("por codigo extenso") << 2 << QVariant(QStringLiteral("7791234567890")) << true << "TOR-8";
    QTest::newRow("por descripcion") << 3 << QVariant(QStringLiteral("Tornillo autoperforante ñandú 8 x 1\""))
                                     << true << "TOR-8";
    QTest::newRow("codigo vacio") << 1 << QVariant(QString()) << true << "";
    QTest::newRow("codigo inexistente") << 1 << QVariant(QStringLiteral("NO-HAY")) << true << "";
    QTest::newRow("borrado por codigo") << 1 << QVariant(QStringLiteral("BORRADO")) << true << "";
    // This row and the next look up the same article of company 6, and only the user's company
    // filter differs: on, it is not found; off, it is.
    QTest::newRow("otra empresa, usuario vinculado") << 1 << QVariant(QStringLiteral("AJENO")) << true << "";
    QTest::newRow("otra empresa, usuario libre")
        << 1 << QVariant(QStringLiteral("AJENO")) << false << "AJENO";
    // An unknown mode must fail like a missing article, with an empty record and no message, since
    // cleanup would reject one.
    QTest::newRow("modo desconocido") << 9 << QVariant(QStringLiteral("TOR-8")) << true << "";
}

void TstArticulos::lecturaPorModo()
{
    QFETCH(int, modo);
    QFETCH(QVariant, clave);
    QFETCH(bool, vinculado);
    QFETCH(QString, codigoEsperado);

    // init empties the table before each data row, so the three articles are inserted again every
    // time.
    TRArticulo original = articuloCompleto();
    QVERIFY(InsertaArticulo(original));
    QVERIFY(inserta(QStringLiteral("BORRADO"), 5, 22) > 0);
    QVERIFY(inserta(QStringLiteral("AJENO"), 6) > 0);
    UsuarioActivo.FiltraSisXEntActiva = vinculado;
    if (!clave.isValid())
        clave = original.IdArticulo;

    TRArticulo leido;
    // A stale code shows that the read resets the record even when it finds nothing.
    leido.Codigo = QStringLiteral("restos de otra lectura");
    const bool hallado = LeerArticulo(quint8(modo), clave, leido);
    QCOMPARE(hallado, !codigoEsperado.isEmpty());
    QCOMPARE(leido.Codigo, codigoEsperado);
    if (!hallado) {
        // After a miss the record must equal a default-constructed one in full, so a caller cannot
        // go on with data from an earlier read.
        QCOMPARE(leido, TRArticulo {});
    } else if (codigoEsperado == original.Codigo) {
        // Every stored field comes back as written; the read-only flags were never set.
        TRArticulo esperado = articuloCompleto();
        // The id is the one field articuloCompleto leaves unset, so it is copied before the whole
        // records are compared.
        esperado.IdArticulo = original.IdArticulo;
        QCOMPARE(leido, esperado);
    }
}

void TstArticulos::textosLargosSeCortan()
{
    TRArticulo a = articuloCompleto();
    // Each text is longer than its column: 100 characters for 80, 80 for 40, 55 for 40, and 16 for
    // the 10 of Unidades.
    a.Descripcion = QString(100, u'x');
    a.DescripcionAdicional1 = QString(80, u'y');
    a.NomUltProveedor = QString(55, u'z');
    a.Unidades = QStringLiteral("Unidades sueltas");
    // The apostrophe and the backslash are not stored as typed: they become an acute accent and a
    // forward slash, as checked below.
    a.Modelo = QStringLiteral("O'Brien\\modelo");
    QVERIFY(InsertaArticulo(a));

    struct Caso {
        const char* columna;
        int largo;
    };
    const Caso casos[] = { { "Descripcion", 80 }, { "DescripcionAdicional1", 40 }, { "NomUltProveedor", 40 },
        { "Unidades", 10 } };
    for (const Caso& c : casos) {
        // CHAR_LENGTH counts characters, not bytes, so the limits hold for accented text too.
        const int largo = valor(QStringLiteral("SELECT CHAR_LENGTH(%1) FROM Articulos WHERE Id_Articulo = %2")
                                    .arg(QLatin1String(c.columna))
                                    .arg(a.IdArticulo))
                              .toInt();
        QVERIFY2(largo == c.largo, c.columna);
    }
    // The insert leaves the shortened text in the caller's record as well, so memory and table
    // agree.
    QCOMPARE(a.Descripcion, QString(80, u'x'));
    QCOMPARE(a.Modelo, QStringLiteral("O´Brien/modelo"));

    // The copy carries the id, so the update goes to the same row and shows that updating cuts
    // texts as inserting does: 120 characters become 80.
    TRArticulo b = a;
    b.Descripcion = QString(120, u'w');
    QVERIFY(ActualizaArticulo(b));
    QVERIFY(LeerArticulo(LeerArtXId, a.IdArticulo, b));
    QCOMPARE(b.Descripcion, QString(80, u'w'));
}

void TstArticulos::actualiza()
{
    TRArticulo a = articuloCompleto();
    QVERIFY(InsertaArticulo(a));
    // A second article that the update must leave alone; its code is checked at the end.
    const int otro = inserta(QStringLiteral("VECINO"));

    TRArticulo cambiado = a;
    cambiado.Codigo = QStringLiteral("TOR-9");
    cambiado.Descripcion = QStringLiteral("Tornillo cambiado");
    cambiado.PrecioVenta1 = 99.123456789;
    // This and the next lines empty fields that had a value, to show that an update writes empty
    // values and does not keep the old ones.
    cambiado.FechaCambioPrecio = QDate();
    cambiado.IdMarca = 0;
    cambiado.RubroComision = QChar();
    cambiado.Rubro = 0;
    cambiado.UsaLotes = false;
    QVERIFY(ActualizaArticulo(cambiado));

    TRArticulo leido;
    QVERIFY(LeerArticulo(LeerArtXId, a.IdArticulo, leido));
    // The null character assigned above comes back as a blank, so the expected record is adjusted
    // before comparing.
    cambiado.RubroComision = u' ';
    QCOMPARE(leido, cambiado);
    QCOMPARE(
        valor(QStringLiteral("SELECT Rubro FROM Articulos WHERE Id_Articulo = %1").arg(a.IdArticulo)).toInt(),
        0);
    QCOMPARE(
        valor(QStringLiteral("SELECT Codigo FROM Articulos WHERE Id_Articulo = %1").arg(otro)).toString(),
        QStringLiteral("VECINO"));
}

void TstArticulos::actualizaSinIdNoEscribe()
{
    // With another article in the table, an update that ran without an id condition would turn its
    // code into TOR-8; the count below would show that, and also a stray insert.
    QVERIFY(inserta(QStringLiteral("UNO")) > 0);
    TRArticulo a = articuloCompleto();
    a.IdArticulo = 0;
    QVERIFY(!ActualizaArticulo(a));
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Parametro debe tener cargo el campo Id") });
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos WHERE Codigo = 'TOR-8'").toInt(), 0);
    // The message was expected, and cleanup fails the test if it is still there.
    m_msj.limpiar();
}

void TstArticulos::navegacionEnOrdenDeCodigo()
{
    // Starting at -1 shows that a search on an empty table sets the id to 0 as well as returning
    // false.
    int id = -1;
    QVERIFY(!GetIdPrimerArticulo(id));
    QCOMPARE(id, 0);

    // Maps ids back to codes, so the walks can be compared as lists of codes. The insertion order
    // differs from the expected one, so walking by id would fail.
    QHash<int, QString> codigos;
    for (const QString& c :
        { QStringLiteral("A10"), QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("9") })
        codigos.insert(inserta(c), c);
    // The deleted 5 and company 6's 7 would both sort ahead of 9, so if either filter failed they
    // would turn up at the start of the walk.
    QVERIFY(inserta(QStringLiteral("5"), 5, 22) > 0);
    QVERIFY(inserta(QStringLiteral("7"), 6) > 0);

    // Right-aligned to 20 characters: shorter codes first, then by character.
    const QStringList orden
        = { QStringLiteral("9"), QStringLiteral("B"), QStringLiteral("10"), QStringLiteral("A10") };
    QStringList adelante;
    QVERIFY(GetIdPrimerArticulo(id));
    adelante << codigos.value(id);
    // Each step passes the current code and receives the next id in the same variable. Past the
    // last article the call returns false and sets the id to 0, which ends the loop.
    while (GetIdArticuloSiguiente(codigos.value(id), id))
        adelante << codigos.value(id);
    QCOMPARE(adelante, orden);
    QCOMPARE(id, 0);

    QStringList atras;
    QVERIFY(GetIdUltimoArticulo(id));
    atras << codigos.value(id);
    while (GetIdArticuloAnterior(codigos.value(id), id))
        atras << codigos.value(id);
    // The backward walk is reversed so that both directions are held to the same list.
    std::reverse(atras.begin(), atras.end());
    QCOMPARE(atras, orden);

    QVERIFY(GetIdArticuloXCodigo(QStringLiteral("10"), id));
    QCOMPARE(codigos.value(id), QStringLiteral("10"));
    QVERIFY(!GetIdArticuloXCodigo(QStringLiteral("7"), id));
    QVERIFY(!GetIdArticuloXCodigo(QString(), id));
    // The quotes and the OR must be matched as plain text: nothing is found, and no failed
    // statement leaves a message.
    QVERIFY(!GetIdArticuloXCodigo(QStringLiteral("x') OR ('1'='1"), id));

    UsuarioActivo.FiltraSisXEntActiva = false;
    QVERIFY(GetIdArticuloXCodigo(QStringLiteral("7"), id));
    // The starting code need not belong to a live article: 5 is deleted, yet the next one after it
    // is found, now 7 because the company filter is off.
    QVERIFY(GetIdArticuloSiguiente(QStringLiteral("5"), id));
    QCOMPARE(valor(QStringLiteral("SELECT Codigo FROM Articulos WHERE Id_Articulo = %1").arg(id)).toString(),
        QStringLiteral("7"));
}

void TstArticulos::anulaArticulosSinCodigo()
{
    const int conCodigo = inserta(QStringLiteral("OK"));
    const int nulo = inserta(QString());
    // Written with direct SQL so that the column really receives blanks, whatever InsertaArticulo
    // does with such a code.
    ejecutar("INSERT INTO Articulos (Codigo, Id_Entidad, Estado) VALUES ('   ', 5, 20)");
    QVERIFY(AnulaArticulosSinCodigo());
    // Two rows change state, the one without a code and the one with just blanks. The rows stay in
    // the table with state 22 instead of being removed.
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos WHERE Estado = 22").toInt(), 2);
    QCOMPARE(
        valor(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(nulo)).toInt(), 22);
    QCOMPARE(
        valor(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(conCodigo)).toInt(),
        20);
}

void TstArticulos::consultasPuntuales()
{
    TRArticulo a = articuloCompleto();
    a.Color = 0;
    a.IdArtBase = 0;
    QVERIFY(InsertaArticulo(a));
    const int id = a.IdArticulo;
    // The insert stored unit 1, so NULL is forced here to check that the getter turns it into 0.
    ejecutar(QStringLiteral("UPDATE Articulos SET Id_Unidad = NULL WHERE Id_Articulo = %1").arg(id));
    const int vacio = inserta(QStringLiteral("VACIO"));
    ejecutar("INSERT INTO Articulos_Marcas (Id_Marca, Marca) VALUES (7, 'Fischer')");
    // vacio gets notes in states 3 and 22, neither of which counts as current; id gets one in
    // state 20, which does.
    ejecutar(QStringLiteral("INSERT INTO Articulos_Mensajes (Id_Articulo, Mensaje, Estado) VALUES "
                            "(%1, 'Vieja', 3), (%1, 'Borrada', 22), (%2, 'Vigente', 20)")
                 .arg(vacio)
                 .arg(id));
    // The live relation has id as master and the deleted one has vacio as master, so just id is
    // expected to have replacements.
    ejecutar(QStringLiteral("INSERT INTO Articulos_Relaciones (Id_ArtMaestro, Id_ArtDetalle, Estado) VALUES "
                            "(%1, %2, 20), (%2, %1, 22)")
                 .arg(id)
                 .arg(vacio));
    // Both articles share supplier code PX-1. The row for id is added last and is the expected
    // answer, although vacio has the higher article id, so the newest supplier row decides. PX-2
    // exists only as deleted and must give 0.
    ejecutar(QStringLiteral(
        "INSERT INTO Articulos_Proveedores (Id_Proveedor, Id_Articulo, CodigoProv, Estado) VALUES "
        "(300, %1, 'PX-1', 20), (300, %2, 'PX-1', 20), (300, %1, 'PX-2', 22)")
                 .arg(vacio)
                 .arg(id));

    // Adapts getters that return text through a reference to the table's common form. The text
    // starts as "sin tocar", so a getter that leaves its argument alone when there is no row fails
    // the cases that expect an empty string.
    auto texto = [](void (*f)(int, QString&), int arg) {
        return [f, arg] {
            QString t = QStringLiteral("sin tocar");
            f(arg, t);
            return QVariant(t);
        };
    };
    struct Caso {
        const char* nombre;
        std::function<QVariant()> consulta;
        QVariant esperado;
    };
    // Besides normal values, the table covers id 999, which has no row, and id 0: getters must
    // answer with an empty string, 0 or false, and without a message.
    const Caso casos[] = {
        { "codigo", texto(GetCodigoArticulo, id), QStringLiteral("TOR-8") },
        { "codigo sin fila", texto(GetCodigoArticulo, 999), QString() },
        { "descuento fijo", [id] { return GetDescuentoFijoArticulo(id); }, 12.5 },
        { "costo ultima compra", [id] { return GetCostoUltimaCompraArticulo(id); }, 10.123456789 },
        { "costo de id 0", [] { return GetCostoUltimaCompraArticulo(0); }, 0.0 },
        { "maneja stock", [id] { return ManejaStockArticulo(id); }, true },
        { "maneja stock sin fila", [] { return ManejaStockArticulo(999); }, false },
        { "usa lotes", [id] { return UsaLotesArticulo(id); }, true },
        { "no usa lotes", [vacio] { return UsaLotesArticulo(vacio); }, false },
        { "es oferta", [id] { return EsOfertaArticulo(id); }, true },
        { "unidad NULL", [id] { return GetIdUnidadArticulo(id); }, 0 },
        { "unidad", [vacio] { return GetIdUnidadArticulo(vacio); }, 7 },
        { "articulo base NULL", [id] { return GetIdArtBase(id); }, 0 },
        { "cantidad por paquete", [id] { return GetCantidadXPaqueteDeArticulo(id); }, 100.0 },
        { "ubicacion", texto(GetUbicacionFisicaArticulo, id), QStringLiteral("Góndola 4") },
        { "ubicacion de id 0", texto(GetUbicacionFisicaArticulo, 0), QString() },
        { "codigo y descripcion", texto(GetCodDescArticulo, id),
            QStringLiteral("TOR-8 - Tornillo autoperforante ñandú 8 x 1\"") },
        { "con notas vigentes", [id] { return GetCantNotasArticulo(id); }, true },
        { "solo notas anuladas o borradas", [vacio] { return GetCantNotasArticulo(vacio); }, false },
        { "con reemplazos", [id] { return GetCantReemplazosArticulo(id); }, true },
        { "reemplazo borrado", [vacio] { return GetCantReemplazosArticulo(vacio); }, false },
        { "marca", texto(GetNombreMarca, 7), QStringLiteral("Fischer") },
        { "marca 0", texto(GetNombreMarca, 0), QString() },
        { "unidad abreviada", texto(GetDescAbrevUnidadMedida, 1), QStringLiteral("Kg.") },
        { "unidad descripcion", texto(GetDescripcionUnidadMedida, 7), QStringLiteral("UNIDAD") },
        { "unidad 0", texto(GetDescripcionUnidadMedida, 0), QString() },
        { "codigo de proveedor, el mas nuevo",
            [] { return GetIdArticuloXCodigoProveedor(QStringLiteral("PX-1"), 300); }, id },
        { "codigo de proveedor borrado",
            [] { return GetIdArticuloXCodigoProveedor(QStringLiteral("PX-2"), 300); }, 0 },
        { "codigo de proveedor vacio", [] { return GetIdArticuloXCodigoProveedor(QString(), 300); }, 0 },
        { "proveedor 0", [] { return GetIdArticuloXCodigoProveedor(QStringLiteral("PX-1"), 0); }, 0 },
    };
    for (const Caso& c : casos) {
        const QVariant& esperado = c.esperado;
        const QVariant obtenido = c.consulta();
        // The case name and both values go into the failure text, since the line number would be
        // the same for the whole table.
        QVERIFY2(obtenido == esperado,
            qPrintable(QStringLiteral("%1: %2 en lugar de %3")
                           .arg(QLatin1String(c.nombre), obtenido.toString(), esperado.toString())));
    }
}

void TstArticulos::conteos()
{
    const int a = inserta(QStringLiteral("A"));
    QVERIFY(inserta(QStringLiteral("B")) > 0);
    QVERIFY(inserta(QStringLiteral("C"), 5, 22) > 0);
    QVERIFY(inserta(QStringLiteral("D"), 6) > 0);
    // A and B count; C is deleted and D belongs to company 6. With the filter off D joins them,
    // giving 3, but C still does not.
    QCOMPARE(GetCantArticulos(), 2);
    UsuarioActivo.FiltraSisXEntActiva = false;
    QCOMPARE(GetCantArticulos(), 3);
    UsuarioActivo.FiltraSisXEntActiva = true;

    // Five sales of the same article: class 12 in states 2, 0 and 22, class 25 in state 8, and one
    // of class 12 for company 6. The last one and the one in state 22 are never expected in a
    // count.
    ejecutar(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Articulo, TipoComprobante, Estado) VALUES "
                            "(5, %1, 12, 2), (5, %1, 12, 0), (5, %1, 25, 8), (5, %1, 12, 22), (6, %1, 12, 2)")
                 .arg(a));
    auto conjunto = [](std::initializer_list<int> miembros) {
        Conjunto256 c;
        for (int m : miembros)
            ConjuntoIncluir(m, c);
        return c;
    };
    struct Caso {
        const char* nombre;
        Conjunto256 tipos;
        Conjunto256 estados;
        int esperado;
    };
    // The two empty sets mean opposite things. No states means any state but 22, so class 12 gives
    // 2 (states 2 and 0); no classes means nothing matches, so the result is 0. Classes 12 and 25
    // with states 2 and 8 give 2, one sale of each class.
    const Caso casos[] = {
        { "una clase, todo estado", conjunto({ 12 }), {}, 2 },
        { "dos clases", conjunto({ 12, 25 }), {}, 3 },
        { "estado 0 cuenta", conjunto({ 12 }), conjunto({ 0 }), 1 },
        { "estados elegidos", conjunto({ 12, 25 }), conjunto({ 2, 8 }), 2 },
        { "sin clases no cuenta", {}, conjunto({ 2 }), 0 },
    };
    for (const Caso& c : casos)
        QVERIFY2(GetCantVentasArticulo(a, c.tipos, c.estados) == c.esperado, c.nombre);
}

void TstArticulos::asignaYTabla()
{
    TRArticulo destino = articuloCompleto();
    // A source lacking either the code or the id is ignored and the destination stays as it was;
    // both halves are tried separately.
    TRArticulo sinCodigo;
    sinCodigo.IdArticulo = 3;
    AsignaArticulo(sinCodigo, destino);
    QCOMPARE(destino, articuloCompleto());
    TRArticulo sinId;
    sinId.Codigo = QStringLiteral("X");
    AsignaArticulo(sinId, destino);
    QCOMPARE(destino, articuloCompleto());
    TRArticulo origen;
    origen.IdArticulo = 3;
    origen.Codigo = QStringLiteral("X");
    // With id and code present the whole record is replaced, so no field of the earlier article
    // survives.
    AsignaArticulo(origen, destino);
    QCOMPARE(destino, origen);

    // A name that is not a plain table name is refused, and the current table stays in use.
    QVERIFY(!SetTablaArticulos(QStringLiteral("Articulos; DROP TABLE Ventas")));
    QCOMPARE(GetTablaArticulos(), QStringLiteral("Articulos"));
    // A staging table of the same shape takes the writes while it is set.
    ejecutar("CREATE TABLE TMPART LIKE Articulos");
    QVERIFY(SetTablaArticulos(QStringLiteral("TMPART")));
    TRArticulo a;
    InicArticulo(a);
    a.Codigo = QStringLiteral("STAGE");
    // The result is kept and checked only after the table name is restored, because a failing
    // QVERIFY would return with TMPART still set.
    const bool insertado = InsertaArticulo(a);
    RestableceTablaArticulos();
    QVERIFY(insertado);
    QCOMPARE(a.Codigo, QStringLiteral("STAGE"));
    // One row in TMPART and none in Articulos shows that the insert followed the table name.
    QCOMPARE(valor("SELECT COUNT(*) FROM TMPART").toInt(), 1);
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos").toInt(), 0);
    ejecutar("DROP TABLE TMPART");
}

// Builds a main without GUI support, so the tests need no display. The moc include below is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TstArticulos)
#include "tst_Articulos.moc"
