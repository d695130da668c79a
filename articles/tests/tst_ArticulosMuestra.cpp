// The article browser and the code dialog on a firm database made by the program's own creation
// routine: the statements of each search kind, the joined columns against the stored functions they
// stand for, and the dialogs driven as a user would. Own companies 1 and 2; session user 7 "juan".

#include "ArticulosBusqueda.h"
#include "ArticulosCodigo.h"
#include "ArticulosMuestra.h"
#include "ConsultaPorPaginas.h"
#include "DtMod.h"
#include "GanchosOperaciones.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

// Types as a user would, because setText() does not emit textEdited and sends no key events.
// Selecting all and pressing Backspace empties the box first, so an empty text also works:
// keyClicks then sends nothing and the box stays empty.
void escribir(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// A description search in description order, with the other fields at their defaults: active
// articles only, and no filter by type, group, brand or use. A default-constructed search, as used
// for the code cases, looks in the code instead.
TBusquedaArticulos porDescripcion(const QString& texto)
{
    TBusquedaArticulos b;
    b.por = TBuscaArticuloPor::Descripcion;
    b.texto = texto;
    b.orden = ArtOrdXDescripcion;
    return b;
}

} // namespace

// Needed for addColumn and QFETCH to carry the search in a QVariant. It must stand at global scope
// and before the first use of the type.
Q_DECLARE_METATYPE(TBusquedaArticulos)

class TstArticulosMuestra : public QObject {
    Q_OBJECT

private slots:
    // These four names are special to QtTest: the first two run once around the whole set, the
    // other two around each test and each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void palabras_data();
    void palabras();
    void busquedas_data();
    void busquedas();
    // Shares the rows of busquedas, so each search is checked twice: which articles it lists and
    // how many it counts. A new row there needs its expected codes to be right for both.
    void cuenta_data() { busquedas_data(); }
    void cuenta();
    void paginasEnElOrdenDeLaLista();
    void columnasUnidasIgualAFunciones();
    void perfilDecideActivos();
    void multiSelEnOrden();
    void columnasYPaginas();
    void tipoPrecioPreguntadoCancelado();
    void codigo_data();
    void codigo();
    void escPrimeroLimpia();
    void soloCodigoDevuelveDesconocido();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    // The codes a search finds, in the list's order.
    QString codigos(const TBusquedaArticulos& b, const TColumnasArticulosMuestra& c = {});

