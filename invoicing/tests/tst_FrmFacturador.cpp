// The window of the document editor, driven offscreen against a firm database made by the program's
// own scripts: its entry procedures (one editor at a time, internal moves modal and started at once,
// the result and id they hand back, editing a stored document of another type, an own company
// without VAT condition), and the header through its widgets: walk-in customers, tax ids, blocked
// and supervised companies, the seller of a seller's profile, the supplier's number of a purchase,
// the letter class of a started invoice and a point of sale whose print form does not load.

#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "FrmFacturador.h"
#include "GanchosFacturacion.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarFacturacion.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace {

// Used for the administrator stored in initTestCase and for the active user that init sets before
// each test. With this profile a supervised company is accepted without the password hook being
// called.
constexpr int kAdministrador = 1;
// vendedorDelPerfil pairs this profile with IdEmpVendedor 30, the id of the company row coded V1.
constexpr int kVendedorPerfil = 50;

// A script that also notes the number it was offered for a supplier's document.
class TGuionCompra : public TInteraccionGuion {
public:
    QString propuesto;
    // Notes the number, then hands over to the base script, so answers queued with responder work
    // as they do there. With nothing queued the number request goes unanswered, which
    // numeroDeCompra uses to look at the proposal alone.
    bool pedirNroComprobante(const QString& titulo, QString& nroPtoVta, QString& numero) override
    {
        // Taken before the base call, because numero is passed by reference and the scripted
        // answer may replace the proposed value.
        propuesto = numero;
        return TInteraccionGuion::pedirNroComprobante(titulo, nroPtoVta, numero);
    }
};

} // namespace

// The test slots share one firm database and run in declaration order, so a slot that changes the
// branch, the firm or a customer has to put the old value back for those that follow. Messages,
// active user and password counters are reset by init, but database rows are not. Checks made
// inside an editor step run in a nested event loop, and a failed QVERIFY or QCOMPARE there leaves
// the lambda, not the slot.
class TstFrmFacturador : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_frmfacturador"), false };
    // Built over m_db, so it has to stay declared after it: members are initialised in declaration
    // order and destroyed in reverse.
    NvFirmaPrueba m_firma { m_db };
    // Number of times the password hook has been called in the current test. It adds up over the
    // several editors a test opens.
    int m_pedidosClave = 0;
    // What the password hook returns: true hands over the administrator's credentials, false acts
    // as a refusal.
    bool m_claveAdmin = true;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    RegistroMensajes& msj() { return m_firma.mensajes(); }

    // Opens the editor of that kind, runs paso once it is up, closes it; the entry's answer.
    quint8 conEditor(TFacturador tipo, const std::function<void(QDialog*, TEditorFacturador*)>& paso, qint64* id = nullptr)
    {
        // Queued before the editor is opened, because the entry call does not come back until the
        // window has closed. The zero timer fires in the event loop that runs meanwhile. The step
        // is captured by copy, while the locals it refers to live in the calling test, which is
        // still waiting.
        QTimer::singleShot(0, this, [paso] {
            QDialog* w = VentanaFrmFacturador();
            TEditorFacturador* ed = EditorDeFrmFacturador();
            if (w && ed) {
                w->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(w));
                paso(w, ed);
            }
            // The window is looked up again because the step may already have closed it with
            // accept, reject or Esc. One that is still visible is closed here, so that the entry
            // call can return even when the step ended early on a failed check.
            if (QDialog* abierta = VentanaFrmFacturador(); abierta && abierta->isVisible())
                abierta->close();
        });
        // Starts at a value the tests do not expect, so that an id of 0 proves the entry wrote it.
        qint64 i = -1;
        const quint8 r = AbrirFacturador(tipo, i);
        if (id)
            *id = i;
        return r;
    }
    // Replaces the editor's way of asking the user with a scripted one. The editor takes
    // ownership, so the returned pointer is for queueing answers and reading questions while that
    // editor is open and keeps this script. Answers must be queued before the action that asks for
    // them.
    static TInteraccionGuion* guion(TEditorFacturador* ed)
    {
        auto g = std::make_unique<TInteraccionGuion>();
        // The raw pointer is taken before the move, which leaves g empty.
        TInteraccionGuion* r = g.get();
        ed->setInteraccion(std::move(g));
        return r;
    }
    // Types into a field as a user would: the selection makes the new text replace the old, and
    // Return ends the edit so that the field's handlers run. The short wait lets the work they
    // queue finish before the caller checks the draft.
    static void teclear(QDialog* w, const char* campo, const QString& texto)
    {
        auto* le = w->findChild<QLineEdit*>(QLatin1String(campo));
        QVERIFY(le);
        le->setFocus();
        le->selectAll();
        QTest::keyClicks(le, texto);
        QTest::keyClick(le, Qt::Key_Return);
        QTest::qWait(10);
    }
    // Picks a VAT condition by the code kept as item data, not by row, so the order of the list
    // does not matter.
    static void elegirCondIva(QDialog* w, int cond)
    {
        auto* c = w->findChild<QComboBox*>(QStringLiteral("cxDBLkpCboBoxCondIva"));
        QVERIFY(c);
        const int i = c->findData(cond);
        QVERIFY(i >= 0);
        c->setCurrentIndex(i);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to reach handlers connected to that signal.
        emit c->activated(i);
    }
    // Entering the lines, as the user does, starts the document.
    static bool entrarRenglones(QDialog* w, TEditorFacturador* ed)
    {
        // Focus goes to another widget first. If the grid already had it, setting it again would
        // produce no focus event and the document would not be started.
        w->findChild<QPushButton*>(QStringLiteral("cxBtnSalir"))->setFocus();
        w->findChild<QTableView*>(QStringLiteral("DBGrdFact"))->setFocus();
        QTest::qWait(30);
        // False when the start was refused, as with a missing CUIT or a supplier's number already
        // registered. Callers use it for both outcomes.
        return ed->InicializoComp;
    }
    // Reads the header from the draft's row in the database and not from the widgets, so the tests
    // see what was stored. The id is taken from the editor at each call, so it follows a draft
    // that was cancelled and replaced. The column name is pasted into the statement and must be a
    // plain identifier.
    QVariant cabecera(TEditorFacturador* ed, const char* columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM TMP_Comprobante WHERE Id_TmpComp = %2")
                         .arg(QLatin1String(columna))
                         .arg(ed->IdCompTmp));
    }

