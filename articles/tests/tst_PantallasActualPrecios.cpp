// The price-update screens and the history tools as a user drives them, offscreen, against a firm
// database made by the program's own creation routine (own company 5, branch 1). With NV_CAPTURAS
// naming a folder each screen is saved there as a picture.

#include "ActualPrecios.h"
#include "ActualPreciosABM.h"
#include "ActualPreciosDatos.h"
#include "ArticulosCambiaRubro.h"
#include "DtMod.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "ToolsCambiaCodigo.h"
#include "ToolsCambiaCosto.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QAbstractItemModel>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

// Matches the caption exactly as set in code, so the "&" mnemonic and suffixes such as "[F2]" are
// part of the key. Returns null when no button has that caption. Callers that use the result at
// once rely on the caption being present.
QPushButton* boton(QWidget* w, const QString& texto)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

} // namespace

// One firm database serves the whole run, and init() puts the tables back to three articles and no
// price batches, so the tests don't depend on their order. A test queues the answer to a question
// before the click or key that raises it, compares the messages it expects and then clears m_msj,
// because cleanup() checks the messages after each test.
class TstPantallasActualPrecios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_firma.liberar(); }
    void init();
    void cleanup() { m_firma.verificarSinMensajes(); }

    void previaDeUnaActualizacionNueva();
    void listaDeLotesYConsulta();
    void herramientasPidenAmbosRegistros();
    void herramientasCapturas();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Declaration order matters here: members are built top down, m_firma needs m_db, and m_msj is
    // a reference obtained from m_firma.
    NvTestDb m_db { QStringLiteral("tst_pantallasactualprecios"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

// Each step builds on the one before: the firm database, then company 5 in it, then the program's
// own connection, then company 5 with branch 1 as the active pair. If a check fails here, Qt Test
// runs none of the tests.
void TstPantallasActualPrecios::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(5), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(5, 1));
}

void TstPantallasActualPrecios::init()
{
    // Truncating also restarts the auto-increment counters, and the articles below get fixed ids
    // because the tests look them up as 1 and 2.
    ejecutar("TRUNCATE TABLE Articulos");
    ejecutar("TRUNCATE TABLE ActualPrecios");
    ejecutar("TRUNCATE TABLE ActualPreciosDetalle");
    ejecutar("TRUNCATE TABLE Ventas");
    // The prices agree with the markups, so a recalculation gives round figures: cost 100 with 30
    // and 50 % gives 130 and 150, cost 20 with 50 and 60 % gives 30 and 32, cost 5 with 60 and 80
    // % gives 8 and 9.
    ejecutar(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, Descripcion, Rubro, Divisa, "
        "CostoUltimaCompra, PrecioVenta1, PrecioVenta2, Recargos1, Recargos2, Estado) VALUES "
        "(1, 5, 1, 'TOR-8', 'Tornillo hexagonal 8 mm', 3, 'P', 100, 130, 150, 30, 50, 20), "
        "(2, 5, 1, 'TUE-8', 'Tuerca hexagonal 8 mm', 3, 'P', 20, 30, 32, 50, 60, 20), "
        "(3, 5, 1, 'ARA-8', 'Arandela plana 8 mm', 4, 'P', 5, 8, 9, 60, 80, 20)");
    m_msj.limpiar();
}