    // The order of these three members matters: m_firma is built from m_db, and m_msj refers to
    // the register inside m_firma.
    NvTestDb m_db { QStringLiteral("tst_art_muestra"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstArticulosMuestra::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    // Two companies, so that the same id can exist in both and a join that forgets the company
    // gives a wrong result.
    QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    // The program asks these hooks who is logged in. User 7 has no row in Usuarios unless a test
    // inserts one, so by default the session has no profile.
    Ganchos::idUsuarioActivo = [] { return 7; };
    Ganchos::usuarioActivo = [] { return QStringLiteral("juan"); };
    // Emptied first so that the table holds just the rates below, with ids known to the articles.
    ejecutar("DELETE FROM TasasIVA");
    // Rate 5 exists in both companies, 21 in the first and 27 in the second. A join by Id_TasaIVA
    // alone would repeat the articles that use it or take the wrong rate.
    ejecutar("INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES "
             "(4, 1, 'IVA 10.5%', 10.5, TRUE), (5, 1, 'IVA 21%', 21, TRUE), (5, 2, 'IVA otra', 27, TRUE)");
    ejecutar("INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES (3, 1, 'Bosch', 20), "
             "(4, 1, 'Stanley', 20)");
    // Ids 7, 12 and 40 for the multiple choice; codes and extended codes for the code search.
    ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, CodigoExtenso, Descripcion, "
             "TipoArticulo, Rubro, Id_Marca, EsPVenta, EsPCompra, PrecioVenta1, GravadoIVA, Id_TasaIVA, Divisa, "
             "Estado) VALUES "
             "(7, 1, 1, 'XAB1', NULL, 'ACERO TORNILLO 3/8', 1, 5, 3, TRUE, TRUE, 100, 100, 5, 'P', 20),"
             "(12, 1, 1, 'AB', NULL, 'CAÑO 38MM', 1, 6, 4, TRUE, FALSE, 50, 50, 5, 'D', 20),"
             "(40, 1, 1, 'Z1', 'AB77', 'SERVICIO DE CORTE', 2, 5, NULL, FALSE, TRUE, 10, 0, 4, 'P', 20),"
             "(41, 1, 1, 'Z2', 'XAB', 'TORNILLO ACERO INOX', 1, 5, 3, TRUE, TRUE, 80, 100, 4, 'P', 20),"
             "(42, 1, 1, 'ABIN', NULL, 'ACERO DESACTIVO', 1, 5, NULL, TRUE, TRUE, 5, 100, 5, 'P', 21),"
             "(43, 1, 1, 'ABBO', NULL, 'ACERO BORRADO', 1, 5, NULL, TRUE, TRUE, 5, 100, 5, 'P', 22),"
             "(44, 1, 1, '7791234567', '7791234567890', 'YERBA MATE', 1, 7, NULL, TRUE, TRUE, 3, 100, 5, 'P', 20)");
    // Article 7 has four rows, but its stock in company 1 is 4 + 6 = 10: the 100 belongs to
    // company 2 and the 1000 is in state 21. Article 12 has a negative, fractional stock, and the
    // other articles have no row, so the join must also cope with nothing to add.
    ejecutar("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) VALUES "
             "(7, 1, 0, 4, 20), (7, 1, 3, 6, 20), (7, 2, 0, 100, 20), (7, 1, 5, 1000, 21), (12, 1, 0, -2.5, 20)");
}

void TstArticulosMuestra::cleanupTestCase()
{
    // The hooks are global and outlive this object, so they are cleared before the firm is
    // released.
    Ganchos::idUsuarioActivo = nullptr;
    Ganchos::usuarioActivo = nullptr;
    GanchosOperaciones::AbrirTiposDePrecios = nullptr;
    m_firma.liberar();
}

void TstArticulosMuestra::init()
{
    // Removes the user that perfilDecideActivos inserts, so each test starts without a profile
    // whatever ran before.
    ejecutar("DELETE FROM Usuarios WHERE Id_Usuario = 7");
    m_msj.limpiar();
}

void TstArticulosMuestra::cleanup()
{
    // Runs after each data row too, so a message that a search raises unexpectedly is noticed in
    // the row that caused it.
    m_firma.verificarSinMensajes();
}

// Builds the statement in the same two steps the other tests use, the base with its columns and
// then the search around it, and runs it. The result is the codes joined by commas, or an empty
// string when nothing is found.
QString TstArticulosMuestra::codigos(const TBusquedaArticulos& b, const TColumnasArticulosMuestra& columnas)
{
    TColumnasArticulosMuestra c = columnas;
    // The searches do not depend on the price column, so callers may leave it empty and get
    // PrecioVenta1.
    if (c.columnaPrecio.isEmpty())
        c.columnaPrecio = QStringLiteral("PrecioVenta1");
    const QString sql = SqlBuscaArticulos(SqlBaseArticulosMuestra(c), b);
    QSqlQueryModel m;
    // The marker keeps a statement that failed apart from one that found nothing; otherwise the
    // rows expecting "" would pass on an error.
    if (!AbrirBusquedaArticulos(&m, sql))
        return QStringLiteral("<falla>");
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.record(i).value(QStringLiteral("Codigo")).toString();
    return r.join(u',');
}

void TstArticulosMuestra::palabras_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperadas");
    // Two blanks in a row do not produce an empty word between them.
    QTest::newRow("dos palabras") << "tornillo  acero" << QStringList { "tornillo", "acero" };
    // The slash is dropped without splitting the word: the result is "38", not "3" and "8".
    QTest::newRow("barra quitada") << "3/8" << QStringList { "38" };
    QTest::newRow("acentos y eñe") << "caño Ñandú" << QStringList { "caño", "Ñandú" };
    // Signs are removed inside each word, so a'b becomes ab. The other pieces consist of signs
    // alone, become empty and are left out of the list.
    QTest::newRow("comillas y signos") << "a'b \"%_ ;" << QStringList { "ab" };
    QTest::newRow("solo blancos") << "   " << QStringList {};
}

void TstArticulosMuestra::palabras()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperadas);
    QCOMPARE(PalabrasBusquedaArticulo(texto), esperadas);
}