private slots:
    // The order matters: the firm's database is created and filled before DtMod connects to it,
    // and the firm is activated before the modules that work on it are set up. The rows added here
    // are shared by the tests below, which refer to them by fixed ids and codes.
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        // The editor refuses a firm whose CodCondIVA is 0, as empresaPropiaSinCondicionIva checks,
        // so the other tests depend on this value.
        ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 2, NroCUIT = '30123456781'"));
        InicTiposComprobantes(2);
        RegistrarFacturacion();
        // Every point of sale prints but 9, whose form is missing.
        GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int idPtoVta, quint8) { return idPtoVta != 9; };
        // Point of sale 1 is the default of the branch. Point 9 is there to be refused by the
        // print form hook above, in claseDeLetraYPuntoDeVenta.
        ejecutar(QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase, Estado) "
                                "VALUES (1, 1, '0001', 1, 20), (9, 1, '0009', 1, 20)"));
        ejecutar(QStringLiteral("UPDATE Sucursales SET Id_PtoVtaGralDef = 1"));
        // Tests type these codes into the header. The three customers share tax id and VAT
        // condition and differ in Estado: 20 for the ordinary one, 45 for the blocked one and 47
        // for the supervised one, so a different outcome comes from that column.
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, TipoDocumento, CUIT, "
            "CodCondIVA, CodigoProvincia, Estado) VALUES "
            "(20, 1, 1, 'C1', 'Cliente Inscripto', 'C', 80, '20-12345678-6', 2, 1, 20), "
            "(21, 1, 1, 'BLQ', 'Cliente Bloqueado', 'C', 80, '20-12345678-6', 2, 1, 45), "
            "(22, 1, 1, 'SUP', 'Cliente Supervisado', 'C', 80, '20-12345678-6', 2, 1, 47), "
            "(23, 1, 1, 'P1', 'Proveedor Inscripto', 'P', 80, '27-23456789-1', 2, 1, 20), "
            "(30, 1, 1, 'V1', 'Vendedor Uno', 'V', 80, '', 2, 1, 20)"));
        // The firm's administrator, whose word a supervised company needs.
        TRUsuario admin;
        LimpiaRUsuario(admin);
        admin.Usuario = QStringLiteral("admin");
        admin.Nombre = QStringLiteral("Administrador");
        admin.PassW = QStringLiteral("clave-admin");
        admin.IdPerfil = kAdministrador;
        admin.Estado = 20;
        // The insert has to come first: IdUsuario is not set here, and the next call uses it to
        // attach the profile.
        QVERIFY(InsertaUsuario(admin));
        QVERIFY(SetPerfilUsuario(kAdministrador, admin.IdUsuario));
        // Takes the place of the password dialog, which would otherwise wait for a user. It fills
        // in the same credentials on each call, and m_claveAdmin decides whether the request
        // counts as accepted.
        GanchosUsuarios::pedirUsuarioClave = [this](QString& usuario, QString& clave) {
            ++m_pedidosClave;
            usuario = QStringLiteral("admin");
            clave = QStringLiteral("clave-admin");
            return m_claveAdmin;
        };
    }
    void cleanupTestCase()
    {
        // The hook captures this object, so it is removed before the test object goes away.
        GanchosUsuarios::pedirUsuarioClave = nullptr;
        m_firma.liberar();
    }
    // Qt Test runs this before each test function. Going back to the administrator keeps the
    // profile or seller set by one test from changing how the next one's editor behaves.
    void init()
    {
        msj().limpiar();
        UsuarioActivo.IdPerfil = kAdministrador;
        UsuarioActivo.IdEmpVendedor = 0;
        m_pedidosClave = 0;
        m_claveAdmin = true;
    }

    // ---- Entries ----

    void unSoloEditor()
    {
        QString tituloAbierto;
        // Neither 99 nor -1 is an expected answer, so the zeros checked below show that the
        // refused second call set both its result and its id.
        quint8 segundo = 99;
        qint64 idSegundo = -1;
        qint64 id = -1;
        const quint8 r = conEditor(
            TFFactArticulos,
            [&](QDialog* w, TEditorFacturador*) {
                // Called from inside the first editor's event loop. It has to return at once,
                // leaving the first window current and visible with its own title.
                segundo = AbrirFacturador(TFFCompraArticulos, idSegundo);
                tituloAbierto = w->windowTitle();
                QCOMPARE(VentanaFrmFacturador(), w);
                QVERIFY(w->isVisible());
            },
            &id);
        QCOMPARE(int(segundo), 0);
        QCOMPARE(idSegundo, 0);
        QCOMPARE(tituloAbierto, QStringLiteral("Facturador de Artículos"));
        QCOMPARE(msj().textos().join(u'|'), (QStringList { QStringLiteral("Editor de Comprobantes, ya se encuentra abierto") }).join(u'|'));
        // A kind that is not an internal move answers 0, and the id 0 when nothing was saved.
        QCOMPARE(int(r), 0);
        QCOMPARE(id, 0);
        QVERIFY(!VentanaFrmFacturador());
        msj().limpiar();
    }

    // For an internal move the entry answers with the dialog's result: accept gives mrOk and Esc
    // gives mrCancel. Other kinds answer 0, as unSoloEditor checks.
    void movimientoInternoModal()
    {
        bool modal = false;
        bool iniciado = false;
        QCOMPARE(int(conEditor(TFIngresoStock,
                     [&](QDialog* w, TEditorFacturador* ed) {
                         modal = QApplication::activeModalWidget() == w;
                         // Read without entering the lines first, which is what starts an invoice
                         // in the other tests.
                         iniciado = ed->InicializoComp;
                         QCOMPARE(w->windowTitle(), QStringLiteral("Movimiento Interno de Stock - Alta"));
                         QCOMPARE(cabecera(ed, "Tipo").toInt(), 84);
                         w->accept();
                     })),
            int(mrOk));
        QVERIFY(modal);
        QVERIFY(iniciado);
        // Left with Esc it is not confirmed.
        QCOMPARE(int(conEditor(TFEgresoStock, [](QDialog* w, TEditorFacturador*) { QTest::keyClick(w, Qt::Key_Escape); })),
            int(mrCancel));
    }

    // With customs import an internal move takes one dispatch for all its imported lines, chosen
    // in the dispatch browser.
    void despachoUnico()
    {
        ejecutar(QStringLiteral("INSERT INTO Despachos (Id_Despacho, Id_Entidad, Despacho, Estado) "
                                "VALUES (77, 1, '24001IC04000123A', 20)"));
        conEditor(TFIngresoStock, [&](QDialog* w, TEditorFacturador* ed) {
            auto* panel = w->findChild<QWidget*>(QStringLiteral("cxGrpBoxDespacho"));
            QVERIFY(panel);
            // Compared with the editor's own action instead of a fixed value, so the check holds
            // whether or not customs import is enabled. isHidden tells the panel's own state,
            // without depending on its parents being shown.
            QCOMPARE(!panel->isHidden(), ed->accion(QStringLiteral("ActImportador")));
            // Queued before the click, because the browser is asked for its answer while the click
            // is being handled.
            guion(ed)->responder(77);
            w->findChild<QPushButton*>(QStringLiteral("cxBtnBuscaDespacho"))->click();
            QCOMPARE(ed->IdDespachoUnico, 77);
            // The field shows the dispatch's text, while the editor keeps the row's id.
            QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("EdtDespachoUnico"))->text(), QStringLiteral("24001IC04000123A"));
            w->reject();
        });
        ejecutar(QStringLiteral("DELETE FROM Despachos WHERE Id_Despacho = 77"));
    }

    // The warehouses a transfer forces are the editor's while they are set, and only then.
    void depositosForzados()
    {
        // These are globals read when an editor opens, so they are set before and put back to 0
        // afterwards. Left set, they would also be taken by the editors of later tests.
        IdDepositoINForzado = 5;
        IdDepositoOUTForzado = 6;
        int entrada = 0, salida = 0;
        conEditor(TFEgresoStock, [&](QDialog* w, TEditorFacturador* ed) {
            // Copied out while the editor exists, since it is gone once conEditor returns.
            entrada = ed->IdDepositoIN;
            salida = ed->IdDepositoOUT;
            w->reject();
        });
        IdDepositoINForzado = 0;
        IdDepositoOUTForzado = 0;
        QCOMPARE(entrada, 5);
        QCOMPARE(salida, 6);
        conEditor(TFEgresoStock, [&](QDialog* w, TEditorFacturador* ed) {
            salida = ed->IdDepositoOUT;
            w->reject();
        });
        QCOMPARE(salida, GetDefaultIdDepositoOUT());
    }

    // Two refusals, both answered with 0 and no window: document 700 exists but has type 13, and
    // id 0 matches no document. The messages are compared in the order of the calls.
    void editarOtroTipo()
    {
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, "
                                "Estado) VALUES (700, 1, 1, 13, 20)"));
        QCOMPARE(int(EditarComprobante(700, false, TMEFNormal)), 0);
        QCOMPARE(int(EditarComprobante(0, false, TMEFNormal)), 0);
        QCOMPARE(msj().textos().join(u'|'), (QStringList { QStringLiteral("Solo es posible editar Presupuestos o Pedidos"),
                                     QStringLiteral("El Comprobante no se encuentra") }).join(u'|'));
        QVERIFY(!VentanaFrmFacturador());
        msj().limpiar();
    }

    // A stored delivery note edited again opens as one, and its Terminar button saves it.
    void editarRemitoDiceGuardar()
    {
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, "
                                "Id_Empresa, Id_PtoVta, NroPtoVta, NroComprobante, Fecha, Estado) VALUES "
                                "(701, 1, 1, 25, 20, 1, '0001', '00000042', CURDATE(), 20)"));
        QString boton, titulo;
        // EditarComprobante opens this window, not AbrirFacturador, so conEditor does not serve
        // and the test queues its own step. The texts are copied out before the window closes and
        // are compared afterwards.
        QTimer::singleShot(0, this, [&] {
            QDialog* w = VentanaFrmFacturador();
            QVERIFY(w);
            boton = w->findChild<QPushButton*>(QStringLiteral("cxBtnTerminar"))->text();
            titulo = w->windowTitle();
            w->close();
        });
        EditarComprobante(701, false, TMEFNormal);
        QCOMPARE(boton, QStringLiteral("Guardar [F9]"));
        // The title ends with the stored point of sale and number joined by a hyphen: 0001 and
        // 00000042 give 0001-00000042.
        QVERIFY2(titulo.endsWith(QStringLiteral("0001-00000042")), qPrintable(titulo));
        QVERIFY(!VentanaFrmFacturador());
    }

    void empresaPropiaSinCondicionIva()
    {
        ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 0"));
        int cajasAlDetener = -1;
        int detenciones = 0;
        // Replaces the real stop, which would end the test program. It notes how many messages had
        // been recorded at that moment, which is how the order of message and stop is checked. It
        // holds references to locals, so it has to be cleared before this function returns.
        Ganchos::detenerPrograma = [&](int) {
            ++detenciones;
            cajasAlDetener = int(msj().entradas().size());
        };
        conEditor(TFIngresoStock, [](QDialog* w, TEditorFacturador*) { w->reject(); });
        Ganchos::detenerPrograma = nullptr;
        // Restored before the checks, because a failed check returns at once and would leave the
        // firm without a VAT condition for the following tests.
        ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 2"));
        // The box is shown, and closed, before the program stops.
        QCOMPARE(msj().textos().join(u'|'), (QStringList { QStringLiteral("Condición IVA de Entidad invalido.") }).join(u'|'));
        QCOMPARE(cajasAlDetener, 1);
        QCOMPARE(detenciones, 1);
        msj().limpiar();
    }

    void pedidoExpressYTeclado()
    {
        // The on-screen keyboard is the program the workstation names; one that is not there
        // leaves the button off.
        const QString ini = m_firma.archivo(QStringLiteral("teclado.ini"));
        // The first name is a standard Unix command, so it is found on the path. The second names
        // no program, so the button must be disabled.
        for (const auto& [programa, habilitado] : { std::pair { QStringLiteral("true"), true },
                 std::pair { QStringLiteral("teclado-que-no-existe"), false } }) {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("[Norvaxa]\r\nTecladoEnPantalla=%1\r\n").arg(programa).toLatin1());
            // Closed before it is named as the settings file, so that its content is on disk when
            // it is read.
            f.close();
            FijarArchivoIni(ini, QStringLiteral("Norvaxa"));
            bool visto = false;
            bool modal = false;
            QTimer::singleShot(0, this, [&] {
                QDialog* w = VentanaFrmFacturador();
                QVERIFY(w);
                // Closes the window even when one of the checks below returns early. Without it
                // the modal window would stay open and AbrirPedidoExpress would not return.
                const auto cerrar = qScopeGuard([w] { w->reject(); });
                modal = QApplication::activeModalWidget() == w;
                auto* teclado = w->findChild<QPushButton*>(QStringLiteral("BtnTeclado"));
                QVERIFY(teclado);
                QCOMPARE(teclado->isEnabled(), habilitado);
                QCOMPARE(w->windowTitle(), QStringLiteral("Editor Nota de Pedido Express"));
                // Set last, so it is true after the step has passed its checks, and false if the
                // timer never found its window.
                visto = true;
            });
            qint64 id = -1;
            QCOMPARE(int(AbrirPedidoExpress(id)), int(mrCancel));
            QCOMPARE(id, 0);
            QVERIFY(visto);
            QVERIFY(modal);
        }
        FijarArchivoIni(QString(), QString());
    }

    // ---- Header ----

    void consumidorFinalYCuit()
    {
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            guion(ed);
            // A walk-in final consumer starts without tax id.
            elegirCondIva(w, 1);
            // Condition 1 gives document type 99 and an invoice of type 13. Condition 2, further
            // down, gives document type 80 and an invoice of type 12.
            QCOMPARE(cabecera(ed, "TipoDocEmpresa").toInt(), 99);
            QVERIFY(entrarRenglones(w, ed));
            QCOMPARE(cabecera(ed, "Tipo").toInt(), 13);
            // The answer is queued before Esc, because a started document asks before it is
            // cancelled. Yes cancels the document but leaves the window open for the next case.
            msj().responder(mrYes);
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!ed->InicializoComp);

            // Another VAT condition asks for a valid CUIT.
            elegirCondIva(w, 2);
            QCOMPARE(cabecera(ed, "TipoDocEmpresa").toInt(), 80);
            QVERIFY(!entrarRenglones(w, ed));
            // The last digit of a CUIT is a check digit. For 20-12345678 the weights
            // 5,4,3,2,7,6,5,4,3,2 add up to 148; 148 mod 11 is 5, and 11 - 5 is 6. An ending of 0
            // is therefore refused and the draft keeps no CUIT, while the 6 typed next is accepted
            // and stored with hyphens.
            teclear(w, "DBEditCuitEmp", QStringLiteral("20123456780"));
            QCOMPARE(cabecera(ed, "CUIT").toString(), QString());
            teclear(w, "DBEditCuitEmp", QStringLiteral("20123456786"));
            QCOMPARE(cabecera(ed, "CUIT").toString(), QStringLiteral("20-12345678-6"));
            QVERIFY(entrarRenglones(w, ed));
            QCOMPARE(cabecera(ed, "Tipo").toInt(), 12);
            msj().responder(mrYes);
            QTest::keyClick(w, Qt::Key_Escape);

            // With a national identity document the digits alone are kept.
            ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET TipoDocEmpresa = 96 WHERE Id_TmpComp = %1")
                         .arg(ed->IdCompTmp));
            teclear(w, "DBEditCuitEmp", QStringLiteral("12.345.678"));
            QCOMPARE(cabecera(ed, "CUIT").toString(), QStringLiteral("12345678"));
        });
        // The order follows the steps: first cancellation, lines entered without a CUIT, wrong
        // check digit, second cancellation. The identity document at the end adds no message.
        QCOMPARE(msj().textos().join(u'|'),
            (QStringList { QStringLiteral("Desea cancelar la Operación?"), QStringLiteral("Debe asignar CUIT a la empresa."),
                QStringLiteral("El Nro.de C.U.I.T. no es válido."), QStringLiteral("Desea cancelar la Operación?") }).join(u'|'));
        msj().limpiar();
    }

    // With the branch asking the currency the equivalent rate is typed in the header: the draft
    // keeps it as its equivalent rate; without it the edit is not shown.
    void cotizacionEquivalente()
    {
        ejecutar(QStringLiteral("UPDATE Sucursales SET PreguntaDivisaAlFactura = TRUE"));
        // The branch was changed by a direct statement, so DtMod is told to refresh it before an
        // editor opens and looks at the option.
        DtMod->RefrescaSucursal();
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            guion(ed);
            auto* cot = w->findChild<QDoubleSpinBox*>(QStringLiteral("JvCalcEdtMonedaEq"));
            QVERIFY(cot);
            QVERIFY(!cot->isHidden());
            cot->setFocus();
            cot->selectAll();
            QTest::keyClicks(cot, QStringLiteral("1234.5"));
            // Leaving the field with Tab ends the edit, after which both the editor's value and
            // the draft's column must hold the rate.
            QTest::keyClick(cot, Qt::Key_Tab);
            QCOMPARE(ed->CotizacionDivisaEq, 1234.5);
            QCOMPARE(cabecera(ed, "CotizacionDivisaEQ").toDouble(), 1234.5);
            capturarVentana(w, QStringLiteral("editor-cotizacion-eq"));
        });
        ejecutar(QStringLiteral("UPDATE Sucursales SET PreguntaDivisaAlFactura = FALSE"));
        DtMod->RefrescaSucursal();
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            guion(ed);
            QVERIFY(w->findChild<QDoubleSpinBox*>(QStringLiteral("JvCalcEdtMonedaEq"))->isHidden());
        });
    }

    // Choosing a blocked company discards the draft and starts another: the id changes, the old
    // row is deleted, no company is set and focus returns to the code field.
    void empresaBloqueada()
    {
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            // Kept before typing, because the editor's IdCompTmp points to the new draft
            // afterwards.
            const qint64 borrador = ed->IdCompTmp;
            teclear(w, "DBEditCodigoEmp", QStringLiteral("BLQ"));
            QTest::qWait(20);
            QVERIFY(ed->IdCompTmp != borrador);
            QCOMPARE(ed->Emp.IdEmpresa, 0);
            QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = %1").arg(borrador)).toInt(), 0);
            QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("DBEditCodigoEmp")));
        });
        QCOMPARE(msj().textos().join(u'|'), (QStringList { QStringLiteral("Empresa bloqueada para realizar cualquier tipo de Operación") }).join(u'|'));
        msj().limpiar();
    }

    void empresaSupervisada()
    {
        // An administrator takes it at once.
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            teclear(w, "DBEditCodigoEmp", QStringLiteral("SUP"));
            QCOMPARE(ed->Emp.IdEmpresa, 22);
        });
        QCOMPARE(m_pedidosClave, 0);

        // Anybody else needs the administrator's word, by code and by name.
        UsuarioActivo.IdPerfil = 2;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            teclear(w, "DBEditCodigoEmp", QStringLiteral("SUP"));
            QCOMPARE(ed->Emp.IdEmpresa, 22);
            QCOMPARE(m_pedidosClave, 1);
        });
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            auto* nombre = w->findChild<QComboBox*>(QStringLiteral("cxDBLkpCboBxNombre"));
            nombre->setFocus();
            QTest::qWait(10);
            const int i = nombre->findText(QStringLiteral("Cliente Supervisado"));
            QVERIFY(i >= 0);
            // Choosing by name is completed by moving focus to the tax id field. The password
            // count is then 2 because it continues from the choice by code in the previous editor.
            nombre->setCurrentIndex(i);
            w->findChild<QLineEdit*>(QStringLiteral("DBEditCuitEmp"))->setFocus();
            QTest::qWait(10);
            QCOMPARE(ed->Emp.IdEmpresa, 22);
            QCOMPARE(m_pedidosClave, 2);
        });
        // Refused, the document is cancelled.
        m_claveAdmin = false;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            const qint64 borrador = ed->IdCompTmp;
            teclear(w, "DBEditCodigoEmp", QStringLiteral("SUP"));
            QCOMPARE(ed->Emp.IdEmpresa, 0);
            QVERIFY(ed->IdCompTmp != borrador);
        });
        // One request by code, one by name and three for the refusal: 1 + 1 + 3 = 5. A refused
        // password is therefore asked for three times before the document is cancelled.
        QCOMPARE(m_pedidosClave, 5);
        msj().limpiar();
    }

    void vendedorDelPerfil()
    {
        ejecutar(QStringLiteral("UPDATE Sucursales SET UsaVendedores = TRUE, VendedorObligatorio = TRUE"));
        DtMod->RefrescaSucursal();
        UsuarioActivo.IdPerfil = kVendedorPerfil;
        // The id of the V1 company row. The draft must take its seller from here, so the script
        // ends with no questions asked even though a seller is mandatory.
        UsuarioActivo.IdEmpVendedor = 30;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            TInteraccionGuion* g = guion(ed);
            teclear(w, "DBEditCodigoEmp", QStringLiteral("C1"));
            QVERIFY(entrarRenglones(w, ed));
            QCOMPARE(cabecera(ed, "Id_Vendedor").toInt(), 30);
            QCOMPARE(cabecera(ed, "CodigoVendedor").toString().trimmed(), QStringLiteral("V1"));
            QVERIFY(g->preguntas().isEmpty());
        });
        ejecutar(QStringLiteral("UPDATE Sucursales SET UsaVendedores = FALSE, VendedorObligatorio = FALSE"));
        DtMod->RefrescaSucursal();
        // Without commission the mandatory seller's document is only warned about.
        QCOMPARE(msj().textos().join(u'|'), (QStringList { QStringLiteral("Atención : Operación sin porcentaje de comisión asignado") }).join(u'|'));
        msj().limpiar();
    }

    void numeroDeCompra()
    {
        // The server's date and not the workstation's, because the number proposed for a purchase
        // quotation further down is built from it.
        const QDate hoy = GetFechaHoraServidor().date();
        const QVariantList fechas { hoy, hoy, hoy };
        conEditor(TFFCompraArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            TInteraccionGuion* g = guion(ed);
            // Queued in the order the editor asks: the supplier's number first, then the three
            // dates.
            g->responder(QStringList { QStringLiteral("0001"), QStringLiteral("0000123") });
            g->responder(fechas);
            teclear(w, "DBEditCodigoEmp", QStringLiteral("P1"));
            QVERIFY(entrarRenglones(w, ed));
            QCOMPARE(cabecera(ed, "Tipo").toInt(), 26);
            // Leading zeros are dropped from the number, so 0000123 is stored as 123, while the
            // point of sale keeps its four digits.
            QCOMPARE(cabecera(ed, "Numero").toString(), QStringLiteral("123"));
            QCOMPARE(cabecera(ed, "NroPtoVta").toString(), QStringLiteral("0001"));
        });
        // A number of that supplier already registered restarts the document.
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, TipoComprobante, Id_Emisor, NroPtoVta, "
                                "NroComprobante, Estado) VALUES (1, 1, 26, 23, '0001', '555', 20)"));
        conEditor(TFFCompraArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            TInteraccionGuion* g = guion(ed);
            // Written differently from the stored row on purpose: 1 has to match point of sale
            // 0001, and 00555 has to match number 555. No dates are queued, since the duplicate is
            // found before they are needed.
            g->responder(QStringList { QStringLiteral("1"), QStringLiteral("00555") });
            teclear(w, "DBEditCodigoEmp", QStringLiteral("P1"));
            // Taken after the company is typed, so a changed id can be put down to the entry into
            // the lines.
            const qint64 borrador = ed->IdCompTmp;
            QVERIFY(!entrarRenglones(w, ed));
            QVERIFY(ed->IdCompTmp != borrador);
            QCOMPARE(ed->Emp.IdEmpresa, 0);
        });
        // One message for both purchases so far: the first, with a new number, gives none.
        QCOMPARE(msj().textos().size(), 1);
        QVERIFY2(msj().textos().first().startsWith(QStringLiteral("Ya existe el comprobante ")), qPrintable(msj().textos().first()));
        msj().limpiar();
        // A purchase quotation proposes the server's date as its number.
        conEditor(TFPresupuestoCompraArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            // guion() is not used here because the test needs the class that notes the proposal.
            // No answer is queued, so the lines are not entered, and the proposal is checked as
            // six digits: two each for year, month and day.
            auto g = std::make_unique<TGuionCompra>();
            TGuionCompra* compra = g.get();
            ed->setInteraccion(std::move(g));
            teclear(w, "DBEditCodigoEmp", QStringLiteral("P1"));
            QVERIFY(!entrarRenglones(w, ed));
            QCOMPARE(compra->propuesto, hoy.toString(QStringLiteral("yyMMdd")));
        });
    }

    // A customs clearance with customs import starts its import-data row from the header.
    void datosImportacionDelDespacho()
    {
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
                                "TipoDocumento, CUIT, CodCondIVA, CodigoProvincia, Estado) VALUES "
                                "(40, 1, 1, 'ADU', 'Aduana Buenos Aires', 'U', 80, '33-69345023-9', 2, 1, 20)"));
        const QDate hoy = GetFechaHoraServidor().date();
        conEditor(TFDespachoAPlaza, [&](QDialog* w, TEditorFacturador* ed) {
            // Switched on in the open editor before the lines are entered, which is when the
            // import-data row is created.
            ed->Acciones.insert(QStringLiteral("ActImportador"));
            TInteraccionGuion* g = guion(ed);
            // The point of sale is left empty, and the second text is the clearance number that
            // ends up in the Despacho column.
            g->responder(QStringList { QString(), QStringLiteral("24001IC04") });
            g->responder(QVariantList { hoy, hoy, hoy });
            teclear(w, "DBEditCodigoEmp", QStringLiteral("ADU"));
            QVERIFY(entrarRenglones(w, ed));
            // The columns are joined into one text to compare them at once. CONCAT_WS skips NULL
            // values, so a column left NULL shortens the text and fails the comparison. The 40 is
            // the id of the customs company inserted above.
            QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Despacho, FOficializacion, Id_Aduana, Id_Origen, Via, "
                                          "Divisa) FROM TMP_CompExpImp WHERE Id_TmpComp = %1")
                               .arg(ed->IdCompTmp))
                         .toString(),
                QStringLiteral("24001IC04|%1|40|310|BARCO|D").arg(hoy.toString(Qt::ISODate)));
        });
    }

    // A customer that receives MiPyME documents turns the invoice into its MiPyME type when the
    // lines are entered: the title says so once, and an own company without a valid CBU is told.
    void facturaMiPyME()
    {
        ejecutar(QStringLiteral("UPDATE Empresas SET RecibeComprobantesMiPyMEs = TRUE WHERE Id_Empresa = 20"));
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            guion(ed);
            teclear(w, "DBEditCodigoEmp", QStringLiteral("C1"));
            QVERIFY(entrarRenglones(w, ed));
            QCOMPARE(cabecera(ed, "Tipo").toInt(), 201);
            QVERIFY2(w->windowTitle().endsWith(QStringLiteral(" - MiPyME")), qPrintable(w->windowTitle()));
            QCOMPARE(w->windowTitle().count(QStringLiteral("MiPyME")), 1);
        });
        // C1 is also used by the next test, so the flag is cleared before the checks, which return
        // on failure.
        ejecutar(QStringLiteral("UPDATE Empresas SET RecibeComprobantesMiPyMEs = FALSE WHERE Id_Empresa = 20"));
        const QStringList textos = msj().textos();
        msj().limpiar();
        // The text holds a carriage return: \r is the escape, and the word after it is "esto". The
        // firm's name is read from the database, and other messages may be present beside this
        // one.
        QVERIFY2(textos.contains(QStringLiteral("Debe establecer un CBU para %1\resto hago en Datos - Entidades")
                                     .arg(valor(QStringLiteral("SELECT RazonSocial FROM Entidades WHERE Id_Entidad = 1")).toString())),
            qPrintable(textos.join(u'|')));
    }

    void claseDeLetraYPuntoDeVenta()
    {
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed) {
            guion(ed);
            teclear(w, "DBEditCodigoEmp", QStringLiteral("C1"));
            QVERIFY(entrarRenglones(w, ed));
            QCOMPARE(int(ed->ModeloInic), int(ClaseLetraA));
            // One article line written straight into the draft: price 100, VAT at 21 % on the
            // whole amount. The class changes below are checked on its shown unit price.
            ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Articulo, CodigoArticulo, Cantidad, "
                                    "CantTotal, ImportePantallaUnitario, ImportePantallaUnitarioSD, PorcAlicuotaIVA, "
                                    "PorcGravadoIVA, Estado) VALUES (%1, 1, 'A1', 1, 1, 100, 100, 21, 100, 20)")
                         .arg(ed->IdCompTmp));
            const auto precio = [&] {
                // Adding 0e0 makes MySQL return a floating-point value instead of a decimal one,
                // so it converts directly to double.
                return valor(QStringLiteral("SELECT ImportePantallaUnitario + 0e0 FROM TMP_ComprobanteDetalle "
                                            "WHERE Id_TmpComp = %1")
                                 .arg(ed->IdCompTmp))
                    .toDouble();
            };
            // To a final consumer (class B) the shown prices gain their VAT; back to class A they lose it.
            ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET CodCondIVA = 1 WHERE Id_TmpComp = %1").arg(ed->IdCompTmp));
            // Called by hand because the condition was changed by a statement, not through the
            // header's list. The line goes from 100 to 100 x 1.21 = 121, and back to 121 / 1.21 =
            // 100 on the second call.
            ed->CambioClaseLetra();
            QCOMPARE(precio(), 121.0);
            // A change of class leaves the document not started, so the lines have to be entered
            // again before ModeloInic shows the new letter.
            QVERIFY(!ed->InicializoComp);
            QVERIFY(entrarRenglones(w, ed));
            QCOMPARE(int(ed->ModeloInic), int(ClaseLetraB));
            ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET CodCondIVA = 2 WHERE Id_TmpComp = %1").arg(ed->IdCompTmp));
            ed->CambioClaseLetra();
            QCOMPARE(precio(), 100.0);

            // A point of sale whose print form does not load leaves the document where it was.
            QVERIFY(entrarRenglones(w, ed));
            // The hook set in initTestCase returns false for 9. Both the draft's row and the
            // editor's default must still hold point of sale 1 after the refusal.
            QVERIFY(!ed->CambiarPtoVta(9));
            QCOMPARE(cabecera(ed, "Id_PtoVta").toInt(), 1);
            QCOMPARE(ed->IdPtoVtaDef, 1);
        });
        msj().limpiar();
    }
};

// Creates the application object that widgets need, unlike the guiless main, which has no support
// for windows.
QTEST_MAIN(TstFrmFacturador)
#include "tst_FrmFacturador.moc"
