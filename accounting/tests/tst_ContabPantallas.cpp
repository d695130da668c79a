// The chart-of-accounts window and the journal-entry editor, offscreen, on a firm database made by
// the program's scripts.

#include "CentroDeCostosCptosABM.h"
#include "ComprobantesABM.h"
#include "ContabAsientos.h"
#include "ContabAsientosDatos.h"
#include "ContabAsignaImputaciones.h"
#include "ContabPlanDeCuentasABM.h"
#include "ContabDatos.h"
#include "ContabPrincipal.h"
#include "DtMod.h"
#include "DtModContab.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarContabilidad.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QSpinBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Looks through the visible top-level widgets for one with this objectName. Returns nullptr while
// the window is not shown yet, and also when the match is not a QDialog, so callers can simply ask
// again later.
QDialog* ventana(const char* nombre)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(nombre) && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

// Runs accion on the (non-modal) window of that name once it shows.
void alMostrarse(const char* nombre, std::function<void(QDialog*)> accion)
{
    // On the heap because this function returns before the window exists; the timer has to outlive
    // the call and deletes itself once it has found its window.
    auto* reloj = new QTimer;
    reloj->setInterval(5);
    // nombre and accion are copied into the lambda, since the parameters are gone when the timer
    // fires. What accion itself captured by reference must still be alive then, so the test has to
    // open the window before leaving its own scope.
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, nombre, accion] {
        QDialog* d = ventana(nombre);
        if (!d)
            return;
        // Stopped before accion runs: the actions run event loops of their own (QTest::qWait,
        // modal pickers), and a timer still ticking there would find the same window and start the
        // action a second time.
        reloj->stop();
        // Deleted later and not at once, because this code is being called from the timer's own
        // timeout signal.
        reloj->deleteLater();
        // accion may close the window and so destroy it; the QPointer turns null in that case,
        // where a plain pointer would dangle.
        QPointer<QDialog> abierto = d;
        accion(d);
        // A failed QVERIFY or QCOMPARE returns from accion early and leaves the window open.
        // Closing it here lets the call that opened it return, so the test can report the failure
        // instead of waiting.
        if (abierto && abierto->isVisible())
            abierto->done(0);
    });
    reloj->start();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one database, so the order