void TstArticulosMuestra::busquedas_data()
{
    QTest::addColumn<TBusquedaArticulos>("busqueda");
    QTest::addColumn<QString>("esperados");

    // Each word must appear, in any order: article 7 reads ACERO TORNILLO and article 41 TORNILLO
    // ACERO.
    QTest::newRow("dos palabras en cualquier orden") << porDescripcion("tornillo acero") << "XAB1,Z2";
    // The words are cleaned but the stored descriptions are not, so "3/8" looks for "38". It finds
    // CAÑO 38MM and not ACERO TORNILLO 3/8.
    QTest::newRow("3/8 busca 38") << porDescripcion("3/8") << "AB";
    QTest::newRow("blanco al comienzo") << porDescripcion(" caño") << "AB";
    // Five of the seven articles: 42 is in state 21 and 43 in state 22.
    QTest::newRow("caja vacía lista todo lo activo") << porDescripcion("") << "XAB1,AB,Z1,Z2,7791234567";
    QTest::newRow("solo signos como vacía") << porDescripcion("/ -") << "XAB1,AB,Z1,Z2,7791234567";
    QTest::newRow("comilla no rompe") << porDescripcion("ace'ro") << "XAB1,Z2";

    TBusquedaArticulos codigo;
    codigo.texto = QStringLiteral("AB");
    // AB and XAB1 contain the text in their code, and Z1 has the extended code AB77, which begins
    // with it. Z2 stays out because its extended code XAB only contains it. The order is that of
    // the padded code, where shorter codes come first: AB, Z1, XAB1.
    QTest::newRow("código contiene o extendido comienza") << codigo << "AB,Z1,XAB1";
    TBusquedaArticulos comodin = codigo;
    comodin.texto = QStringLiteral("%");
    // No code contains a percent sign, so a literal search finds nothing; as a wildcard it would
    // list all the active articles.
    QTest::newRow("comodín literal") << comodin << "";
    TBusquedaArticulos inyeccion = codigo;
    inyeccion.texto = QStringLiteral("') OR 1=1 -- ");
    QTest::newRow("texto como valor") << inyeccion << "";

    TBusquedaArticulos venta = porDescripcion("");
    venta.esParaVenta = true;
    // Leaves out Z1, the one active article with EsPVenta FALSE; the purchase case below leaves
    // out AB in the same way.
    QTest::newRow("solo venta") << venta << "XAB1,AB,Z2,7791234567";
    TBusquedaArticulos compra = porDescripcion("");
    compra.esParaCompra = true;
    QTest::newRow("solo compra") << compra << "XAB1,Z1,Z2,7791234567";
    TBusquedaArticulos ambas = venta;
    ambas.esParaCompra = true;
    // Asking for both uses cancels the condition instead of demanding both: AB, which is for sale
    // only, and Z1, for purchase only, are listed.
    QTest::newRow("venta y compra sin condición") << ambas << "XAB1,AB,Z1,Z2,7791234567";

    TBusquedaArticulos servicios = porDescripcion("");
    servicios.tipos.incluir(2);
    QTest::newRow("tipo servicio") << servicios << "Z1";
    TBusquedaArticulos rubros = porDescripcion("");
    rubros.rubrosIN = QStringLiteral("6,7");
    // Groups 6 and 7 hold one active article each, AB and the one with code 7791234567.
    QTest::newRow("rubros") << rubros << "AB,7791234567";
    TBusquedaArticulos rubrosMalos = porDescripcion("");
    rubrosMalos.rubrosIN = QStringLiteral("5) OR (1=1");
    // A list that is not made of numbers finds nothing. The filter is not dropped, which would
    // list every active article in place of none.
    QTest::newRow("rubros que no son números") << rubrosMalos << "";
    TBusquedaArticulos marca = porDescripcion("");
    marca.usaMarcas = true;
    marca.idMarca = 3;
    QTest::newRow("marca") << marca << "XAB1,Z2";
    TBusquedaArticulos sinMarca = marca;
    sinMarca.idMarca = 0;
    // Brand 0 means no brand chosen. The filter applies only with both usaMarcas and a brand id,
    // as this row and the next show from either side.
    QTest::newRow("sin marca no filtra") << sinMarca << "XAB1,AB,Z1,Z2,7791234567";
    TBusquedaArticulos marcaSinOpcion = marca;
    marcaSinOpcion.usaMarcas = false;
    QTest::newRow("marca sin la opción") << marcaSinOpcion << "XAB1,AB,Z1,Z2,7791234567";

    TBusquedaArticulos activos = porDescripcion("acero");
    QTest::newRow("131 solo activos") << activos << "XAB1,Z2";
    TBusquedaArticulos todos = activos;
    todos.soloActivos = false;
    // Dropping soloActivos adds ABIN, in state 21, but not ABBO, in state 22.
    QTest::newRow("35 también desactivos, nunca borrados") << todos << "ABIN,XAB1,Z2";
}

