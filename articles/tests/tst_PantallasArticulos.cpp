// The category range dialog, the article-set screen, the composite barcode models screen and the
// warehouse screens, driven as a user would, on a firm database made by the program's own creation
// routine. Own companies 1 and 2, warehouses 3 and 7; session user 7 "juan".

#include "Acciones.h"
#include "ArticulosCodigosCompuestos.h"
#include "ArticulosConjuntos.h"
#include "ArticulosRubros.h"
#include "CodigosCompuestos.h"
#include "Depositos.h"
#include "DepositosABM.h"
#include "IniciarSistema.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "PantallasArticulos.h"
#include "RubrosArticulos.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

namespace {

// Compares the whole caption, "&" included, and finds hidden buttons too, so a non-null result
// says nothing about visibility. A miss is logged and gives null.
QPushButton* boton(QDialog* d, const QString& texto)
{
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    qWarning("no button %s", qPrintable(texto));
    return nullptr;
}

// A missing button leaves just the warning from boton() and no click; the failure then shows in
// the checks that follow.
void clic(QDialog* d, const QString& texto)
{
    if (QPushButton* b = boton(d, texto))
        b->click();
}

// Types key by key instead of calling setText(), so the box filters the input as it would for a
// user: ",a" leaves only "," in the category box. With an empty text the box ends up empty.
void escribir(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// Selects the grid rows (view rows) as the user would with Ctrl+click.
void seleccionar(QTableView* grilla, const QList<int>& filas)
{
    grilla->clearSelection();
    // Select adds to the selection, so earlier rows of the list stay selected.
    for (int f : filas)
        grilla->selectionModel()->select(
            grilla->model()->index(f, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The cursor goes to the last row given, as after a real click. NoUpdate is needed to move it
    // without altering the selection just made. An empty list leaves the cursor where it was.
    if (!filas.isEmpty())
        grilla->selectionModel()->setCurrentIndex(
            grilla->model()->index(filas.last(), 0), QItemSelectionModel::NoUpdate);
}

} // namespace

// The dialogs run inside the Abrir... calls, which return only once closed. A test therefore hands
// its steps to alAbrirse() first, then makes the call, and checks the result code and output
// arguments afterwards. Messages go to m_msj, and each test clears those it expected before
// cleanup() checks them.
class TstPantallasArticulos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void registroYArranque();
    void rangoDeRubros();
    void rangoFueraDelPermiso();
    void rangoConConjuntos();
    void conjuntos();
    void modelosDeCodigosCompuestos();
    void pickerDeDepositos();
    void pickerMultiple_data();
    void pickerMultiple();
    void sinDepositos();
    void propiedadesEnDeposito();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // Keep this order: m_firma is constructed from m_db, and m_msj is bound to a registry that
    // m_firma returns.
    NvTestDb m_db { QStringLiteral("tst_pantallas_art"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstPantallasArticulos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    // The active user comes from these hooks. The permission row in rangoFueraDelPermiso() is
    // stored for id 7, and the refusal message there quotes "juan".
    Ganchos::idUsuarioActivo = [] { return 7; };
    Ganchos::usuarioActivo = [] { return QStringLiteral("juan"); };
}

// Hooks and registries are global, so they are emptied before the firm database is released.
void TstPantallasArticulos::cleanupTestCase()
{
    Ganchos::idUsuarioActivo = nullptr;
    Ganchos::usuarioActivo = nullptr;
    GanchosInicio::Limpiar();
    RegistroPantallas::Limpiar();
    m_firma.liberar();
}

// Articulos is not among the tables emptied, so the article 5 that propiedadesEnDeposito() inserts
// stays for whatever runs after it.
void TstPantallasArticulos::init()
{
    ejecutar("DELETE FROM Articulos_Conjuntos");
    ejecutar("DELETE FROM UsuariosPermisos");
    ejecutar("DELETE FROM Depositos");
    ejecutar("DELETE FROM Depositos_Articulos");
    ejecutar("DELETE FROM ArticulosCodigosCompuestosModelos");
    // Warehouse 8 was deleted: never listed.
    ejecutar(
        "INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Calle, Estado) VALUES (3, 1, 'CEN', "
        "'Central', 'Mitre', 20), (7, 1, 'NOR', 'Norte', 'Belgrano', 20), (8, 1, 'VIE', 'Viejo', "
        "'Sarmiento', 22)");
    m_msj.limpiar();
}

void TstPantallasArticulos::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstPantallasArticulos::registroYArranque()
{
    // Has to come first: the screen names and the start-up hook are checked right after it, and
    // the hook is then called.
    RegistrarPantallasArticulos();
    for (const char* nombre : { "ListarRubrosConArticulos", "AbrirArticulosConjuntos",
             "AbrirArticulosCodigosCompuestos", "AbrirDepositosABM" })
        QVERIFY2(RegistroPantallas::Registrada(QLatin1String(nombre)), nombre);
    // Two start-ups of each own company leave one set "Todos los Artículos" each.
    QVERIFY(GanchosInicio::CreaConjuntoTodosLosArticulos);
    for (int inicio = 0; inicio < 2; ++inicio)
        for (qint64 entidad : { 1, 2 })
            GanchosInicio::CreaConjuntoTodosLosArticulos(entidad);
    // The joined ids show duplicates as well as gaps: had the second start-up added the sets
    // again, the result would be "1,1,2,2".
    QCOMPARE(valor("SELECT GROUP_CONCAT(Id_Entidad ORDER BY Id_Entidad) FROM Articulos_Conjuntos "
                   "WHERE CodConjunto = 0 AND Nombre = 'Todos los Artículos' AND ConjuntoRubros = '0-2047'")
                 .toString(),
        QStringLiteral("1,2"));
}

void TstPantallasArticulos::rangoDeRubros()
{
    // Filler values, so that the checks below prove both arguments were overwritten.
    QString lista = QStringLiteral("x");
    QString rango = QStringLiteral("y");
    // A lone "," names no category: refused, the dialog stays; then a reversed range is taken.
    alAbrirse([this](QDialog* d) {
        auto* e = hijo<QLineEdit>(d, "EdtRubros");
        // Without a permission row for the user, the box opens on the full range.
        QCOMPARE(e->text(), QStringLiteral("0-2047"));
        escribir(e, QStringLiteral(",a"));
        QCOMPARE(e->text(), QStringLiteral(","));
        pulsar(d, Qt::Key_F2);
        QCOMPARE(m_msj.textos(), QStringList { kDebeAsignarRubro });
        // Cleared inside the handler, because the dialog goes on and the second attempt must not
        // leave a message behind.
        m_msj.limpiar();
        QVERIFY(d->isVisible());
        escribir(e, QStringLiteral("5-1"));
        QTest::keyClick(e, Qt::Key_Return);
    });
    QCOMPARE(AbrirRubrosDeArticulos(lista, rango), mrOk);
    // The list comes out expanded and in ascending order although the range was typed backwards,
    // while rango keeps the text as typed.
    QCOMPARE(lista, QStringLiteral("1,2,3,4,5"));
    QCOMPARE(rango, QStringLiteral("5-1"));

    alAbrirse([](QDialog* d) { pulsar(d, Qt::Key_Escape); });
    QCOMPARE(AbrirRubrosDeArticulos(lista, rango), mrCancel);
    // Both arguments still held the values of the first opening, so cancelling must have emptied
    // them. Joining them checks the two at once.
    QCOMPARE(lista + rango, QString());
}

void TstPantallasArticulos::rangoFueraDelPermiso()
{
    // This row narrows the categories of user 7 to 1-10, which is also what the box then offers on
    // opening.
    ejecutar("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor) VALUES (7, 25, '1-10')");
    QString lista;
    QString rango;
    alAbrirse([this](QDialog* d) {
        auto* e = hijo<QLineEdit>(d, "EdtRubros");
        QCOMPARE(e->text(), QStringLiteral("1-10"));
        // 5 is allowed and 11 is not. One category outside the permission refuses the whole entry,
        // and the box goes back to the permitted range.
        escribir(e, QStringLiteral("5,11"));
        pulsar(d, Qt::Key_F2);
        QCOMPARE(m_msj.textos(),
            QStringList {
                QStringLiteral("El Usuario \"juan\", no posee permisos para relizar esta consulta.") });
        m_msj.limpiar();
        QCOMPARE(e->text(), QStringLiteral("1-10"));
        escribir(e, QStringLiteral("5,7"));
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirRubrosDeArticulos(lista, rango), mrOk);
    QCOMPARE(lista, QStringLiteral("5,7"));
}

void TstPantallasArticulos::rangoConConjuntos()
{
    // Three cases for the combo: a set of the active company, one of company 2, and one that the
    // next statement marks as deleted. The first two are listed, so sets are not limited to the
    // active company.
    ejecutar("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros) VALUES "
             "(1, 1, 'Bulones', '100-120'), (2, 2, 'Pinturas', '200'), (1, 3, 'Borrado', '300')");
    ejecutar("UPDATE Articulos_Conjuntos SET Estado = 22 WHERE CodConjunto = 3");
    QString lista;
    QString rango;
    alAbrirse([](QDialog* d) {
        auto* combo = hijo<QComboBox>(d, "CmbConjuntos");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("1 - Bulones"));
        combo->setCurrentIndex(0);
        // Changing the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so it is emitted by hand.
        emit combo->activated(0);
        QCOMPARE(hijo<QLineEdit>(d, "EdtRubros")->text(), QStringLiteral("100-120"));
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        // The first set replaced the default "0-2047"; the second is added after a comma.
        QCOMPARE(hijo<QLineEdit>(d, "EdtRubros")->text(), QStringLiteral("100-120,200"));
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirRubrosDeArticulos(lista, rango), mrOk);
    QCOMPARE(rango, QStringLiteral("100-120,200"));
    // 100 to 120 makes 21 categories and 200 one more: 22 numbers, hence 21 commas.
    QCOMPARE(lista.count(u','), 21);
}

void TstPantallasArticulos::conjuntos()
{
    // Set 0 is there so that the new one is offered number 1, the next free code.
    ejecutar("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros) VALUES "
             "(1, 0, 'Todos los Artículos', '0-2047')");
    alAbrirse([this](QDialog* d) {
        clic(d, QStringLiteral("&Nuevo"));
        QCOMPARE(hijo<QLineEdit>(d, "EdtCodConjunto")->text(), QStringLiteral("1"));
        auto* rango = hijo<QLineEdit>(d, "EdtConjuntoRubros");
        QCOMPARE(rango->text(), QStringLiteral("0-2047"));
        QVERIFY(hijo<QCheckBox>(d, "EdtActivo")->isChecked());
        escribir(hijo<QLineEdit>(d, "EdtNombre"), QStringLiteral("Herrajes"));
        // An empty range is refused with a message and the entry stays open, so the name typed
        // before survives and only the range has to be entered again.
        escribir(rango, QString());
        clic(d, QStringLiteral("&Grabar"));
        QCOMPARE(m_msj.textos(), QStringList { kDebeAsignarRubrosConjunto });
        m_msj.limpiar();
        escribir(rango, QStringLiteral("10-20,5"));
        clic(d, QStringLiteral("&Grabar"));
        pulsar(d, Qt::Key_Escape);
    });
    AbrirArticulosConjuntos();
    // The branch was never typed: it comes from the active branch 1. CONCAT_WS skips nulls, so an
    // unset column would shorten the string and fail the comparison.
    QCOMPARE(valor("SELECT CONCAT_WS('|', CodConjunto, Nombre, ConjuntoRubros, Activo, Id_Sucursal) FROM "
                   "Articulos_Conjuntos WHERE CodConjunto = 1")
                 .toString(),
        QStringLiteral("1|Herrajes|10-20,5|1|1"));
}

void TstPantallasArticulos::modelosDeCodigosCompuestos()
{
    // Only the company is given; the column defaults supply a live model with digit 1, as the
    // final query confirms.
    ejecutar("INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad) VALUES (1)");
    alAbrirse([this](QDialog* d) {
        clic(d, QStringLiteral("Test"));
        // Runs the test on the stored default model, before anything is edited.
        QCOMPARE(hijo<QLineEdit>(d, "EdtTestResultado")->text(), QStringLiteral("1001930046600"));
        // A second live model with digit 1 is refused and stays in edition; digit 2 is taken.
        clic(d, QStringLiteral("&Nuevo"));
        clic(d, QStringLiteral("&Guardar"));
        QCOMPARE(m_msj.textos(), QStringList { kModeloCodCompuestoRepetido });
        m_msj.limpiar();
        auto* digito = hijo<QSpinBox>(d, "EdtCodModelo");
        // Still enabled after the refusal, which lets the user correct the digit and save the same
        // entry.
        QVERIFY(digito->isEnabled());
        digito->setValue(2);
        clic(d, QStringLiteral("&Guardar"));
        clic(d, QStringLiteral("&Salir"));
    });
    AbrirArticulosCodigosCompuestos();
    QCOMPARE(valor("SELECT GROUP_CONCAT(CodModelo ORDER BY CodModelo) FROM ArticulosCodigosCompuestosModelos "
                   "WHERE Id_Entidad = 1 AND Estado = 20")
                 .toString(),
        QStringLiteral("1,2"));
}

void TstPantallasArticulos::pickerDeDepositos()
{
    int id = 7;
    // Opened on warehouse 7; cancelling still writes the warehouse under the cursor.
    alAbrirse([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Seleccione Depósito"));
        auto* grilla = d->findChild<QTableView*>();
        // Of the three warehouses inserted, the deleted one is left out.
        QCOMPARE(grilla->model()->rowCount(), 2);
        QVERIFY(boton(d, QStringLiteral("Sin Deposito")));
        // The button exists but stays hidden when the screen is used to pick a warehouse.
        QVERIFY(!boton(d, QStringLiteral("&Nuevo"))->isVisible());
        // Moves the cursor from warehouse 7 to the first row, warehouse 3. Without the move the id
        // would stay 7 and the write on cancel could not be noticed.
        grilla->selectionModel()->setCurrentIndex(
            grilla->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        pulsar(d, Qt::Key_Escape);
    });
    QCOMPARE(AbrirDepositosABM(QString(), false, id), mrCancel);
    QCOMPARE(id, 3);

    alAbrirse([](QDialog* d) { pulsar(d, Qt::Key_F2); });
    id = 7;
    QCOMPARE(AbrirDepositosABM(QStringLiteral("Depósito de salida"), false, id), mrOk);
    // Warehouse 7 is the second row, so getting it back with no cursor movement shows that the
    // picker opened on the id passed in.
    QCOMPARE(id, 7);
}

void TstPantallasArticulos::pickerMultiple_data()
{
    QTest::addColumn<QList<int>>("filas");
    QTest::addColumn<bool>("todos");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("lista");

    // Rows 0 and 1 are warehouses 3 and 7. Several rows give id 0 and the ids in the list; a
    // single row gives its id and an empty list. Ticking all gives the same result as selecting
    // both rows.
    QTest::newRow("dos filas") << QList<int> { 0, 1 } << false << 0 << "3,7";
    QTest::newRow("una fila") << QList<int> { 1 } << false << 7 << "";
    QTest::newRow("seleccionar todos") << QList<int> {} << true << 0 << "3,7";
}

void TstPantallasArticulos::pickerMultiple()
{
    QFETCH(QList<int>, filas);
    QFETCH(bool, todos);
    QFETCH(int, id);
    QFETCH(QString, lista);
    alAbrirse([filas, todos](QDialog* d) {
        auto* grilla = d->findChild<QTableView*>();
        if (todos)
            hijo<QCheckBox>(d, "ChkTodos")->setChecked(true);
        else
            seleccionar(grilla, filas);
        // The two-row case accepts with the button and the others with F2, so both ways are
        // covered.
        if (filas.size() == 2)
            clic(d, QStringLiteral("&Aceptar [F2]"));
        else
            pulsar(d, Qt::Key_F2);
    });
    // Start values that match no expected result, so each case proves that both outputs are
    // written, the empty list included.
    int elegido = 99;
    QString ids = QStringLiteral("basura");
    QCOMPARE(AbrirDepositosABMMultiSel(QString(), elegido, ids), mrOk);
    QCOMPARE(elegido, id);
    QCOMPARE(ids, lista);
}

void TstPantallasArticulos::sinDepositos()
{
    ejecutar("UPDATE Depositos SET Estado = 22");
    int id = 5;
    // No handler is prepared for either call: without live warehouses they show a message and
    // return mrCancel instead of opening the picker.
    QCOMPARE(AbrirDepositosABM(QString(), false, id), mrCancel);
    QString ids;
    QCOMPARE(AbrirDepositosABMMultiSel(QString(), id, ids), mrCancel);
    // The multiple picker resets the id even though nothing was chosen.
    QCOMPARE(id, 0);
    QCOMPARE(m_msj.textos(), (QStringList { kSinDepositos, kSinDepositos }));
    m_msj.limpiar();
}

void TstPantallasArticulos::propiedadesEnDeposito()
{
    // With warehouse 0 the call returns 0 and opens no dialog, which is why it needs no handler
    // and can run before the article exists.
    QCOMPARE(AbrirDepositosArticulos(0, 5), 0);
    ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo) VALUES (5, 1, 'TOR-8')");
    alAbrirse([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Propiedades de \"TOR-8\" en NOR - Norte"));
        auto* minimo = hijo<QDoubleSpinBox>(d, "EdtStockMinimo");
        // No row exists yet for this warehouse and article, so the limits start at zero.
        QCOMPARE(minimo->value(), 0.0);
        QCOMPARE(hijo<QDoubleSpinBox>(d, "EdtStockMaximo")->value(), 0.0);
        minimo->setValue(3.5);
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirDepositosArticulos(7, 5), mrOk);
    TRDepositoArticulo r;
    // Reads the row back through the program's own function, to prove the value was stored and not
    // just kept in the dialog.
    QVERIFY(LeerDepositoArticulo(7, 5, r));
    QCOMPARE(r.StockMinimo, 3.5);
    // Exactly one row: accepting created it, and the earlier call with warehouse 0 left none.
    QCOMPARE(valor("SELECT COUNT(*) FROM Depositos_Articulos").toInt(), 1);
}

// The moc file implements the class above, so its include must stay below the definition.
QTEST_MAIN(TstPantallasArticulos)
#include "tst_PantallasArticulos.moc"