// The cost by 10 % recalculating the sale prices: the grid shows every article with its new cost.
void TstPantallasActualPrecios::previaDeUnaActualizacionNueva()
{
    // True with id 0 opens the screen for a new update; listaDeLotesYConsulta() passes false and a
    // saved id to look at an existing one.
    std::unique_ptr<QWidget> w(CrearFrmActualPrecios(true, 0));
    w->resize(1100, 700);
    w->show();
    // isVisible() is false for every child of a window that is not shown, so the check on the
    // hidden button below means something only after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QPushButton* guardar = boton(w.get(), QStringLiteral("&Guardar[F2]"));
    QVERIFY(guardar && !guardar->isEnabled());
    QVERIFY(!boton(w.get(), QStringLiteral("&Salir"))->isVisible());
    // Takes the first double spin box among the children as the percentage. Another one placed
    // before it in the screen would receive the 10 instead.
    auto* porc = w->findChild<QDoubleSpinBox*>();
    QVERIFY(porc);
    porc->setValue(10);
    // Queued beforehand because click() returns only after the handler has run, question included.
    m_msj.responder(mrYes);
    boton(w.get(), QStringLiteral("Previsualizar Actualización"))->click();
    QCOMPARE(m_msj.textos().size(), 1);
    m_msj.limpiar();
    auto* grilla = w->findChild<QTableView*>();
    QAbstractItemModel* m = grilla->model();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Despues"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("TOR-8"));
    // Cost 100 plus 10 % is 110.
    QCOMPARE(m->index(0, 4).data(Qt::EditRole).toDouble(), 110.0);
    QVERIFY(guardar->isEnabled());
    // An edited new cost carries the sale prices along, as asked.
    QVERIFY(m->setData(m->index(1, 4), QStringLiteral("40"), Qt::EditRole));
    // Article 2 has a 50 % markup on its first price, so a cost of 40 gives 60. Reading
    // PrevPreciosTMP shows that the edit reached the table and not just the grid's model.
    QCOMPARE(ValorSQL(ConexionDtMod(),
                 QStringLiteral("SELECT PrecioVenta1Pos FROM PrevPreciosTMP WHERE Id_Articulo = 2"),
                 QStringLiteral("prueba"), QStringLiteral("q"))
                 .toDouble(),
        60.0);
    // The preview's cells other than the new ones are not editable.
    QVERIFY(!(m->flags(m->index(1, 3)) & Qt::ItemIsEditable));
    capturarVentana(w.get(), QStringLiteral("ActualPrecios_previa"));

    // Nothing matches: the screen says so and keeps Guardar disabled.
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->maxLength() == 40) {
            // The filter box is told apart by its maximum length of 40, and the first match wins.
            // Without a match the old filter would stay and the message expected below would not
            // come.
            e->setText(QStringLiteral("NO EXISTE"));
            break;
        }
    boton(w.get(), QStringLiteral("Previsualizar Actualización"))->click();
    QCOMPARE(m_msj.textos(),
        QStringList { QStringLiteral("No se encuentran productos para actualizar con el filtro actual.") });
    m_msj.limpiar();
    // The first preview had enabled the button, so this proves that an empty preview disables it
    // again.
    QVERIFY(!guardar->isEnabled());
}

// Prepares a batch through the data class, without the screen, then follows it from pending to
// applied in the list and ends by opening it for consultation.
void TstPantallasActualPrecios::listaDeLotesYConsulta()
{
    TActualPrecios datos;
    TFiltroActualPrecios f;
    // With this type the 10 % falls on the sale price: article 1 goes from 130 to 143 once the
    // batch is applied.
    f.TipoPrecio = 2;
    f.Porcentaje = 10;
    bool hay = false;
    // The order is load, calculate, save. The && keeps Calcular() from running when the preview
    // could not be loaded.
    QVERIFY(datos.CargarPrevia(f, QStringLiteral("Articulos"), hay) && datos.Calcular(f, false, false));
    const qint64 id = datos.Guardar(f, QStringLiteral("Aumento de marzo"));
    QVERIFY(id > 0);

    // Restoring is a right of its own: the administrative user holds it.
    auto tecnico = Ganchos::esUsuarioTecnico;
    Ganchos::esUsuarioTecnico = [] { return true; };
    // A failed QVERIFY returns from the method at once, so the global hook is put back by a guard.
    // The guard is declared before the windows and therefore runs after they are destroyed.
    const auto devolver = qScopeGuard([&] { Ganchos::esUsuarioTecnico = tecnico; });
    std::unique_ptr<QWidget> lista(CrearFrmActualPreciosABM());
    lista->show();
    QVERIFY(QTest::qWaitForWindowExposed(lista.get()));
    auto* grilla = lista->findChild<QTableView*>();
    QCOMPARE(grilla->model()->rowCount(), 1);
    QCOMPARE(grilla->model()->index(0, 1).data().toString(), QStringLiteral("Aumento de marzo"));
    QCOMPARE(grilla->model()->index(0, 2).data().toInt(), 3);
    // A pending batch can be applied or deleted but not restored; after it is applied, delete and
    // restore swap states.
    QVERIFY(boton(lista.get(), QStringLiteral("&Aplicar Actualización"))->isEnabled());
    QVERIFY(boton(lista.get(), QStringLiteral("&Elimina"))->isEnabled());
    QVERIFY(!boton(lista.get(), QStringLiteral("&Restaurar Actualización"))->isEnabled());
    capturarVentana(lista.get(), QStringLiteral("ActualPreciosABM"));
    // Applied through the button: the list shows it applied and only restore is left.
    m_msj.responder(mrYes);
    boton(lista.get(), QStringLiteral("&Aplicar Actualización"))->click();
    m_msj.limpiar();
    // 130 plus 10 % is 143. The messages of the click are dropped unread, since the stored price
    // is what proves the update.
    QCOMPARE(m_db.valor("SELECT PrecioVenta1 FROM Articulos WHERE Id_Articulo = 1").toDouble(), 143.0);
    QVERIFY(!boton(lista.get(), QStringLiteral("&Elimina"))->isEnabled());
    QVERIFY(boton(lista.get(), QStringLiteral("&Restaurar Actualización"))->isEnabled());

    std::unique_ptr<QWidget> consulta(CrearFrmActualPrecios(false, int(id)));
    consulta->resize(1100, 600);
    consulta->show();
    QVERIFY(QTest::qWaitForWindowExposed(consulta.get()));
    QCOMPARE(consulta->windowTitle(), QStringLiteral("Aumento de marzo"));
    // The reverse of the new-update screen: here Salir is shown and Guardar hidden, and no new
    // preview can be run.
    QVERIFY(boton(consulta.get(), QStringLiteral("&Salir"))->isVisible());
    QVERIFY(!boton(consulta.get(), QStringLiteral("&Guardar[F2]"))->isVisible());
    QVERIFY(!boton(consulta.get(), QStringLiteral("Previsualizar Actualización"))->isEnabled());
    QCOMPARE(consulta->findChild<QTableView*>()->model()->rowCount(), 3);
    capturarVentana(consulta.get(), QStringLiteral("ActualPrecios_consulta"));
}

