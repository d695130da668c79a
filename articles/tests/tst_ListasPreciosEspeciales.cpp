// Special price lists and the article-label list against a firm database made by the program's
// own creation routine, with their screens driven offscreen. Own company 1, session user 7. Any
// message a test did not expect fails it.

#include "ArticulosMuestra.h"
#include "EtiquetasArticulos.h"
#include "ListaArticulosEtiquetas.h"
#include "ListaDePreciosEspeciales.h"
#include "ListaDePreciosFormatos.h"
#include "ListasPrecios.h"
#include "ListasPreciosEspeciales.h"
#include "ConsultaSQL.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkGanchos.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

// The tests fill the firm's permanent tables with plain SQL, call the list functions or screens,
// and compare either those tables or the program's temporary working copy as one string. Qt Test
// runs initTestCase() once, then init() and cleanup() around each test and each data row, so a
// test starts with no articles or lists.
class TstListasPreciosEspeciales : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test pairs this with recargos() by the _data suffix; the name must follow if the test is
    // renamed.
    void recargos_data();
    void recargos();
    void agregarSinRepetir();
    void guardarDosVeces();
    void guardarFallidoDejaLaCopia();
    void duplicar();
    void duplicarFallidoNoDejaNada();
    void pantallas();

    void etiquetasArticulos();
    void pantallaEtiquetas();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    // Reads through the test's own database object, which suits the permanent tables; the working
    // copies have to be read with programa(), since a temporary table is visible only to the
    // session that created it.
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // The working copies are temporary tables of the program's connection.
    QVariant programa(const QString& sql) { return ValorSQL(sql, QStringLiteral("Prueba"), QStringLiteral("Q")); }
    qint64 articulo(const QString& codigo, double precio, const QString& extra = {});
    qint64 listaEsp(const QString& descripcion);
    // State 20 is the state that added rows carry in the expected strings below; 22 is the one a
    // removed row is left with.
    void fila(qint64 lista, qint64 articulo, double precio, int estado = 20);
    QString copia(qint64 lista);

    // The order of these three members matters: m_firma is built on m_db and m_msj refers to an
    // object obtained from m_firma, and members are initialised in declaration order.
    NvTestDb m_db { QStringLiteral("tst_listasespeciales"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

// The code is used twice through %1, as code and inside the description. extra is raw SET text
// such as "Rubro = 3"; the separating comma is added only when it is not empty, so a call without
// it still gives a valid statement.
qint64 TstListasPreciosEspeciales::articulo(const QString& codigo, double precio, const QString& extra)
{
    ejecutar(QStringLiteral("INSERT INTO Articulos SET Id_Entidad = 1, Codigo = '%1', Descripcion = 'Articulo %1', "
                            "PrecioVenta1 = %2, Recargos1 = 30, Estado = 20%3")
                 .arg(codigo)
                 .arg(precio)
                 .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra));
    // LAST_INSERT_ID() is kept per connection, so this has to run on the connection that did the
    // insert and before another insert replaces the value.
    return valor("SELECT LAST_INSERT_ID()").toLongLong();
}

qint64 TstListasPreciosEspeciales::listaEsp(const QString& descripcion)
{
    // List number 4 and the fixed dates are deliberate inputs: duplicar() checks which of them
    // reach the copy and which are reset.
    ejecutar(QStringLiteral("INSERT INTO ListasPreciosEspeciales (Id_Entidad, NroLista, FechaAlta, FechaDesde, "
                            "FechaHasta, Expira, Descripcion) VALUES (1, 4, '2026-01-02', '2026-01-02 08:00:00', "
                            "'2026-06-30 00:00:00', TRUE, '%1')")
                 .arg(descripcion));
    return valor("SELECT LAST_INSERT_ID()").toLongLong();
}

// Recargo is stored as 5 on each row, a value no data row of recargos() uses, so that test can
// tell an overwritten surcharge from one left alone.
void TstListasPreciosEspeciales::fila(qint64 lista, qint64 articulo, double precio, int estado)
{
    ejecutar(QStringLiteral("INSERT INTO ListasPreciosEspecialesArticulos (Id_ListaPrecioEsp, Id_Empresa, Id_Articulo, "
                            "Recargo, Precio, Estado) VALUES (%1, 0, %2, 5, %3, %4)")
                 .arg(lista)
                 .arg(articulo)
                 .arg(precio)
                 .arg(estado));
}

// The working rows of a list as "article:price:state", in article order.
QString TstListasPreciosEspeciales::copia(qint64 lista)
{
    // Sorting by article id gives creation order, because ids grow as articles are inserted; this
    // is why the expected strings name a, b and c in that order. For a list with no working rows
    // GROUP_CONCAT gives NULL, which arrives here as an empty string.
    return programa(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', Id_Articulo, ROUND(Precio, 2), Estado) "
                                "ORDER BY Id_Articulo, Estado) FROM ListasPreciosEspecialesArticulosTMP "
                                "WHERE Id_ListaPrecioEsp = %1")
                     .arg(lista))
        .toString();
}