// matters: planDeCuentasConModelo creates the accounts that later tests look up, editorDeAsientos
// writes the entry that asientoGuardadoSoloLectura opens, and editorDeImputaciones opens the rules
// editor before relacionarCuentas works on its rules. Texts and queued answers for message boxes
// go through m_msj.
class TstContabPantallas : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_contabpantallas"), false };
    // Built on m_db, and m_msj below is bound to an object obtained from m_firma. Members are
    // initialised in declaration order, so these three must keep theirs.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    // Shorthand for reading one value straight from the database, which lets the tests check what
    // was stored and not only what a window shows.
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        // The firm is created, given its row, connected and activated in that order, and each
        // result is checked, so a failed setup stops here and not in some later test.
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        // The editor starts new entries on the server's date.
        m_firma.ejecutar(QStringLiteral("INSERT INTO ContabEjercicios (Id_Entidad, Periodo, FDesde, FHasta) "
                                        "VALUES (1, 'Ejercicio Largo', '2000-01-01', '2099-12-31')"));
        // The UPDATE below changes only an existing ContabDatos row of entity 1; with no such row
        // it would alter nothing and raise no SQL error. Hence the load comes first and is
        // checked.
        QVERIFY(CargarContabDatos(false));
        m_firma.ejecutar(QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = "
                                        "(SELECT MAX(Id_Ejercicio) FROM ContabEjercicios) WHERE Id_Entidad = 1"));
        // Loaded again because the active year was written by SQL after the first load.
        QVERIFY(CargarContabDatos());
    }
    void cleanupTestCase() { m_firma.liberar(); }
    // Each test starts with no messages from the one before, so textos() can be compared as a
    // whole list.
    void init() { m_msj.limpiar(); }
    // Runs after each test and looks for messages left over. That is why the tests call limpiar()
    // as soon as they have compared the texts they expect.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // An empty chart offers the model; the window then shows it as a tree, and a second window on
    // the account it shows is refused.
    void planDeCuentasConModelo()
    {
        // The answer is queued beforehand: the question comes up inside
        // AbrirContabPlanDeCuentasABM, which does not return until the window has closed.
        m_msj.responder(mrYes);
        // Checks inside the lambda return only from the lambda. visto is set near its end, so the
        // QVERIFY(visto) after the call shows that the action ran and got that far.
        bool visto = false;
        // The action is armed before the dialog is opened, because the opening call blocks while
        // the dialog is up.
        alAbrirse([&](QDialog* d) {
            auto* arbol = hijo<QTreeWidget>(d, "dxTreeVwPC");
            QVERIFY(arbol);
            QCOMPARE(arbol->topLevelItemCount(), 4);
            QCOMPARE(arbol->topLevelItem(0)->text(0), QStringLiteral("1.0.0/00/00 ACTIVO"));
            arbol->expandAll();
            // Counts headings and accounts on every level. The same 211 is compared below with the
            // rows of ContabCuentas, so an account missing from the tree or hung in it twice would
            // show.
            int nodos = 0;
            for (QTreeWidgetItemIterator it(arbol); *it; ++it)
                ++nodos;
            QCOMPARE(nodos, 211);
            // First root, its first child, and that one's first child: the account with code
            // 1110000, displayed as 1.1.1/00/00.
            QTreeWidgetItem* caja = arbol->topLevelItem(0)->child(0)->child(0);
            QCOMPARE(caja->text(0), QStringLiteral("1.1.1/00/00 CAJA Y BANCOS"));
            // The refusal tested below depends on the account the window stands on, so CAJA Y
            // BANCOS has to be the current item before a second window is asked for its id.
            arbol->setCurrentItem(caja);
            capturarVentana(d, QStringLiteral("PlanDeCuentas"));
            int id = valor(QStringLiteral("SELECT Id_CuentaContab FROM ContabCuentas WHERE Codigo = '1110000'")).toInt();
            // Called while the first window is still open. It returns mrCancel by itself after the
            // message, so no action is armed for a second dialog.
            QCOMPARE(ElegirCuentaContable(QString(), id, true), int(mrCancel));
            QCOMPARE(m_msj.textos().last(), QStringLiteral("La Cuenta, ya se encuentra abierta"));
            visto = true;
            pulsar(d, Qt::Key_Escape);
        });
        int id = 0;
        QCOMPARE(AbrirContabPlanDeCuentasABM(id), int(mrCancel));
        QVERIFY(visto);
        // first() is the offer to generate the chart; the refusal of the second window was added
        // after it and is checked inside the action.
        QCOMPARE(m_msj.textos().first(),
            QStringLiteral("No se encuentra un Plan de Cuentas establecido, \rdesea generarlo a partir de un modelo preestablecido?"));
        m_msj.limpiar();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ContabCuentas")).toInt(), 211);
    }

    // With only imputable accounts asked for, a summary account cannot leave the picker.
    void elSelectorRechazaCuentasResumen()
    {
        int elegida = 0;
        alAbrirse([&](QDialog* d) {
            auto* solo = hijo<QCheckBox>(d, "ChkSoloImputables");
            auto* lista = hijo<QTableView>(d, "cxGridPlanDeCuentas");
            QVERIFY(solo && lista);
            QVERIFY(solo->isChecked());
            // The box starts checked because the caller asks for imputable accounts only.
            // Unchecking it brings the headings into the list, yet the restriction on what may be
            // chosen stays, as the F2 below shows.
            solo->setChecked(false);
            auto* descripcion = hijo<QLineEdit>(d, "EdtBuscarDescripcion");
            descripcion->setText(QStringLiteral("CAJA"));
            // The search runs on Return; setting the text alone is not relied on.
            QTest::keyClick(descripcion, Qt::Key_Return);
            // CAJA Y BANCOS, CAJA, Caja Principal, Caja en Dólares: the first two are headings.
            QCOMPARE(lista->model()->rowCount(), 4);
            // Row 0 is the heading CAJA Y BANCOS. F2 on it must leave the picker open with just
            // the message.
            lista->setCurrentIndex(lista->model()->index(0, 0));
            pulsar(d, Qt::Key_F2);
            QVERIFY(d->isVisible());
            QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Debe seleccionar solo cuentas imputables.") });
            m_msj.limpiar();
            // Row 2 is Caja Principal, code 1110101, the first imputable account of the four; this
            // time F2 closes the picker.
            lista->setCurrentIndex(lista->model()->index(2, 0));
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(ElegirCuentaContable(QStringLiteral("Seleccione un Cuenta Imputable"), elegida, true), int(mrOk));
        // elegida receives the account's id, so it is translated back to its code to compare with
        // a fixed value.
        QCOMPARE(GetCodigoCuenta(elegida), QStringLiteral("1110101"));
    }

    // Lines: an unknown or summary code is refused, an account's normal side picks the column, a
    // value on one side clears the other; F9 refuses an entry that does not balance and leaves the
    // editor usable, then writes it once it balances.
    void editorDeAsientos()
    {
        // Gives the sales accounts credit as their normal side, so that picking 4110101 further
        // down should switch the editor to RbHaber, while the cash account goes to RbDebe.
        m_firma.ejecutar(QStringLiteral("UPDATE ContabCuentas SET SaldoHabitual = 'H' WHERE Codigo LIKE '41%'"));
        const QString caja = QStringLiteral("1110101");
        const QString ventas = QStringLiteral("4110101");
        bool visto = false;
        // The editor is not modal, so it is awaited by its object name with alMostrarse; alAbrirse
        // is kept for the picker that opens from it.
        alMostrarse("FrmContabAsientos", [&](QDialog* d) {
            auto* grilla = d->findChild<QTableWidget*>(QStringLiteral("DBGrdAsientos"));
            auto* debe = d->findChild<QRadioButton*>(QStringLiteral("RbDebe"));
            auto* haber = d->findChild<QRadioButton*>(QStringLiteral("RbHaber"));
            auto texto = [&](const char* nombre) { return d->findChild<QLabel*>(QLatin1String(nombre))->text(); };
            // Changing the item's text stands in for typing in the cell. The short wait runs the
            // event loop, so reactions the editor has put off are done before the next check.
            auto tipear = [&](int fila, int col, const QString& t) {
                grilla->item(fila, col)->setText(t);
                QTest::qWait(20);
            };
            QVERIFY(grilla && debe && haber);
            QCOMPARE(grilla->rowCount(), 1);

            // First a code that does not exist, then a heading. Each gives its own message and
            // neither adds a line, so the grid still has its single blank row.
            tipear(0, 0, QStringLiteral("9999999"));
            tipear(0, 0, QStringLiteral("1110000"));
            QCOMPARE(m_msj.textos(),
                (QStringList { QStringLiteral("Debe ingresar Cuentas existentes."),
                    QStringLiteral("La cuenta 1.1.1/00/00 - CAJA Y BANCOS, no es imputable.") }));
            m_msj.limpiar();
            QCOMPARE(grilla->rowCount(), 1);

            tipear(0, 0, caja);
            // An accepted account makes the editor append a fresh blank line: one line used plus
            // one blank gives 2.
            QCOMPARE(grilla->rowCount(), 2);
            QVERIFY(debe->isChecked());
            // Column 2 is the debit and column 3 the credit; only the side chosen by the radio
            // buttons can be edited.
            QVERIFY(grilla->item(0, 2)->flags() & Qt::ItemIsEditable);
            QVERIFY(!(grilla->item(0, 3)->flags() & Qt::ItemIsEditable));
            tipear(0, 2, QStringLiteral("1000"));
            // F8 takes the sales account from the picker; its normal side is the credit.
            alAbrirse([&](QDialog* p) {
                // Armed before F8 is sent, since the picker opens during the key press and the
                // steps below need it closed again.
                auto* buscar = hijo<QLineEdit>(p, "EdtBuscarCodigo");
                buscar->setText(ventas);
                QTest::keyClick(buscar, Qt::Key_Return);
                pulsar(p, Qt::Key_F2);
            });
            // F8 fills the current line, so the blank second line is made current first.
            grilla->setCurrentCell(1, 0);
            QTest::keyClick(d, Qt::Key_F8);
            QTest::qWait(20);
            QCOMPARE(grilla->rowCount(), 3);
            QCOMPARE(grilla->item(1, 0)->text(), QStringLiteral("4.1.1/01/01"));
            QVERIFY(haber->isChecked());
            tipear(1, 3, QStringLiteral("990"));
            // Totals are shown with a point for thousands and a comma for decimals: debit 1000 and
            // credit 990 leave a balance of 10,00. The item count is 2 although the grid has 3
            // rows, because the trailing blank line is not counted.
            QCOMPARE(texto("LblTotalDebe"), QStringLiteral("1.000,00"));
            QCOMPARE(texto("LblTotalHaber"), QStringLiteral("990,00"));
            QCOMPARE(texto("LblSaldo"), QStringLiteral("10,00"));
            QCOMPARE(texto("LblItems"), QStringLiteral("Items 2"));

            // F5 on the sales line makes its debit editable; a debit clears its credit.
            grilla->setCurrentCell(1, 3);
            QTest::keyClick(d, Qt::Key_F5);
            QVERIFY(debe->isChecked());
            QVERIFY(grilla->item(1, 2)->flags() & Qt::ItemIsEditable);
            // The line held a credit of 990. Typing 5 as debit sets that credit to 0,00, and as it
            // was the only credit, the credit total falls to 0,00 too.
            tipear(1, 2, QStringLiteral("5"));
            QCOMPARE(grilla->item(1, 3)->text(), QStringLiteral("0,00"));
            QCOMPARE(texto("LblTotalHaber"), QStringLiteral("0,00"));
            QTest::keyClick(d, Qt::Key_F6);
            QVERIFY(haber->isChecked());
            // The same rule the other way: the credit of 990 clears the debit of 5, which brings
            // the entry back to 1000 against 990 for the unbalanced attempt below.
            tipear(1, 3, QStringLiteral("990"));
            QCOMPARE(grilla->item(1, 2)->text(), QStringLiteral("0,00"));

            m_msj.responder(mrYes);
            QTest::keyClick(d, Qt::Key_F9);
            // Only the last message is compared, so a confirmation asked before the refusal does
            // not matter here.
            QCOMPARE(m_msj.textos().last(), QStringLiteral("El Asiento no balancea: Debe 1.000,00 - Haber 990,00."));
            QVERIFY(d->isVisible());
            // Being visible is not enough: the window must also be enabled again after the
            // refusal, or the user could not correct the entry.
            QVERIFY(d->isEnabled());
            capturarVentana(d, QStringLiteral("IngresoDeAsientos"));
            m_msj.limpiar();

            // Raising the credit from 990 to 1000 balances the entry, and the same F9 now writes
            // it.
            tipear(1, 3, QStringLiteral("1000"));
            m_msj.responder(mrYes);
            QTest::keyClick(d, Qt::Key_F9);
            QCOMPARE(m_msj.textos(),
                (QStringList { QStringLiteral("Seguro de generar un nuevo Asiento ?."),
                    QStringLiteral("Asiento Nro. 1, generado con exíto.") }));
            m_msj.limpiar();
            // After writing, the editor stays open and is back to one blank line, ready for the
            // next entry.
            QCOMPARE(grilla->rowCount(), 1);
            // Escape asks for confirmation here, so the answer must be queued before the key is
            // sent.
            m_msj.responder(mrYes);
            QTest::keyClick(d, Qt::Key_Escape);
            QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Desea cancelar la Operación?") });
            m_msj.limpiar();
            visto = true;
        });
        int id = 0;
        // The call returns after the editor closes and hands back the id of the entry through its
        // argument, even though the editor was left with Escape.
        QCOMPARE(AbrirContabAsientos(id), 0);
        QVERIFY(visto);
        QVERIFY(id != 0);
        // Reads the entry number and debit minus credit as one text. The difference comes with
        // decimals, so section() keeps what stands before the first point: 1|0.00 would become
        // 1|0.
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(NroAsiento, '|', (SELECT SUM(ValorDebe) - SUM(ValorHaber) FROM "
                                      "ContabAsientosDetalle AS D WHERE D.Id_Asiento = A.Id_Asiento)) FROM ContabAsientos "
                                      "AS A WHERE Id_Asiento = %1")
                           .arg(id))
                     .toString()
                     .section(u'.', 0, 0),
            QStringLiteral("1|0"));
    }

    // A stored entry opens read-only, and a second editor is refused while it is open.
    void asientoGuardadoSoloLectura()
    {
        // The latest entry is the one written by editorDeAsientos, with its cash line and its
        // sales line.
        const int id = valor(QStringLiteral("SELECT MAX(Id_Asiento) FROM ContabAsientos")).toInt();
        bool visto = false;
        alAbrirse([&](QDialog* d) {
            auto* grilla = d->findChild<QTableWidget*>(QStringLiteral("DBGrdAsientos"));
            // Two rows for two stored lines: opened read-only, the grid has no blank line to type
            // in.
            QCOMPARE(grilla->rowCount(), 2);
            QVERIFY(!(grilla->item(0, 2)->flags() & Qt::ItemIsEditable));
            int otro = 0;
            // Opening another editor from inside the first returns 0 at once with the message; the
            // first one stays open and is closed with Escape below.
            QCOMPARE(AbrirContabAsientos(otro), 0);
            QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Editor de Asientos, ya se encuentra abierto") });
            m_msj.limpiar();
            visto = true;
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(VerAsientoContable(id), 0);
        QVERIFY(visto);
    }
    // The module's window names the active fiscal year and opens the entry browser; without a
    // fiscal year the actions that need one say so and open nothing.
    void moduloDeContabilidad()
    {
        // Collects the title of each window that opens. A size of exactly 2 at the end shows that
        // the module and the entry browser opened.
        QStringList titulos;
        alAbrirse([&](QDialog* d) {
            titulos << d->windowTitle();
            // The two sides must differ: the export button is hidden for a user who is not
            // technical and not hidden for one who is.
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("BtnExportarAsientos"))->isHidden() != EsUsuarioTecnico());
            // Armed from inside the module's action, just before the click that opens the entry
            // browser.
            alAbrirse([&](QDialog* muestra) {
                titulos << muestra->windowTitle();
                pulsar(muestra, Qt::Key_Escape);
            });
            d->findChild<QPushButton*>(QStringLiteral("BtnConsultaAsientos"))->click();
            // The year is taken away while the module's window is already open, so the message
            // that follows comes from a check made at the click, not from what was true on
            // opening.
            m_firma.ejecutar(QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = 0 WHERE Id_Entidad = 1"));
            d->findChild<QPushButton*>(QStringLiteral("BtnIngresoAsientos"))->click();
            d->findChild<QPushButton*>(QStringLiteral("BtnSalir"))->click();
        });
        AbrirContabPrincipal();
        // The active year is put back outside the action and before the comparisons, so a failed
        // check does not leave the following tests without one.
        m_firma.ejecutar(QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = "
                                        "(SELECT MAX(Id_Ejercicio) FROM ContabEjercicios) WHERE Id_Entidad = 1"));
        // The restored year was written by SQL, so it is loaded again for the program to work with
        // it.
        QVERIFY(CargarEjercicioActivo());
        QCOMPARE(titulos.value(0), QStringLiteral("Módulo de Contabilidad - Ejercicio : Ejercicio Largo"));
        QCOMPARE(titulos.size(), 2);
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("No se encuentran Ejercicios esteblecidos.") });
        m_msj.limpiar();
    }

    // A company without fiscal year is told so when the module opens; the window still opens.
    void moduloSinEjercicio()
    {
        m_firma.ejecutar(QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = 0 WHERE Id_Entidad = 1"));
        QString titulo;
        alAbrirse([&](QDialog* d) {
            // The title is only stored here and compared after the active year has been restored.
            titulo = d->windowTitle();
            pulsar(d, Qt::Key_Escape);
        });
        AbrirContabPrincipal();
        m_firma.ejecutar(QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = "
                                        "(SELECT MAX(Id_Ejercicio) FROM ContabEjercicios) WHERE Id_Entidad = 1"));
        QVERIFY(CargarEjercicioActivo());
        // With no active year the title ends right after the colon, with no period name.
        QCOMPARE(titulo, QStringLiteral("Módulo de Contabilidad - Ejercicio : "));
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("No se encuentran Ejercicios esteblecidos.") });
        m_msj.limpiar();
    }

    // The settings screen enables as many level lengths as levels and writes its values when
    // left; the fiscal years follow the period typed, and "&Nuevo" proposes the calendar year.
    void datosYEjercicios()
    {
        // Kept so that the next entry number can be put back after the screen has stored 50 in its
        // place.
        const QVariant proxAntes = valor(QStringLiteral("SELECT ProxNroAsiento FROM ContabDatos WHERE Id_Entidad = 1"));
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Datos Generales de Contabilidad"));
            // With 5 levels, the length of level 5 can be edited and those of levels 6 and 7
            // cannot; the pair 5 and 6 checks the exact boundary.
            hijo<QSpinBox>(d, "SpnCantidadNiveles")->setValue(5);
            QVERIFY(hijo<QSpinBox>(d, "SpnLargoNivel5")->isEnabled());
            QVERIFY(!hijo<QSpinBox>(d, "SpnLargoNivel6")->isEnabled());
            QVERIFY(!hijo<QSpinBox>(d, "SpnLargoNivel7")->isEnabled());
            hijo<QSpinBox>(d, "SpnProxNroAsiento")->setValue(50);
            hijo<QCheckBox>(d, "ChkGeneraAsientosAuto")->setChecked(true);
            capturarVentana(d, QStringLiteral("contab-datos"));
            // There is no separate save step: leaving with this button stores the values, and the
            // call returns mrOk.
            hijo<QPushButton>(d, "BtnSalir")->click();
        });
        QCOMPARE(AbrirContabDatos(), int(mrOk));
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', PCCantidadNiveles, ProxNroAsiento, GeneraAsientosAuto) "
                                      "FROM ContabDatos WHERE Id_Entidad = 1"))
                     .toString(),
            QStringLiteral("5|50|1"));
        // Undoes the next number and the automatic entries setting, so the tests that follow do
        // not run with the values typed here.
        m_firma.ejecutar(QStringLiteral("UPDATE ContabDatos SET ProxNroAsiento = %1, GeneraAsientosAuto = FALSE "
                                        "WHERE Id_Entidad = 1")
                             .arg(proxAntes.toLongLong()));

        // The check below is for one row more than before, which does not depend on how many years
        // earlier tests have left.
        const int antes = valor(QStringLiteral("SELECT COUNT(*) FROM ContabEjercicios")).toInt();
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Datos del Ejercicio"));
            // The period cannot be typed until "&Nuevo" has been pressed.
            QVERIFY(!hijo<QComboBox>(d, "CmbPeriodo")->isEnabled());
            QCOMPARE(hijo<QComboBox>(d, "CmbPeriodo")->findText(QStringLiteral("2013")), -1);
            hijo<QPushButton>(d, "BtnNuevo")->click();
            const int anio = QDate::currentDate().year();
            QCOMPARE(hijo<QComboBox>(d, "CmbPeriodo")->currentText(), QString::number(anio));
            QCOMPARE(hijo<QDateEdit>(d, "DtpFDesde")->date(), QDate(anio, 1, 1));
            // Typing another period moves both dates: 2030 gives 2030-01-01 to 2030-12-31,
            // replacing the range proposed for the current year.
            hijo<QComboBox>(d, "CmbPeriodo")->setCurrentText(QStringLiteral("2030"));
            QCOMPARE(hijo<QDateEdit>(d, "DtpFDesde")->date(), QDate(2030, 1, 1));
            QCOMPARE(hijo<QDateEdit>(d, "DtpFHasta")->date(), QDate(2030, 12, 31));
            capturarVentana(d, QStringLiteral("contab-ejercicio"));
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirContabEjerciciosABM(), int(mrOk));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ContabEjercicios")).toInt(), antes + 1);
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, FDesde, FHasta, Estado) FROM ContabEjercicios "
                                      "WHERE Periodo = '2030'"))
                     .toString(),
            QStringLiteral("1|2030-01-01|2030-12-31|20"));
        // Removes the year just added, so that MAX(Id_Ejercicio), which the tests use to find the
        // long fiscal year, does not land on 2030.
        m_firma.ejecutar(QStringLiteral("DELETE FROM ContabEjercicios WHERE Periodo = '2030'"));
    }

    // ---- Posting rules and cost centres ---------------------------------------------------------

    // The editor seeds the rules once; the rules without object refuse deletion without a word,
    // and the question names the rule only when one row is chosen.
    void editorDeImputaciones()
    {
        // Selects a rule type by its text. Items without a parent are the group headings and are
        // skipped; false means the type is not in the tree, which the callers check with QVERIFY.
        const auto elegirTipo = [](QTreeWidget* arbol, const QString& tipo) {
            for (QTreeWidgetItemIterator it(arbol); *it; ++it)
                if ((*it)->parent() && (*it)->text(0) == tipo) {
                    arbol->setCurrentItem(*it);
                    return true;
                }
            return false;
        };
        // The editor is opened twice with the same expected counts. If the second opening seeded
        // the rules again, the 27, 1 and 10 rows, and the total of 68 after the loop, would be
        // exceeded.
        for (int vez = 0; vez < 2; ++vez) {
            bool visto = false;
            alAbrirse([&](QDialog* d) {
                auto* arbol = hijo<QTreeWidget>(d, "TreeImps");
                auto* grilla = hijo<QTableView>(d, "DBGImps");
                QVERIFY(arbol && grilla);
                QCOMPARE(arbol->topLevelItemCount(), 4);
                // Choosing a type in the tree reloads the grid with that type's rules; Tarjetas
                // has none, which covers the empty grid.
                QVERIFY(elegirTipo(arbol, QStringLiteral("Tarjetas")));
                QCOMPARE(grilla->model()->rowCount(), 0);
                QVERIFY(elegirTipo(arbol, QStringLiteral("Percepciones")));
                QCOMPARE(grilla->model()->rowCount(), 27);
                QCOMPARE(hijo<QGroupBox>(d, "GbImputaciones")->title(), QStringLiteral("Imputaciones relacionadas a Percepciones"));
                if (vez == 0)
                    capturarVentana(d, QStringLiteral("EditorImputaciones"));

                QVERIFY(elegirTipo(arbol, QStringLiteral("Cajas")));
                QCOMPARE(grilla->model()->rowCount(), 1);
                grilla->selectRow(0);
                // The refusal gives no message, so it is recognised by two things together: no
                // text was recorded and the row is still there.
                hijo<QPushButton>(d, "BtnEliminar")->click();
                QVERIFY(m_msj.vacio());
                QCOMPARE(grilla->model()->rowCount(), 1);

                QVERIFY(elegirTipo(arbol, QStringLiteral("IVA")));
                QCOMPARE(grilla->model()->rowCount(), 10);
                grilla->selectRow(3);
                // Answering no keeps the rule, so the second pass and the final count find it
                // again.
                m_msj.responder(mrNo);
                hijo<QPushButton>(d, "BtnEliminar")->click();
                // With all ten rows chosen the question has no name to show, which leaves the two
                // spaces before the question mark in the expected text.
                grilla->selectAll();
                m_msj.responder(mrNo);
                hijo<QPushButton>(d, "BtnEliminar")->click();
                QCOMPARE(m_msj.textos(),
                    (QStringList { QStringLiteral("Seguro de eliminar la/s Imputación/es IVA Débito Fiscal %21.00 ?"),
                        QStringLiteral("Seguro de eliminar la/s Imputación/es  ?") }));
                m_msj.limpiar();
                visto = true;
                pulsar(d, Qt::Key_Escape);
            });
            AbrirContabAsignaImputaciones();
            QVERIFY(visto);
        }
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ContabImputacion WHERE Estado = 20")).toInt(), 68);
    }

    // The account cell's button sets that row's account; the relate button sets every chosen row's,
    // the picker opened on the account picked last; the remove button clears them again.
    void relacionarCuentas()
    {
        // Caja en Dólares: not the first account the picker would stand on by itself.
        const int caja = valor(QStringLiteral("SELECT Id_CuentaContab FROM ContabCuentas WHERE Codigo = '1110102'")).toInt();
        // Reads the account stored for a rule. IFNULL turns an unset account into 0, so having no
        // account can be compared as a plain number.
        const auto reglaCuenta = [this](const QString& codigo) {
            return valor(QStringLiteral("SELECT IFNULL(Id_CuentaContab1, 0) FROM ContabImputacion WHERE Codigo = '%1'").arg(codigo)).toInt();
        };
        bool visto = false;
        alAbrirse([&](QDialog* d) {
            auto* arbol = hijo<QTreeWidget>(d, "TreeImps");
            auto* grilla = hijo<QTableView>(d, "DBGImps");
            for (QTreeWidgetItemIterator it(arbol); *it; ++it)
                if ((*it)->parent() && (*it)->text(0) == QStringLiteral("IVA"))
                    arbol->setCurrentItem(*it);
            QCOMPARE(grilla->model()->rowCount(), 10);
            const auto* m = qobject_cast<const QSqlQueryModel*>(grilla->model());
            // The column is looked up by its field name, so the test does not depend on the order
            // of the columns in the query.
            const int col = m->record().indexOf(QStringLiteral("Codigo_Id_CuentaContab1"));
            // visualRect gives viewport coordinates, which is why the click below is sent to the
            // viewport and not to the table itself.
            const QRect celda = grilla->visualRect(grilla->model()->index(3, col));
            alAbrirse([&](QDialog* picker) {
                // The picker's title ends with the rule's description, which shows that the click
                // reached row 3 and not a neighbour.
                QVERIFY(picker->windowTitle().endsWith(QStringLiteral("IVA Débito Fiscal %21.00")));
                auto* desc = hijo<QLineEdit>(picker, "EdtBuscarDescripcion");
                desc->setText(QStringLiteral("CAJA"));
                QTest::keyClick(desc, Qt::Key_Return);
                auto* lista = hijo<QTableView>(picker, "cxGridPlanDeCuentas");
                const QAbstractItemModel* pm = lista->model();
                // Searches the cells for the account's description instead of assuming its row or
                // column, then makes that row current.
                for (int f = 0; f < pm->rowCount(); ++f)
                    for (int c = 0; c < pm->columnCount(); ++c)
                        if (pm->index(f, c).data().toString().startsWith(QStringLiteral("Caja en Dólares")))
                            lista->setCurrentIndex(pm->index(f, 0));
                pulsar(picker, Qt::Key_F2);
            });
            // Clicks 8 pixels in from the right edge of the cell, where its button is; the middle
            // of the cell would miss what is being tested.
            QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, QPoint(celda.right() - 8, celda.center().y()));
            QCOMPARE(reglaCuenta(QStringLiteral("IVAdf21")), caja);
            // Another rule of the same type must still have no account: the cell's button changes
            // its own row only.
            QCOMPARE(reglaCuenta(QStringLiteral("IVAdf105")), 0);

            // Starts from an empty selection, then picks rows 1 and 0 one after the other, so row
            // 3 from the first part is not among the chosen ones.
            grilla->clearSelection();
            grilla->setCurrentIndex(grilla->model()->index(0, 0));
            grilla->selectionModel()->select(grilla->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            grilla->selectionModel()->select(grilla->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // The picker is accepted without any search. The rules can only receive Caja en
            // Dólares if the picker already stands on the account chosen last.
            alAbrirse([&](QDialog* picker) { pulsar(picker, Qt::Key_F2); });
            hijo<QToolButton>(d, "BtnRelacionar")->click();
            QCOMPARE(reglaCuenta(QStringLiteral("IVAdfExe")), caja);
            QCOMPARE(reglaCuenta(QStringLiteral("IVAdf0")), caja);
            // A rule that was not selected keeps no account, so the button works on the chosen
            // rows and not on the whole type.
            QCOMPARE(reglaCuenta(QStringLiteral("IVAdf27")), 0);

            // Row 3 is the rule that got its account through the cell's button, IVAdf21; removing
            // the relation should bring it back to 0.
            grilla->selectRow(3);
            m_msj.responder(mrYes);
            hijo<QToolButton>(d, "BtnQuitarRelacion")->click();
            QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Seguro de eliminar la relacion ?") });
            m_msj.limpiar();
            QCOMPARE(reglaCuenta(QStringLiteral("IVAdf21")), 0);
            visto = true;
            pulsar(d, Qt::Key_Escape);
        });
        AbrirContabAsignaImputaciones();
        QVERIFY(visto);
    }

    // While the journal-entry editor is open a document is not posted: building its entry would
    // replace the lines the user is typing.
    void noAsientaConElEditorAbierto()
    {
        RegistrarContabilidad();
        // The invoice is inserted by SQL, so it exists without going through the program's own
        // posting.
        m_firma.ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Entidad, TipoComprobante, Fecha, Total, Estado) "
                                        "VALUES (1, 12, '2024-03-15', 121, 2)"));
        const int id = valor(QStringLiteral("SELECT MAX(Id_Comprobante) FROM Facturas")).toInt();
        bool visto = false;
        alMostrarse("FrmContabAsientos", [&](QDialog* d) {
            TRCuentaContable c;
            QVERIFY(LeerCuentaContable(1, QStringLiteral("1110101"), c));
            // Puts one line in the temporary entry, standing for what the user has typed so far.
            // It is the line that posting the invoice would replace.
            QVERIFY(AgregarLineaAsientoTMP(c) != 0);
            // Must come back with only the message. The line still being there and the invoice
            // still not being posted are then checked separately.
            GanchosComprobantesABM::asentar(id);
            QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Editor de Asientos, ya se encuentra abierto") });
            m_msj.limpiar();
            QCOMPARE(LineasAsientoTMP().size(), 1);
            QVERIFY(!EsComprobanteAsentado(id));
            visto = true;
            // Escape with a line pending asks before cancelling. The answer is queued here, and
            // the question is compared once the editor has closed.
            m_msj.responder(mrYes);
            pulsar(d, Qt::Key_Escape);
        });
        int ultimo = 0;
        AbrirContabAsientos(ultimo);
        QVERIFY(visto);
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Desea cancelar la Operación?") });
        m_msj.limpiar();
        // Takes the test invoice out again, so it does not stay behind in the shared database.
        m_firma.ejecutar(QStringLiteral("DELETE FROM Facturas WHERE Id_Comprobante = %1").arg(id));
    }

    void dialogoTipoDeCuenta_data()
    {
        // These column names are used again as text by QFETCH and QTEST in dialogoTipoDeCuenta, so
        // they have to be changed together.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<int>("resultado");
        QTest::newRow("apertura") << "BtnApertura" << 12;
        QTest::newRow("compra") << "BtnCompra" << 14;
        QTest::newRow("venta") << "BtnVenta" << 13;
        // This row leaves the dialog with the key instead of a button.
        QTest::newRow("Esc") << "" << 2;
    }
    void dialogoTipoDeCuenta()
    {
        QFETCH(QString, boton);
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Saleccione un tipo de cuenta"));
            if (boton.isEmpty())
                pulsar(d, Qt::Key_Escape);
            else
                hijo<QPushButton>(d, boton.toLatin1().constData())->click();
        });
        // QTEST compares the returned value with the "resultado" column of the current row. The
        // text passed in becomes the window title checked above.
        QTEST(AbrirContabDlgTipoCta(QStringLiteral("Saleccione un tipo de cuenta")), "resultado");
    }

    // Concepts and sub-concepts are typed in upper case; the dialog refuses an empty code or
    // description and stays open; the picker gives back what it was opened on, or 0 and 0.
    void centroDeCostos()
    {
        // Only arms the filling of the next editor that opens, so it must be called before the
        // click that opens it. The inner lambda copies the texts because it runs after cargar has
        // returned.
        const auto cargar = [this](const QString& codigo, const QString& descripcion, bool chequea, const QString& limite) {
            alAbrirse([=, this](QDialog* e) {
                auto* cod = hijo<QLineEdit>(e, "EdCodigo");
                auto* desc = hijo<QLineEdit>(e, "EdDescripcion");
                // The description is typed first and the code left out, so the first F2 meets just
                // the missing code. Then the code is typed and the description cleared for the
                // second refusal.
                QTest::keyClicks(desc, descripcion);
                pulsar(e, Qt::Key_F2);
                QVERIFY(e->isVisible());
                QTest::keyClicks(cod, codigo);
                desc->clear();
                pulsar(e, Qt::Key_F2);
                QVERIFY(e->isVisible());
                QCOMPARE(m_msj.textos(),
                    (QStringList { QStringLiteral("Debe establecer un Codigo para el Concepto"),
                        QStringLiteral("Debe establecer una descripcion para el Concepto") }));
                // Cleared here because the same steps run for the concept and the sub-concept, and
                // each run compares the full list of messages.
                m_msj.limpiar();
                QTest::keyClicks(desc, descripcion);
                auto* lim = e->findChild<QDoubleSpinBox*>(QStringLiteral("EdLimite"));
                lim->setValue(limite.toDouble());
                hijo<QCheckBox>(e, "ChkLimite")->setChecked(chequea);
                pulsar(e, Qt::Key_F2);
            });
        };
        bool visto = false;
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Centro de Costos - Conceptos"));
            // With no concept yet there is nothing to edit and nothing to hang a sub-concept on,
            // so both buttons start disabled.
            QVERIFY(!hijo<QPushButton>(d, "BtnEditaCpto")->isEnabled());
            QVERIFY(!hijo<QPushButton>(d, "BtnNuevoSub")->isEnabled());
            cargar(QStringLiteral("gastos"), QStringLiteral("gastos generales"), true, QStringLiteral("1500"));
            hijo<QPushButton>(d, "BtnNuevoCpto")->click();
            // The concept just created is enough to enable adding sub-concepts to it.
            QVERIFY(hijo<QPushButton>(d, "BtnNuevoSub")->isEnabled());
            cargar(QStringLiteral("luz"), QStringLiteral("energia"), false, QStringLiteral("0"));
            hijo<QPushButton>(d, "BtnNuevoSub")->click();
            QCOMPARE(hijo<QGroupBox>(d, "GbSubConceptos")->title(), QStringLiteral("Sub-Concepto de GASTOS GENERALES"));
            QCOMPARE(hijo<QTableView>(d, "DBGSubConceptos")->model()->rowCount(), 1);
            // A concept that still has sub-concepts is not deleted. The query after the dialog
            // finds its row, so the refusal is checked in the database too.
            hijo<QPushButton>(d, "BtnEliminaCpto")->click();
            QCOMPARE(m_msj.textos(),
                QStringList { QStringLiteral("El Concepto que deasea elimina contiene Sub-Conceptos, Primero elimine estos.") });
            m_msj.limpiar();
            capturarVentana(d, QStringLiteral("CentroDeCostos"));
            visto = true;
            pulsar(d, Qt::Key_Escape);
        });
        AbrirCentroDeCostosCptosABM();
        QVERIFY(visto);
        // Typed as "gastos" and "gastos generales", stored in upper case. The limit of 1500 comes
        // back with nine decimals, and the last 1 is the checked box.
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(Codigo, '|', Descripcion, '|', Limite, '|', ChequearLimite) "
                                      "FROM CajaCentroDeCostosConceptos"))
                     .toString(),
            QStringLiteral("GASTOS|GASTOS GENERALES|1500.000000000|1"));
        const qint64 cpto = valor(QStringLiteral("SELECT Id_CCCpto FROM CajaCentroDeCostosConceptos")).toLongLong();
        const qint64 sub = valor(QStringLiteral("SELECT Id_SubCCCpto FROM CajaCentroDeCostosSubConceptos")).toLongLong();

        // The same opening is left once with F2 and once with Escape.
        for (const bool acepta : { true, false }) {
            alAbrirse([&](QDialog* d) {
                // Opened as a picker, the window hides the button for new concepts.
                QVERIFY(!hijo<QPushButton>(d, "BtnNuevoCpto")->isVisible());
                pulsar(d, acepta ? Qt::Key_F2 : Qt::Key_Escape);
            });
            // Both ids go in as the position to open on and come out as the result: F2 returns the
            // same pair, while Escape sets both to 0, so a caller does not keep its old values
            // after cancelling.
            qint64 c = cpto;
            qint64 s = sub;
            QCOMPARE(SeleccionarCentroDeCostos(c, s), acepta ? int(mrOk) : int(mrCancel));
            QCOMPARE(c, acepta ? cpto : 0);
            QCOMPARE(s, acepta ? sub : 0);
        }
    }
};

// Provides main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstContabPantallas)
#include "tst_ContabPantallas.moc"