void TstArticulosMuestra::busquedas()
{
    QFETCH(TBusquedaArticulos, busqueda);
    QFETCH(QString, esperados);
    QString r = codigos(busqueda);
    // The description order is the server's collation: compare as sets, except for the code order.
    if (busqueda.orden == ArtOrdXDescripcion) {
        // SkipEmptyParts matters for the rows that expect nothing: without it, splitting "" would
        // give a list with one empty text.
        QStringList a = r.split(u',', Qt::SkipEmptyParts);
        QStringList b = esperados.split(u',', Qt::SkipEmptyParts);
        a.sort();
        b.sort();
        QCOMPARE(a, b);
    } else {
        QCOMPARE(r, esperados);
    }
    const QString sql = SqlBuscaArticulos(SqlBaseArticulosMuestra({ QStringLiteral("PrecioVenta1") }), busqueda);
    // Holds for the empty box as well: the description condition is written first even when there
    // is no word to look for.
    if (busqueda.por == TBuscaArticuloPor::Descripcion)
        QVERIFY2(sql.contains(QStringLiteral("\rWHERE (A.Descripcion LIKE '")), qPrintable(sql));
    // Some searches contain double quotes or other signs in their text; no double quote may reach
    // the statement, whichever the search.
    QVERIFY(!sql.contains(u'"'));
}

void TstArticulosMuestra::cuenta()
{
    // The size the browser shows counts exactly the rows the list brings.
    QFETCH(TBusquedaArticulos, busqueda);
    QFETCH(QString, esperados);
    QSqlQuery q(m_db.db());
    // next() is part of the check because the count is read from the first row, and value() needs
    // the query to stand on one.
    QVERIFY2(q.exec(SqlCuentaArticulos(busqueda)) && q.next(), qPrintable(q.lastError().text()));
    QCOMPARE(q.value(0).toInt(), int(esperados.split(u',', Qt::SkipEmptyParts).size()));
}

void TstArticulosMuestra::paginasEnElOrdenDeLaLista()
{
    // More than two pages, with repeated descriptions and codes of every length, so the order's ties
    // and the padded code both decide where a page ends: read page by page, the rows are the whole
    // list's, in its order.
    QStringList filas;
    // Two full pages and 30 rows of a third. The description repeats every 7 rows, LOTE 0 to LOTE
    // 6. The codes run in a scattered order and in lengths of 2 to 4 characters: row 0 gives 0P
    // and row 1 gives 919P. Ids start at 1000, clear of the fixture.
    for (int i = 0; i < 2 * kFilasPaginaArticulos + 30; ++i)
        filas << QStringLiteral("(%1, 1, 1, '%2', 'LOTE %3', 1, 5, TRUE, TRUE, 1, 100, 5, 'P', 20)")
                     .arg(1000 + i)
                     .arg(QString::number(i * 7919 % 1000) + QStringLiteral("P"))
                     .arg(i % 7);
    ejecutar(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, Descripcion, TipoArticulo, "
        "Rubro, EsPVenta, EsPCompra, PrecioVenta1, GravadoIVA, Id_TasaIVA, Divisa, Estado) VALUES "
        + filas.join(u','));
    // A guard and not a last line, because a failed QVERIFY returns from the function; left
    // behind, these rows would change the counts of later tests.
    const auto limpiar = qScopeGuard([this] { ejecutar("DELETE FROM Articulos WHERE Id_Articulo >= 1000"); });
    // Column 0 is the article id, which is unique, so comparing ids shows a repeated, missing or
    // displaced row even between equal descriptions.
    const auto ids = [](const QAbstractItemModel& m) {
        QStringList r;
        for (int f = 0; f < m.rowCount(); ++f)
            r << m.data(m.index(f, 0)).toString();
        return r;
    };
    // None of the fixture's codes contains a P, so this search finds the generated rows alone, and
    // the same total holds for all three searches.
    TBusquedaArticulos porCodigo;
    porCodigo.texto = QStringLiteral("P");
    TBusquedaArticulos venta = porDescripcion("lote");
    // Adds a condition that all the generated rows meet, so the paging is also tried with a
    // different WHERE and an unchanged result.
    venta.esParaVenta = true;
    for (const TBusquedaArticulos& b : { porDescripcion("lote"), porCodigo, venta }) {
        const QString sql = SqlBuscaArticulos(SqlBaseArticulosMuestra({ QStringLiteral("PrecioVenta1") }), b);
        QSqlQueryModel entera;
        QVERIFY(AbrirBusquedaArticulos(&entera, sql));
        QCOMPARE(entera.rowCount(), 2 * kFilasPaginaArticulos + 30);
        TConsultaPorPaginas paginas;
        // The third argument is the count statement; with it the model knows the total before it
        // has read more than one page.
        QVERIFY(AbrirBusquedaArticulos(&paginas, sql, SqlCuentaArticulos(b)));
        QCOMPARE(paginas.rowCount(), kFilasPaginaArticulos);
        QCOMPARE(paginas.total(), entera.rowCount());
        // The second page comes by fetchMore and the rest by cargarTodo, so both ways of
        // continuing are joined in one list.
        paginas.fetchMore();
        QVERIFY(paginas.cargarTodo());
        QCOMPARE(ids(paginas), ids(entera));
    }
}