void TstListasPreciosEspeciales::initTestCase()
{
    // The steps build on one another: a reachable database, the firm's tables, firm 1, the
    // program's own connection to it, and finally the active company. A failure stops here with
    // the reason in the firm object's error text.
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    // Stands in for a logged-in user; duplicar() expects this 7 in Id_Usuario of the new list.
    Ganchos::idUsuarioActivo = [] { return 7; };
}

void TstListasPreciosEspeciales::cleanupTestCase()
{
    Ganchos::idUsuarioActivo = nullptr;
    m_firma.liberar();
}

void TstListasPreciosEspeciales::init()
{
    ejecutar("DELETE FROM Articulos");
    ejecutar("DELETE FROM ListasPreciosEspeciales");
    ejecutar("DELETE FROM ListasPreciosEspecialesArticulos");
    // The working copy is created anew before each test because it lives in the program's
    // connection, which stays open across tests, and the deletes above touch only permanent
    // tables.
    QVERIFY(CrearCopiaPreciosEspeciales());
    // Last on purpose, so that nothing reported during the preparation counts against the test.
    m_msj.limpiar();
}

void TstListasPreciosEspeciales::cleanup()
{
    // Tests that provoke a failure must check and clear the messages themselves, or this check
    // fails them.
    m_firma.verificarSinMensajes();
}

void TstListasPreciosEspeciales::recargos_data()
{
    QTest::addColumn<double>("porcentaje");
    QTest::addColumn<bool>("redondea");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<double>("esperado");
    // A discount divides by the factor of its absolute value instead of multiplying: 100 / 1.10 =
    // 90.909, rounded to 90.90. Subtracting 10 percent would have given 90.
    QTest::newRow("descuento de 10 redondeado") << -10.0 << true << QStringLiteral("1.10") << 90.9;
    QTest::newRow("recargo de 10") << 10.0 << false << QStringLiteral("1.10") << 110.0;
    // The factor keeps two decimals and is cut, not rounded: 12.5 gives 1.125, used as 1.12, so
    // 100 becomes 112 and not 112.50. The next row does the same with 1.075, used as 1.07.
    QTest::newRow("recargo de 12.5, factor cortado") << 12.5 << false << QStringLiteral("1.12") << 112.0;
    QTest::newRow("recargo de 7.5") << 7.5 << false << QStringLiteral("1.07") << 107.0;
}

void TstListasPreciosEspeciales::recargos()
{
    QFETCH(double, porcentaje);
    QFETCH(bool, redondea);
    QFETCH(QString, factor);
    QFETCH(double, esperado);
    // Compared as numbers, so the factor may be written with or without its trailing zero.
    QCOMPARE(FactorRecargoPreciosEspeciales(porcentaje).toDouble(), factor.toDouble());
    const qint64 l = listaEsp(QStringLiteral("L"));
    const qint64 a = articulo(QStringLiteral("A"), 100);
    const qint64 b = articulo(QStringLiteral("B"), 0);
    fila(l, a, 100);
    fila(l, b, 0);
    QVERIFY(RellenarCopiaPreciosEspeciales(l));
    QVERIFY(RecargoPreciosEspeciales(l, porcentaje, redondea));
    // A row at price 0 stays as it was.
    QCOMPARE(copia(l), QStringLiteral("%1:%2:20,%3:0.00:20").arg(a).arg(esperado, 0, 'f', 2).arg(b));
    // The row keeps the percentage as it was asked for, sign and decimals included, not the cut
    // factor: 12.5 stays 12.5 although the price rose by 12.
    QCOMPARE(programa(QStringLiteral("SELECT Recargo FROM ListasPreciosEspecialesArticulosTMP WHERE Id_Articulo = %1").arg(a))
                 .toDouble(),
        porcentaje);
}