// The merge stays disabled until both articles exist; F2 then runs the change as the button does.
void TstPantallasActualPrecios::herramientasPidenAmbosRegistros()
{
    std::unique_ptr<QWidget> w(CrearFrmToolsCambiaCodigo(false));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QList<QLineEdit*> cajas;
    // Read-only boxes are left out, which leaves the two code boxes in child order. The count is
    // checked before they are used by index.
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (!e->isReadOnly())
            cajas << e;
    QCOMPARE(cajas.size(), 2);
    QPushButton* aceptar = boton(w.get(), QStringLiteral("&Aceptar [F2]"));
    cajas[0]->setText(QStringLiteral("TOR-8"));
    // setText() does not emit editingFinished, which Qt sends on Return or loss of focus, so the
    // test emits it to make the screen look the code up.
    emit cajas[0]->editingFinished();
    QVERIFY(!aceptar->isEnabled());
    cajas[1]->setText(QStringLiteral("NOHAY"));
    emit cajas[1]->editingFinished();
    QVERIFY(!aceptar->isEnabled());
    QVERIFY(!w->findChildren<QLabel*>().isEmpty());
    bool visto = false;
    for (QLabel* l : w->findChildren<QLabel*>())
        visto = visto || l->text() == QStringLiteral("El Artículo \"NOHAY\" no existe");
    QVERIFY(visto);
    cajas[1]->setText(QStringLiteral("TUE-8"));
    emit cajas[1]->editingFinished();
    QVERIFY(aceptar->isEnabled());
    capturarVentana(w.get(), QStringLiteral("ToolsCambiaCodigo_producto"));
    m_msj.responder(mrYes);
    // The key goes to the window and not to the button, which tests the shortcut itself.
    QTest::keyClick(w.get(), Qt::Key_F2);
    QCOMPARE(m_msj.textos().last(),
        QStringLiteral("Se ha realizado el Cambio del Código del Producto, su Historico y Stock"));
    m_msj.limpiar();
    // The article in the first box is the one that gives way: TOR-8 goes from state 20 to 22.
    QCOMPARE(m_db.valor("SELECT Estado FROM Articulos WHERE Id_Articulo = 1").toInt(), 22);
}

void TstPantallasActualPrecios::herramientasCapturas()
{
    // std::function gives the three factories one type, so that the lambda can hide the argument
    // one of them takes. The name serves both as the picture's file name and as the failure text
    // that tells which screen failed.
    for (const auto& [nombre, crear] : std::initializer_list<std::pair<QString, std::function<QWidget*()>>> {
             { QStringLiteral("ArticulosCambiaRubro"), [] { return CrearFrmArticulosCambiaRubro(); } },
             { QStringLiteral("ToolsCambiaCodigo_empresa"), [] { return CrearFrmToolsCambiaCodigo(true); } },
             { QStringLiteral("ToolsCambiaCosto"), [] { return CrearFrmToolsCambiaCosto(); } } }) {
        std::unique_ptr<QWidget> w(crear());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // With nothing entered yet, each tool must keep its accept button disabled.
        QVERIFY2(!boton(w.get(), QStringLiteral("&Aceptar [F2]"))->isEnabled(), qPrintable(nombre));
        capturarVentana(w.get(), nombre);
    }
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included here,
// after the class.
QTEST_MAIN(TstPantallasActualPrecios)
#include "tst_PantallasActualPrecios.moc"