void TstArticulosMuestra::columnasUnidasIgualAFunciones()
{
    // Every article row against the stored functions the joins stand for, in both companies.
    for (qint64 entidad : { qint64(1), qint64(0) }) {
        TColumnasArticulosMuestra c { QStringLiteral("PrecioVenta1"), true, true, true, entidad };
        TBusquedaArticulos b = porDescripcion("");
        // Includes the inactive article too. That makes 6 rows, the seven of the fixture less the
        // deleted one, the same set the comparison query selects with Estado <> 22.
        b.soloActivos = false;
        QSqlQueryModel m;
        QVERIFY(AbrirBusquedaArticulos(&m, SqlBuscaArticulos(SqlBaseArticulosMuestra(c), b)));
        QCOMPARE(m.rowCount(), 6);
        QSqlQuery f(m_db.db());
        // The final price adds the rate divided by GravadoIVA: for article 7, 100 * (21 / 100 + 1)
        // = 121. For article 40 GravadoIVA is 0, and a division by zero in a SELECT gives NULL in
        // MySQL, so the joined column must be NULL as well.
        QVERIFY(f.exec(QStringLiteral(
            "SELECT Id_Articulo, GetStockGral(%1, Id_Articulo) AS Stock, GetMarcaArticulo(Id_Articulo) AS Marca, "
            "GetNombreAbrDivisa(Divisa) AS DivisaSimbolo, "
            "(PrecioVenta1 * (GetPorcTasaIVA(Id_TasaIVA) / GravadoIVA + 1)) AS PrecioFinal "
            "FROM Articulos WHERE Estado <> 22").arg(entidad)));
        int vistos = 0;
        while (f.next()) {
            const int id = f.value(0).toInt();
            QSqlRecord r;
            // The two queries need not return the rows in the same order, so the matching row is
            // found by id.
            for (int i = 0; i < m.rowCount(); ++i)
                if (m.record(i).value(QStringLiteral("Id_Articulo")).toInt() == id)
                    r = m.record(i);
            QVERIFY2(!r.isEmpty(), qPrintable(QString::number(id)));
            const QString quien = QStringLiteral("%1/%2").arg(entidad).arg(id);
            // Both sides get 1 added because qFuzzyCompare does not work when one of the values is
            // 0, and articles without stock have 0.
            QVERIFY2(qFuzzyCompare(1 + r.value(QStringLiteral("Stock")).toDouble(), 1 + f.value(1).toDouble()),
                qPrintable(quien));
            QCOMPARE(r.value(QStringLiteral("Marca")).toString(), f.value(2).toString());
            QCOMPARE(r.value(QStringLiteral("DivisaSimbolo")).toString(), f.value(3).toString());
            QCOMPARE(r.value(QStringLiteral("PrecioFinal")).isNull(), f.value(4).isNull());
            QVERIFY2(qFuzzyCompare(1 + r.value(QStringLiteral("PrecioFinal")).toDouble(), 1 + f.value(4).toDouble()),
                qPrintable(quien));
            ++vistos;
        }
        // Makes sure the loop really compared the six articles; an empty result would otherwise
        // pass.
        QCOMPARE(vistos, 6);
    }
    // The figures themselves: stock of company 1 only in state 20, 121 for 100 at 21 %, none at 0 %.
    TColumnasArticulosMuestra c { QStringLiteral("PrecioVenta1"), true, true, false, 1 };
    QSqlQueryModel m;
    TBusquedaArticulos xab1;
    xab1.texto = QStringLiteral("XAB1");
    QVERIFY(AbrirBusquedaArticulos(&m, SqlBuscaArticulos(SqlBaseArticulosMuestra(c), xab1)));
    QCOMPARE(m.rowCount(), 1);
    // 4 + 6, the two rows of company 1 in state 20.
    QCOMPARE(m.record(0).value(QStringLiteral("Stock")).toDouble(), 10.0);
    QCOMPARE(m.record(0).value(QStringLiteral("PrecioFinal")).toDouble(), 121.0);
    QCOMPARE(m.record(0).value(QStringLiteral("Marca")).toString(), QStringLiteral("Bosch"));
    QVERIFY(AbrirBusquedaArticulos(&m, SqlBuscaArticulos(SqlBaseArticulosMuestra(c), porDescripcion("corte"))));
    QVERIFY(m.record(0).value(QStringLiteral("PrecioFinal")).isNull());
    // A price column that is not one of the article's never reaches the statement.
    QVERIFY(SqlBaseArticulosMuestra({ QStringLiteral("PrecioVenta1 FROM Usuarios --") }).isEmpty());
}