void TstListasPreciosEspeciales::agregarSinRepetir()
{
    const qint64 l = listaEsp(QStringLiteral("L"));
    const qint64 a = articulo(QStringLiteral("A"), 100);
    const qint64 b = articulo(QStringLiteral("B"), 200);
    // An article of type 7 takes its list price from Porcentaje, so this one is expected at 15.00
    // although its sale price is 0.
    const qint64 r = articulo(QStringLiteral("R"), 0, QStringLiteral("TipoArticulo = 7, Porcentaje = 15"));
    // Stored at 95 while the article sells at 100, so that the second add would show if it
    // replaced or repeated the row.
    fila(l, a, 95);
    QVERIFY(CargarCopiaPreciosEspeciales(l));
    // A list holding anything but ids never reaches the statement.
    QVERIFY(!AgregarArticulosPreciosEspeciales(l, QStringLiteral("%1,%2) OR (1=1").arg(a).arg(b)));
    // The refused call must leave the copy exactly as it was loaded, with not even the valid first
    // id processed.
    QCOMPARE(copia(l), QStringLiteral("%1:95.00:20").arg(a));
    QVERIFY(AgregarArticulosPreciosEspeciales(l, QStringLiteral("%1,%2,%3").arg(a).arg(b).arg(r)));
    // Article a keeps its 95.00, b comes in at its sale price of 200 and r at its percentage.
    QCOMPARE(copia(l), QStringLiteral("%1:95.00:20,%2:200.00:20,%3:15.00:20").arg(a).arg(b).arg(r));
    // The surcharge of an added row comes from the article's Recargos1, which articulo() sets to
    // 30.
    QCOMPARE(programa(QStringLiteral("SELECT Recargo FROM ListasPreciosEspecialesArticulosTMP WHERE Id_Articulo = %1").arg(b))
                 .toDouble(),
        30.0);
    QCOMPARE(CantidadCopiaPreciosEspeciales(l), 3);
}

void TstListasPreciosEspeciales::guardarDosVeces()
{
    const qint64 l = listaEsp(QStringLiteral("L"));
    const qint64 a = articulo(QStringLiteral("A"), 100);
    const qint64 b = articulo(QStringLiteral("B"), 200);
    const qint64 c = articulo(QStringLiteral("C"), 300);
    fila(l, a, 90);
    fila(l, c, 280);
    QVERIFY(CargarCopiaPreciosEspeciales(l));
    QVERIFY(AgregarArticulosPreciosEspeciales(l, QString::number(b)));
    const qint64 detC = programa(QStringLiteral("SELECT IdDetTmp FROM ListasPreciosEspecialesArticulosTMP WHERE Id_Articulo = %1").arg(c))
                            .toLongLong();
    // Removal goes by the working row's own id, IdDetTmp, not by article. The row is not deleted
    // but marked 22, which is how the save can carry the removal to the permanent table.
    QVERIFY(EliminarCopiaPreciosEspeciales(detC));
    QVERIFY(GuardarCopiaPreciosEspeciales(l));
    // A second save updates the rows the first one inserted instead of inserting them again.
    QVERIFY(RecargoPreciosEspeciales(l, 10, false));
    QVERIFY(GuardarCopiaPreciosEspeciales(l));
    // The surcharge multiplies by 1.10: 90 gives 99, 200 gives 220, and the removed c also moves
    // from 280 to 308 while keeping state 22. Had the second save inserted b again, its id would
    // appear twice in this string.
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', Id_Articulo, ROUND(Precio, 2), Estado) "
                                  "ORDER BY Id_Articulo) FROM ListasPreciosEspecialesArticulos WHERE Id_ListaPrecioEsp = %1")
                       .arg(l))
                 .toString(),
        QStringLiteral("%1:99.00:20,%2:220.00:20,%3:308.00:22").arg(a).arg(b).arg(c));
}

void TstListasPreciosEspeciales::guardarFallidoDejaLaCopia()
{
    const qint64 l = listaEsp(QStringLiteral("L"));
    const qint64 a = articulo(QStringLiteral("A"), 100);
    const qint64 b = articulo(QStringLiteral("B"), 200);
    fila(l, a, 90);
    QVERIFY(CargarCopiaPreciosEspeciales(l));
    QVERIFY(AgregarArticulosPreciosEspeciales(l, QString::number(b)));
    // Changes a from 90 to 99, so the save has an update to make as well as the insert of b that
    // will fail.
    QVERIFY(RecargoPreciosEspeciales(l, 10, false));
    const QString antes = copia(l);
    // The trigger rejects inserts but not updates, which makes the save fail halfway. It sits on
    // the permanent table, so working copies can still be filled.
    ejecutar("CREATE TRIGGER FallaInsercion BEFORE INSERT ON ListasPreciosEspecialesArticulos FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'");
    QVERIFY(!GuardarCopiaPreciosEspeciales(l));
    ejecutar("DROP TRIGGER FallaInsercion");
    QVERIFY(!m_msj.vacio());
    m_msj.limpiar();
    // The update that ran before the failure was rolled back with it.
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', Id_Articulo, ROUND(Precio, 2))) "
                                  "FROM ListasPreciosEspecialesArticulos WHERE Id_ListaPrecioEsp = %1")
                       .arg(l))
                 .toString(),
        QStringLiteral("%1:90.00").arg(a));
    // The copy must survive with its pending changes, a at 99 and b at 220, so that the user can
    // try the save again.
    QCOMPARE(copia(l), antes);
}

void TstListasPreciosEspeciales::duplicar()
{
    const qint64 l = listaEsp(QStringLiteral("Mayoristas"));
    const qint64 a = articulo(QStringLiteral("A"), 100);
    const qint64 b = articulo(QStringLiteral("B"), 200);
    fila(l, a, 90);
    // A row in state 22 is included to show that duplication copies rows of both states, with
    // their state unchanged.
    fila(l, b, 180, 22);
    qint64 nueva = 0;
    QVERIFY(DuplicarListaPrecioEsp(l, QStringLiteral("Mayoristas 2"), nueva));
    QVERIFY(nueva != 0 && nueva != l);
    // The dates, the expiry flag and the company come from the source; the list number goes from 4
    // to 0, the creation date becomes today, and the name and user are new. CONCAT_WS skips NULL
    // values, so a column left NULL would shorten the string and fail the comparison.
    QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, Id_Empresa, NroLista, FechaAlta = CURDATE(), "
                                  "FechaDesde, FechaHasta, Expira, Descripcion, Id_Usuario) "
                                  "FROM ListasPreciosEspeciales WHERE Id_ListaPrecioEsp = %1")
                       .arg(nueva))
                 .toString(),
        QStringLiteral("1|0|0|1|2026-01-02 08:00:00|2026-06-30 00:00:00|1|Mayoristas 2|7"));
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', Id_Articulo, ROUND(Precio, 2), Estado) "
                                  "ORDER BY Id_Articulo) FROM ListasPreciosEspecialesArticulos WHERE Id_ListaPrecioEsp = %1")
                       .arg(nueva))
                 .toString(),
        QStringLiteral("%1:90.00:20,%2:180.00:22").arg(a).arg(b));
}

void TstListasPreciosEspeciales::duplicarFallidoNoDejaNada()
{
    const qint64 l = listaEsp(QStringLiteral("Mayoristas"));
    fila(l, articulo(QStringLiteral("A"), 100), 90);
    // The new list's header goes into another table, so it can be inserted before the trigger
    // stops the rows; the count at the end proves that it was undone too.
    ejecutar("CREATE TRIGGER FallaInsercion BEFORE INSERT ON ListasPreciosEspecialesArticulos FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'");
    qint64 nueva = 0;
    QVERIFY(!DuplicarListaPrecioEsp(l, QStringLiteral("Copia"), nueva));
    ejecutar("DROP TRIGGER FallaInsercion");
    QVERIFY(!m_msj.vacio());
    m_msj.limpiar();
    // The output id must stay 0 on failure, so a caller cannot go on with a list that was rolled
    // back.
    QCOMPARE(nueva, qint64(0));
    QCOMPARE(valor("SELECT COUNT(*) FROM ListasPreciosEspeciales").toInt(), 1);
}