void TstArticulosMuestra::perfilDecideActivos()
{
    // Without profile 1 the choice is hidden even when offered, and only active articles come.
    for (bool administrador : { false, true }) {
        // The round without a profile has to come first: the inserted user stays until the next
        // init().
        if (administrador)
            ejecutar("INSERT INTO Usuarios (Id_Usuario, Usuario, Id_Perfil, Estado) VALUES (7, 'juan', 1, 20)");
        // The checks live in the callback, so this flag shows that the dialog did open and that
        // they ran.
        bool visto = false;
        // Registered before the opening call, which does not return until the dialog closes.
        alAbrirse([&](QDialog* d) {
            auto* todos = hijo<QRadioButton>(d, "RbTodos");
            QCOMPARE(todos->isVisibleTo(d), administrador);
            if (administrador)
                todos->setChecked(true);
            auto* e = hijo<QLineEdit>(d, "EdtBuscaDescripcion");
            escribir(e, QStringLiteral("acero"));
            QTest::keyClick(e, Qt::Key_Return);
            // "acero" finds XAB1 and Z2; with the option for all chosen, ABIN is the third.
            QCOMPARE(hijo<QTableView>(d, "cxGridArticulos")->model()->rowCount(), administrador ? 3 : 2);
            visto = true;
            pulsar(d, Qt::Key_Escape);
        });
        TRArticulo a;
        QCOMPARE(AbrirArticulosMuestra(ArtOrdXDescripcion, 2, QString(), {}, true, true, true, a), int(mrCancel));
        QVERIFY(visto);
    }
}