void TstListasPreciosEspeciales::pantallas()
{
    const qint64 l = listaEsp(QStringLiteral("Mayoristas"));
    const qint64 a = articulo(QStringLiteral("A"), 100);
    fila(l, a, 90);
    // A second list without articles: the grid's single row below shows that the window opened on
    // Mayoristas.
    listaEsp(QStringLiteral("Minoristas"));
    // From a company: browsing, then editing the current list; OK gives the list under the cursor.
    alAbrirse([](QDialog* d) {
        // The handler is registered before the window is opened, because the opening call does not
        // return until the dialog is closed. The handler must therefore end by closing it.
        auto* grilla = hijo<QTableView>(d, "GrdArticulos");
        QVERIFY(grilla);
        QCOMPARE(grilla->model()->rowCount(), 1);
        // The view follows its model: code, description and price shown.
        QCOMPARE(grilla->horizontalHeader()->count() - grilla->horizontalHeader()->hiddenSectionCount(), 3);
        // isVisibleTo() asks whether the button would show if the dialog were shown, so the answer
        // depends on the screen's mode and not on the window's state.
        QVERIFY(!hijo<QPushButton>(d, "BtnSalir")->isVisibleTo(d));
        capturarVentana(d, QStringLiteral("ListaDePreciosEspeciales_navegando"));
        hijo<QPushButton>(d, "BtnEditar")->click();
        QVERIFY(hijo<QGroupBox>(d, "GrpEditor")->isVisibleTo(d));
        QVERIFY(hijo<QPushButton>(d, "BtnGuardarArticulos")->isVisibleTo(d));
        // Entering edit mode changes nothing yet, so saving is not offered.
        QVERIFY(!hijo<QPushButton>(d, "BtnGuardarArticulos")->isEnabled());
        capturarVentana(d, QStringLiteral("ListaDePreciosEspeciales_editando"));
        // Editing is cancelled first so that F2 accepts the list in browsing mode.
        hijo<QPushButton>(d, "BtnCancelarArticulos")->click();
        pulsar(d, Qt::Key_F2);
    });
    // Starts at a value that is no list id, so the check after the call shows that the function
    // wrote it.
    qint64 id = -1;
    QCOMPARE(AbrirListaDePreciosEspeciales(33, id), int(mrOk));
    QCOMPARE(id, l);

    alAbrirse([](QDialog* d) { pulsar(d, Qt::Key_Escape); });
    QCOMPARE(AbrirListaDePreciosEspeciales(33, id), int(mrCancel));
    // Cancelling resets the id, which still held the list chosen in the first call.
    QCOMPARE(id, qint64(0));

    // The list window with its edit buttons, as the main window's "D&atos" opens it.
    alAbrirse([](QDialog* d) {
        capturarVentana(d, QStringLiteral("ListaDePreciosFormatos"));
        QVERIFY(hijo<QPushButton>(d, "BtnNuevo")->isVisibleTo(d));
        pulsar(d, Qt::Key_Escape);
    });
    int idLista = 0;
    QCOMPARE(AbrirListaDePreciosFormatos(true, ArtOrdXDescripcion, 0, 0, idLista), int(mrCancel));
}

void TstListasPreciosEspeciales::etiquetasArticulos()
{
    const qint64 a = articulo(QStringLiteral("A"), 100);
    const qint64 b = articulo(QStringLiteral("B"), 200);
    QVERIFY(CrearListaEtiquetasArticulos());
    QVERIFY(AgregarListaEtiquetasArticulos(QStringLiteral("%1,%2").arg(a).arg(b)));
    // Adding an id already in the list is accepted but has no effect: the ids stay a,b.
    QVERIFY(AgregarListaEtiquetasArticulos(QString::number(a)));
    QCOMPARE(IdsListaEtiquetasArticulos(), QStringLiteral("%1,%2").arg(a).arg(b));
    QVERIFY(QuitarListaEtiquetasArticulos(a));
    QCOMPARE(IdsListaEtiquetasArticulos(), QString::number(b));
    QVERIFY(AgregarListaEtiquetasArticulos(QString::number(a)));
    // An article that was removed and added again goes to the end, so the order is that of adding,
    // not of article id.
    QCOMPARE(IdsListaEtiquetasArticulos(), QStringLiteral("%1,%2").arg(b).arg(a));
    QVERIFY(CantidadListaEtiquetasArticulos(a, 3));
    // Removal marks the label row 22 and adding again inserts a new one, hence two rows for A: the
    // current one with 3 labels and the removed one with 1. The new quantity reaches only the
    // current row.
    QCOMPARE(programa(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', Codigo, Cantidad, Estado) ORDER BY Estado, Codigo) "
                                  "FROM ListArtsTMP"))
                 .toString(),
        QStringLiteral("A:3:20,B:1:20,A:1:22"));

    // Printing hands the listed ids to the label print once the form has loaded.
    QStringList llamadas;
    bool carga = false;
    // The hooks replace form loading and printing, and record their calls in order. They hold
    // references to local variables, which is why they are cleared at the end of the test.
    GanchosEtiquetasPrecios::cargaFormularioEtiqueta = [&](quint8 n) {
        llamadas << QStringLiteral("carga %1").arg(n);
        return carga;
    };
    GanchosEtiquetasPrecios::imprimeEtiquetasArticulos = [&](const QString& titulo, const QString& tabla, const QString& ids) {
        llamadas << titulo + u' ' + tabla + u' ' + ids;
    };
    QVERIFY(!ImprimirListaEtiquetasArticulos(2));
    carga = true;
    QVERIFY(ImprimirListaEtiquetasArticulos(3));
    // The first attempt leaves only "carga 2", because a form that fails to load stops before
    // printing. The second loads form 3 and then prints, with the ids in list order, b before a.
    QCOMPARE(llamadas,
        (QStringList { QStringLiteral("carga 2"), QStringLiteral("carga 3"),
            QStringLiteral("EtiArticulos ListArtsTMP %1,%2").arg(b).arg(a) }));
    GanchosEtiquetasPrecios::cargaFormularioEtiqueta = nullptr;
    GanchosEtiquetasPrecios::imprimeEtiquetasArticulos = nullptr;
}

void TstListasPreciosEspeciales::pantallaEtiquetas()
{
    articulo(QStringLiteral("A"), 100, QStringLiteral("Rubro = 3"));
    QStringList vistos;
    // Two dialogs open, one inside the other, so the handlers are given in opening order: first
    // the label window, then the article search that its add button opens.
    alAbrirseEnOrden(nullptr, &vistos,
        { [](QDialog* d) {
             auto* grilla = hijo<QTableView>(d, "GrdArticulos");
             auto* imprimir = hijo<QPushButton>(d, "BtnImprimir");
             QVERIFY(grilla && imprimir);
             QCOMPARE(grilla->model()->rowCount(), 0);
             QVERIFY(!imprimir->isEnabled());
             // The click returns only after the search dialog has closed, so the second handler
             // has run by the next line and the chosen article is already in the grid.
             hijo<QPushButton>(d, "BtnAgregar")->click();
             QCOMPARE(grilla->model()->rowCount(), 1);
             QCOMPARE(grilla->horizontalHeader()->count() - grilla->horizontalHeader()->hiddenSectionCount(), 5);
             QVERIFY(imprimir->isEnabled());
             QCOMPARE(hijo<QLabel>(d, "LblCantidad")->text(), QStringLiteral("Cantidad de Etiquetas : 1"));
             capturarVentana(d, QStringLiteral("EtiquetasArticulos"));
             // Emptied, the list cannot be printed.
             hijo<QPushButton>(d, "BtnBorrar")->click();
             QCOMPARE(grilla->model()->rowCount(), 0);
             QVERIFY(!imprimir->isEnabled());
             pulsar(d, Qt::Key_Escape);
         },
            [](QDialog* d) {
                // Return with an empty description searches without a filter and finds the one
                // article; F2 then hands the selected rows back to the label window.
                QTest::keyClick(hijo<QLineEdit>(d, "EdtBuscaDescripcion"), Qt::Key_Return);
                auto* g = hijo<QTableView>(d, "cxGridArticulos");
                QCOMPARE(g->model()->rowCount(), 1);
                g->selectAll();
                pulsar(d, Qt::Key_F2);
            } },
        this);
    AbrirEtiquetasArticulos();
    // Titles are collected as the dialogs open, so the first one is the label window's.
    QCOMPARE(vistos.first(), QStringLiteral("Impresión de Etiquetas"));
}

// Supplies main() for the test program. The .moc include that follows is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstListasPreciosEspeciales)
#include "tst_ListasPreciosEspeciales.moc"