void TstArticulosMuestra::multiSelEnOrden()
{
    // A previous value, so that the result shows the list is replaced and not added to.
    QString lista = QStringLiteral("previa");
    alAbrirse([](QDialog* d) {
        auto* e = hijo<QLineEdit>(d, "EdtBuscaDescripcion");
        // Enter on the empty box lists every active article, so the three wanted ids are all in
        // the grid.
        QTest::keyClick(e, Qt::Key_Return);
        auto* g = hijo<QTableView>(d, "cxGridArticulos");
        // Finds a row by its id, since the row numbers depend on the order of the list.
        const auto fila = [g](int id) {
            for (int r = 0; r < g->model()->rowCount(); ++r)
                if (g->model()->index(r, 0).data().toInt() == id)
                    return r;
            return -1;
        };
        // Neither the grid's order nor the numeric one, so "12,7,40" can only come from the order
        // of selection.
        for (int id : { 12, 7, 40 })
            g->selectionModel()->select(g->model()->index(fila(id), 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirArticulosMuestraMultiSel(ArtOrdXCodigo, 2, QString(), {}, true, true, false, lista), int(mrOk));
    QCOMPARE(lista, QStringLiteral("12,7,40"));

    alAbrirse([](QDialog* d) {
        QTest::keyClick(hijo<QLineEdit>(d, "EdtBuscaDescripcion"), Qt::Key_Return);
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirArticulosMuestraMultiSel(ArtOrdXCodigo, 2, QString(), {}, true, true, false, lista), int(mrOk));
    // Accepting with nothing selected is still an OK, and it empties the list that held "12,7,40"
    // from the call before.
    QCOMPARE(lista, QString());
}

void TstArticulosMuestra::columnasYPaginas()
{
    // The grid shows code, description and stock first whatever the statement's order, and
    // PgDn/PgUp move ten rows.
    QString valores;
    // Codes PG00 to PG24, padded to two digits, with ids 100 to 124. There must be more than 20
    // rows for two steps down of ten to fit.
    for (int i = 0; i < 25; ++i)
        valores += QStringLiteral("%1(%2, 1, 1, 'PG%3', 'PAGINA %3', 1, 5, TRUE, TRUE, 1, 100, 5, 'P', 20)")
                       .arg(i ? "," : "")
                       .arg(100 + i)
                       .arg(i, 2, 10, QLatin1Char('0'));
    ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, Descripcion, TipoArticulo, "
             "Rubro, EsPVenta, EsPCompra, PrecioVenta1, GravadoIVA, Id_TasaIVA, Divisa, Estado) VALUES "
        + valores);
    QStringList titulos;
    QList<int> filas;
    alAbrirse([&](QDialog* d) {
        auto* e = hijo<QLineEdit>(d, "EdtBuscaDescripcion");
        escribir(e, QStringLiteral("pagina"));
        QTest::keyClick(e, Qt::Key_Return);
        auto* g = hijo<QTableView>(d, "cxGridArticulos");
        const QHeaderView* h = g->horizontalHeader();
        // Walks the header in visual order and asks for the logical column of each position, so
        // the titles come as the user sees them, without the hidden columns.
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!g->isColumnHidden(c))
                titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        }
        g->setFocus();
        // What the user sees once the status bar has taken the count's width.
        QCoreApplication::processEvents();
        capturarVentana(d, QStringLiteral("articulos_muestra_busqueda"));
        // The search leaves the first row current. From there PgDn goes to 10, the second PgDn to
        // 20 and PgUp back to 10, so the rows noted are 0, 10 and 10.
        filas << g->currentIndex().row();
        QTest::keyClick(g, Qt::Key_PageDown);
        filas << g->currentIndex().row();
        QTest::keyClick(g, Qt::Key_PageDown);
        QTest::keyClick(g, Qt::Key_PageUp);
        filas << g->currentIndex().row();
        pulsar(d, Qt::Key_Escape);
    });
    TRArticulo a;
    AbrirArticulosMuestra(ArtOrdXDescripcion, 2, QString(), {}, true, true, false, a);
    // Done before the checks, so that a failed one does not leave these rows for the following
    // tests.
    ejecutar("DELETE FROM Articulos WHERE Id_Articulo BETWEEN 100 AND 124");
    QVERIFY2(titulos.size() >= 4, qPrintable(titulos.join(',')));
    QCOMPARE(titulos.mid(0, 2), (QStringList { QStringLiteral("Código"), QStringLiteral("Descripción") }));
    const int stock = titulos.indexOf(QStringLiteral("Stock"));
    // Stock is third, or fourth when the brand column is shown between it and the description.
    QVERIFY2(stock == 2 || (stock == 3 && titulos.at(2) == QStringLiteral("Marca")), qPrintable(titulos.join(',')));
    QCOMPARE(filas, (QList<int> { 0, 10, 10 }));
}

void TstArticulosMuestra::tipoPrecioPreguntadoCancelado()
{
    int preguntas = 0;
    // This hook keeps a reference to a local variable, so it must be replaced before the function
    // ends; the one set below does that.
    GanchosOperaciones::AbrirTiposDePrecios = [&preguntas](quint8&) {
        ++preguntas;
        return int(mrCancel);
    };
    TRArticulo a;
    QString lista = QStringLiteral("x");
    // Cancelling the question about the price type returns 0, not mrCancel, and the browser does
    // not open: no alAbrirse is registered here to close it.
    QCOMPARE(AbrirArticulosMuestra(ArtOrdXCodigo, kTipoPrecioPreguntar, QString(), {}, true, true, false, a), 0);
    QCOMPARE(AbrirArticulosMuestraMultiSel(ArtOrdXCodigo, kTipoPrecioPreguntar, QString(), {}, true, true, false, lista),
        0);
    QCOMPARE(preguntas, 2);
    // The list is emptied even though nothing was chosen, so a caller cannot go on using its old
    // content.
    QCOMPARE(lista, QString());

    // The type answered decides the price column.
    GanchosOperaciones::AbrirTiposDePrecios = [](quint8& tipo) {
        tipo = 3;
        return int(mrOk);
    };
    alAbrirse([](QDialog* d) {
        auto* e = hijo<QLineEdit>(d, "EdtBuscaCodigo");
        escribir(e, QStringLiteral("XAB1"));
        QTest::keyClick(e, Qt::Key_Return);
        auto* g = hijo<QTableView>(d, "cxGridArticulos");
        QCOMPARE(g->model()->rowCount(), 1);
        // Return chooses the one row found, and its article comes back in a.
        pulsar(d, Qt::Key_Return);
    });
    QCOMPARE(AbrirArticulosMuestra(ArtOrdXCodigo, kTipoPrecioPreguntar, QString(), {}, true, true, false, a), int(mrOk));
    QCOMPARE(a.IdArticulo, 7);
    GanchosOperaciones::AbrirTiposDePrecios = nullptr;
}

void TstArticulosMuestra::codigo_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("estado");
    // The length typed decides the field: 13 digits are looked up as extended code and 10
    // characters as code. Both lead to article 44.
    QTest::newRow("13 dígitos por código extenso") << "7791234567890" << 44 << "";
    QTest::newRow("10 caracteres por código") << "7791234567" << 44 << "";
    // AB77 is the extended code of article 40, but at four characters it is looked up as a plain
    // code, and no article has that one.
    QTest::newRow("un extenso corto no se busca como extenso") << "AB77" << 0 << "El Artículo \"AB77\" no existe";
    QTest::newRow("desactivo rechazado") << "ABIN" << 0 << "El Artículo \"ABIN\" se encuentra desactivo.";
}

void TstArticulosMuestra::codigo()
{
    QFETCH(QString, tecleado);
    QFETCH(int, id);
    QFETCH(QString, estado);
    TRArticulo a;
    // Starts with IdArticulo at 0, so the last check also shows that a rejected code leaves the
    // record untouched.
    LimpiaRArticulo(a);
    alAbrirse([&](QDialog* d) {
        auto* e = hijo<QLineEdit>(d, "EdtCodigo");
        // Typed in lower case while the expected messages show capitals, so the conversion is
        // checked along the way.
        QTest::keyClicks(e, tecleado.toLower());
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(d->findChild<QStatusBar*>()->currentMessage(), estado);
        QCOMPARE(hijo<QPushButton>(d, "BtnAceptar")->isEnabled(), id != 0);
        // F2 accepts when an article was found. Otherwise it must do nothing, and the test closes
        // the dialog itself so that the opening call can return.
        pulsar(d, Qt::Key_F2);
        if (id == 0) {
            QVERIFY(d->isVisible());
            d->reject();
        }
    });
    QCOMPARE(AbrirArticulosCodigo(QString(), a), id != 0 ? int(mrOk) : int(mrCancel));
    QCOMPARE(a.IdArticulo, id);
}

void TstArticulosMuestra::escPrimeroLimpia()
{
    TRArticulo a;
    LimpiaRArticulo(a);
    bool seguiaAbierto = false;
    alAbrirse([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Movimientos"));
        auto* e = hijo<QLineEdit>(d, "EdtCodigo");
        QTest::keyClicks(e, QStringLiteral("XAB1"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(hijo<QLineEdit>(d, "EdtDescripcion")->text(), QStringLiteral("ACERO TORNILLO 3/8"));
        // The first Escape clears code, description and the accept button's state but keeps the
        // dialog open; the second, with the box empty, cancels it.
        pulsar(d, Qt::Key_Escape);
        // Noted here and checked after the call, because by then the dialog has closed.
        seguiaAbierto = d->isVisible();
        QCOMPARE(e->text(), QString());
        QCOMPARE(hijo<QLineEdit>(d, "EdtDescripcion")->text(), QString());
        QVERIFY(!hijo<QPushButton>(d, "BtnAceptar")->isEnabled());
        pulsar(d, Qt::Key_Escape);
    });
    QCOMPARE(AbrirArticulosCodigo(QStringLiteral("Movimientos"), a), int(mrCancel));
    QVERIFY(seguiaAbierto);
    QCOMPARE(a.IdArticulo, 0);
}

void TstArticulosMuestra::soloCodigoDevuelveDesconocido()
{
    // The box must open empty although codigo holds a text, so the argument serves only to return
    // the result.
    QString codigo = QStringLiteral("previo");
    double cantidad = 0;
    alAbrirse([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Ingrese Código Artículo"));
        auto* e = hijo<QLineEdit>(d, "EdtCodigo");
        QCOMPARE(e->text(), QString());
        QTest::keyClicks(e, QStringLiteral("NOEXISTE"));
        // Here Return alone accepts a code that no article has; AbrirArticulosCodigo refuses it.
        // The caller receives the text as typed and has to handle an unknown code.
        QTest::keyClick(e, Qt::Key_Return);
    });
    QCOMPARE(AbrirArticulosCodigoCant(QString(), codigo, cantidad), int(mrOk));
    QCOMPARE(codigo, QStringLiteral("NOEXISTE"));
    // The quantity comes back as 1 although it went in as 0 and the user did not type one.
    QCOMPARE(cantidad, 1.0);
}

// Starts the application and runs the private slots; the .moc include after it supplies the
// meta-object code of the class declared in this .cpp.
QTEST_MAIN(TstArticulosMuestra)
#include "tst_ArticulosMuestra.moc"
