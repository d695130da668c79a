// Finishing a document in a firm database made by the program's own scripts: the checks before the
// save as a table of cases, the delivery note that may go first, a failed save, a base document
// loaded into the draft (as a table of bases, and a failing statement that leaves the draft as it
// was), the programmatic entries that finish a document without showing the editor, the editor's
// commands and the export data dialog.

#include "BorradorComprobante.h"
#include "ComandosFacturador.h"
#include "DatosExportacion.h"
#include "FactDlgExportacion.h"
#include "BorradorPrueba.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesNumeracion.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "FacturarXParametro.h"
#include "FrmFacturador.h"
#include "GanchosFacturacion.h"
#include "GrabarComprobante.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistrarTesoreria.h"
#include "TerminarComprobante.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {

// The permission rows and UsuarioActivo must carry this same id. Usuarios gets a row for it only
// inside comprobanteDiferido, which removes it again.
constexpr int kUsuario = 7;

// The window as the editor's procedures see it: what they asked of it.
class VentanaPrueba final : public TVentanaFacturador {
public:
    // Requests in the order they arrive. Tests compare the whole list, so an extra request fails a
    // case just as a missing one does; borrador() empties it for the new editor.
    QStringList pedidos;
    // Left out of the log, so that refreshing the buttons does not disturb those exact
    // comparisons.
    void PreparaBotones() override { }
    void reiniciar(bool express) override { pedidos << (express ? "reiniciar express" : "reiniciar"); }
    void fijarResultado(int resultado) override { pedidos << QStringLiteral("resultado %1").arg(resultado); }
    void cerrar() override { pedidos << QStringLiteral("cerrar"); }
    void enfocarTerminar() override { pedidos << QStringLiteral("terminar"); }
    void enfocarRenglones() override { pedidos << QStringLiteral("renglones"); }
};

} // namespace

// Drives the invoicing editor against a scratch firm database and checks the result in the stored
// tables. A test usually calls borrador() to open an editor with a filled draft, adjusts the draft
// by SQL, queues answers in the scripted interaction and calls a free function such as Terminar().
// That function takes no editor argument, so one editor is kept open at a time. Results are read
// through filas(), valor(), the captured messages, the questions asked and the window's log. The
// database, settings file, permissions and hooks are shared by the tests, so a test that changes
// them has to put them back.
class TstTerminarComprobante : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_terminar"), false };
    // Built on m_db, so it must stay declared after it: members are constructed in declaration
    // order.
    NvFirmaPrueba m_firma { m_db };
    // The open editor. It is released before another entry point opens its own, because an editor
    // already open is refused, as facturarExpress shows.
    std::unique_ptr<TEditorFacturador> m_ed;
    // Not owned: it points into the interaction handed to m_ed. It dangles once m_ed is reset,
    // guardado() included, until borrador() sets it again.
    TInteraccionGuion* m_guion = nullptr;
    // The editor holds its address, and as a later member it is destroyed before m_ed; cleanup()
    // therefore drops the editor after each test.
    VentanaPrueba m_ventana;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // Joins the columns of each row with '|', as in "A1|2". CONCAT_WS skips NULLs, which would
    // shift the fields, so callers wrap nullable columns in IFNULL. A failing query returns its
    // error text as the only row, and the comparison then prints it. The two-argument arg()
    // substitutes in one pass, so neither text is searched for markers.
    QStringList filas(const QString& columnas, const QString& desde)
    {
        QStringList r;
        QSqlQuery q(m_db.db());
        if (!q.exec(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2").arg(columnas, desde)))
            return { q.lastError().text() };
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // Highest stored id, 0 for an empty table. Taken before and after an operation, it tells
    // whether a document was saved.
    int ultimo() { return valor(QStringLiteral("SELECT IFNULL(MAX(Id_Comprobante), 0) FROM Facturas")).toInt(); }
    // Rewrites the whole file, so a setting from an earlier call does not survive; an empty
    // argument leaves just the section header.
    void ini(const QByteArray& lineas)
    {
        QFile f(m_firma.archivo(QStringLiteral("Norvaxa.ini")));
        // QVERIFY expands to a bare return, which is why the helpers using it are void.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Norvaxa]\r\n" + lineas);
    }
    // Replaces the stored permissions instead of adding to them, so a caller lists again whatever
    // it still needs. The pair is the permission id and its value: { 23, "1000" } stores
    // permission 23 with 1000.
    void permisos(const QList<std::pair<int, QString>>& lista)
    {
        ejecutar(QStringLiteral("DELETE FROM UsuariosPermisos"));
        for (const auto& [p, v] : lista)
            ejecutar(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) VALUES (%1, %2, '%3', 20)")
                         .arg(kUsuario)
                         .arg(p)
                         .arg(v));
    }
    // Takes the text of a SET clause and applies it to the Sucursales table without a filter, then
    // activates the branch again after the change. The user id is set last, so the test goes on as
    // kUsuario whatever activation does with it.
    void sucursal(const QString& asignaciones)
    {
        ejecutar(QStringLiteral("UPDATE Sucursales SET %1").arg(asignaciones));
        QVERIFY(m_firma.activar(1, 1));
        UsuarioActivo.IdUsuario = kUsuario;
    }

    // A new editor of the kind whose draft is filled for the company, with a profit; shown through a
    // window when conVentana.
    void borrador(TFacturador kind, int tipo, int empresa, const QList<std::tuple<int, double, double>>& lineas,
        bool conVentana = true)
    {
        // Assigning straight from make_unique would construct the new editor while the old one
        // still existed.
        m_ed.reset();
        m_ventana.pedidos.clear();
        m_ed = std::make_unique<TEditorFacturador>(kind);
        m_ed->leerSucursal();
        // Must come before the draft is filled: the statements below are keyed by IdCompTmp.
        QVERIFY(m_ed->CreaComprobanteTmp());
        auto g = std::make_unique<TInteraccionGuion>();
        // The plain pointer is taken before the move, since setInteraccion receives the ownership
        // and the test still has to queue answers.
        m_guion = g.get();
        m_ed->setInteraccion(std::move(g));
        if (conVentana)
            m_ed->setVentana(&m_ventana);
        // Start state, depots and company are set by hand because no real window takes the user
        // through those steps.
        m_ed->InicializoComp = true;
        m_ed->IdDepositoIN = 1;
        m_ed->IdDepositoOUT = 1;
        // The editor's company and the draft's must be the same one, so both come from the
        // parameter empresa.
        LeerEmpresa(LeerEmpXId, empresa, m_ed->Emp);
        QVERIFY(LlenarBorradorPrueba(m_db.db(), m_ed->IdCompTmp, tipo, empresa, lineas, 2));
        // The prices the totals engine computes a line from.
        ejecutar(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET ImportePantallaunitarioSD = ImportePantallaunitario, "
                                "PrecioBase = ImportePantallaunitario, ImportePantallaSD = ImportePantalla WHERE Id_TmpComp = %1")
                     .arg(m_ed->IdCompTmp));
        // A profit of 0 brings up the below-cost warning, as the costo cases of cheques show. A
        // fixed 10, unrelated to the lines, keeps it away from the other tests.
        cabecera(QStringLiteral("TotalGanancia = 10"));
    }
    // Changes the current draft's header through the text of a SET clause. The text must hold no
    // %1-style marker, because the second arg() searches the string after the first has been
    // inserted.
    void cabecera(const QString& asignaciones)
    {
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET %1 WHERE Id_TmpComp = %2").arg(asignaciones).arg(m_ed->IdCompTmp));
    }
    // Gives 0 both for a draft without lines and for one that is gone, so a test that reads 0 as
    // discarded must start from a draft with lines.
    int renglonesBorrador()
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %1").arg(m_ed->IdCompTmp))
            .toInt();
    }
    // A stored document of the kind and type, saved from a draft; its id.
    int guardado(TFacturador kind, int tipo, int empresa, const QList<std::tuple<int, double, double>>& lineas)
    {
        // Replaces m_ed, so a test saves its base documents before it opens the draft it wants to
        // examine.
        borrador(kind, tipo, empresa, lineas, false);
        // Queued beforehand for the question put during the save. Tests that may save two
        // documents queue it twice.
        m_guion->responder(QVariantList { 1, 2 });
        // 0 stands for a failed save. The editor then stays open until the next borrador() or
        // cleanup().
        if (!GrabarComprobante())
            return 0;
        // The id lives in the editor, so it is copied out before the reset.
        const int id = int(m_ed->IdUltCompGenerado);
        m_ed.reset();
        return id;
    }
    // Returns a copy, which tests alter (its Divisa or TipoComprobante) without touching the
    // stored document.
    TRComprobante leido(int id)
    {
        TRComprobante c;
        LeerComprobante(id, c);
        return c;
    }

private slots:
    // The order matters: the firm is created before its rows are changed, the rows are set before
    // the branch is activated, and the saving fixtures are added once the modules are up. The user
    // is set after activation, as in sucursal().
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        // This is the path ini() writes, so the program reads the settings the tests put there.
        FijarArchivoIni(m_firma.archivo(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
        ini(QByteArray());
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 2, NroCUIT = '30123456781'"));
        // Makes 'P' the branch's currency, the one the converted documents are expected to carry.
        ejecutar(QStringLiteral("UPDATE Sucursales SET Moneda = 'P', DecimalesUnidades = 2"));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        InicTiposComprobantes(2);
        RegistrarTesoreria();
        for (const QString& sql : FirmaGrabacion())
            ejecutar(sql);
        UsuarioActivo.IdUsuario = kUsuario;
        // Every document's print form loads.
        GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int, quint8) { return true; };
    }
    // The editor goes first, while the company module and the database it works with still exist.
    void cleanupTestCase()
    {
        m_ed.reset();
        UsuarioActivo.IdUsuario = 0;
        // The hook is global and outlives this object, so it is emptied here.
        GanchosFacturacion::cargaFormularioImpresion = {};
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    // Permission 11 is the one that lets a below-cost operation through; it is granted by default
    // and the costo case takes it away.
    void init()
    {
        m_firma.mensajes().limpiar();
        permisos({ { 11, QString() } });
    }
    // Qt Test runs this after every test function and data row, failed ones too, so a settings
    // switch or an open editor does not reach the next one.
    void cleanup()
    {
        m_ed.reset();
        ini(QByteArray());
        m_firma.mensajes().limpiar();
    }

    // Each check that stops Terminar says why and saves nothing; the ones that let it pass save.
    void cheques_data()
    {
        // caso selects the preparation in cheques(), mensajes is the exact list of messages in
        // order, and guarda tells whether a document must be stored.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<bool>("guarda");
        // Shared by two rows because the warning appears with or without the permission; only the
        // outcome differs.
        const QString bajoCosto = QStringLiteral("Esta realizando una operación por debajo del costo.");
        QTest::newRow("limite excedido") << "limite" << QStringList { "El Comprobante supera el límite de Cta.Cte." } << false;
        // No message is expected because this stop is put as a question to the interaction, which
        // cheques() looks for by its title.
        QTest::newRow("limite excedido con riesgo") << "riesgo" << QStringList {} << false;
        QTest::newRow("dentro del limite") << "limiteOk" << QStringList {} << true;
        // The quotes are empty because the tests set the active user's id and no name.
        QTest::newRow("ganancia 0 sin permiso")
            << "costo" << QStringList { bajoCosto, "El Usuario \"\" no posee permisos para realizar esta operación." }
            << false;
        QTest::newRow("ganancia 0 con permiso") << "costoPermitido" << QStringList { bajoCosto } << true;
        // The amount is built with TextoImporte, so the expected text follows the program's own
        // number format.
        QTest::newRow("minimo 1000, 999.99")
            << "minimo"
            << QStringList { QStringLiteral("No ha superado el importe mínimo de facturación establecido de ( ") + TextoImporte(1000)
                   + QStringLiteral(" ).") }
            << false;
        // The boundary: a total equal to the minimum passes, while 999.99 in the row above does
        // not.
        QTest::newRow("minimo 1000, 1000") << "minimoJusto" << QStringList {} << true;
        // A stored minimum of 0 stops nothing, and the draft keeps the total it was filled with.
        QTest::newRow("minimo 0") << "minimo0" << QStringList {} << true;
        QTest::newRow("sin verificar") << "verificar" << QStringList { "Debe comprobar todos los Items" } << false;
        QTest::newRow("sin datos de exportacion")
            << "exportacion" << QStringList { "Debe completar los datos de Exportación." } << false;
    }
    void cheques()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, mensajes);
        QFETCH(bool, guarda);
        // True for limite, limiteOk and riesgo; the other cases run with the branch's limit check
        // off.
        const bool limite = caso.startsWith(QLatin1String("limite")) || caso == QLatin1String("riesgo");
        sucursal(QStringLiteral("ChequearLimiteCtaCte = %1").arg(limite ? 1 : 0));
        // The draft sells one unit at 500, which is over a limit of 100 and well under 100000.
        // Cases outside the limit group also get 100, but there the check is switched off.
        ejecutar(QStringLiteral("UPDATE Empresas SET LimiteCtaCte = %1 WHERE Id_Empresa = %2")
                     .arg(caso == QLatin1String("limiteOk") ? 100000 : 100)
                     .arg(kCliente));
        // The prefix matches both costo cases. The exact name then removes every permission, while
        // costoPermitido keeps 11.
        if (caso.startsWith(QLatin1String("costo")))
            permisos(caso == QLatin1String("costo") ? QList<std::pair<int, QString>> {}
                                                   : QList<std::pair<int, QString>> { { 11, QString() } });
        // The minimum amount is the value of permission 23. Since permisos() replaces the whole
        // set, 11 has to be given again.
        if (caso.startsWith(QLatin1String("minimo")))
            permisos({ { 11, QString() }, { 23, caso == QLatin1String("minimo0") ? "0" : "1000" } });

        borrador(TFFactArticulos, 13, kCliente, { { 1, 1, 500 } });
        cabecera(QStringLiteral("EmpresaTieneCtaCte = TRUE"));
        // Overrides the profit of 10 that borrador() has just written, so it must come after it.
        if (caso.startsWith(QLatin1String("costo")))
            cabecera(QStringLiteral("TotalGanancia = 0"));
        // Exact names from here on: minimoJusto and minimo0 share the prefix but need other
        // totals.
        if (caso == QLatin1String("minimo"))
            cabecera(QStringLiteral("TotalFinal = 999.99"));
        if (caso == QLatin1String("minimoJusto"))
            cabecera(QStringLiteral("TotalFinal = 1000"));
        // With this action the exceeded limit is raised as a question instead of the message of
        // the limite case.
        if (caso == QLatin1String("riesgo"))
            m_ed->Acciones << QStringLiteral("ActEmpCtaCteRiesgoFinanciero");
        // A line of the stored order never scanned carries no flag at all.
        if (caso == QLatin1String("verificar")) {
            // The check needs both parts: the editor in its quantity checking mode, and a draft
            // line linked to a stored one.
            m_ed->ModoEdicionFact = TMEFChkQuantity;
            ejecutar(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Id_CompDetalleCalc = 1 WHERE Id_TmpComp = %1")
                         .arg(m_ed->IdCompTmp));
        }
        // The draft has no export data, so setting the flag alone is enough to be stopped.
        if (caso == QLatin1String("exportacion"))
            m_ed->ESWSFex = true;
        // Used only by the cases that reach the save; in the others it stays in the queue.
        m_guion->responder(QVariantList { 1, 2 });
        const int antes = ultimo();
        Terminar();
        QCOMPARE(m_firma.mensajes().textos(), mensajes);
        // Compares "something was stored" with what the row expects, so an unwanted save fails as
        // well as a missing one. The questions asked are printed to show how far it got.
        QVERIFY2((ultimo() != antes) == guarda, qPrintable(m_guion->preguntas().join(u'|')));
        QCOMPARE(m_guion->preguntas().contains(QStringLiteral("Riesgo Financiero")), caso == QLatin1String("riesgo"));
        // A total below the minimum sends the user back to the lines.
        if (caso == QLatin1String("minimo"))
            QCOMPARE(m_ventana.pedidos, QStringList { "renglones" });
        // Saved: the draft is gone and the editor prepared for the next document.
        QCOMPARE(renglonesBorrador() == 0, guarda);
        if (guarda)
            QCOMPARE(m_ventana.pedidos, QStringList { "reiniciar" });
        // The branch row is shared, so the limit check is turned off again for the tests that
        // follow.
        sucursal(QStringLiteral("ChequearLimiteCtaCte = 0"));
    }

    // With the installation's switch a dollar invoice is saved in pesos at the dollar's rate.
    void dolaresEnPesos()
    {
        // Written before the editor is created, so the switch is in place from its start.
        ini("EsHalvstrand=SI\r\n");
        // At 1000 the ten dollars become 10000 pesos before VAT. An unconverted total would be
        // about 12, so the check Total > 1000 tells the two apart.
        ejecutar(QStringLiteral("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'"));
        borrador(TFFactArticulos, 13, kCliente, { { 1, 1, 10 } });
        // The currency is held in three places, the line, the header and the editor's
        // DivisaAlFact, and the test sets them all to 'D' so that they agree.
        ejecutar(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET DivisaArticulo = 'D' WHERE Id_TmpComp = %1").arg(m_ed->IdCompTmp));
        cabecera(QStringLiteral("DivisaComprobante = 'D', CotizacionDivisaComprobante = 1000"));
        m_ed->DivisaAlFact = u'D';
        m_guion->responder(QVariantList { 1, 2 });
        const int antes = ultimo();
        Terminar();
        QVERIFY(ultimo() != antes);
        // The editor itself changes over to pesos, not just the stored document.
        QCOMPARE(m_ed->DivisaAlFact, QChar(u'P'));
        // Ten dollars and their VAT, at a thousand pesos each.
        QCOMPARE(filas("Divisa, Total > 1000", QStringLiteral("Facturas WHERE Id_Comprobante = %1").arg(ultimo())),
            QStringList { "P|1" });
    }

    // The delivery note of a sales invoice: asked when the invoice is by articles and not made from a
    // delivery note; yes saves the note and then the invoice made from it (which moves no stock
    // again), no saves the invoice only.
    void remitoAutomatico_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("si") << "si";
        QTest::newRow("no") << "no";
        QTest::newRow("desde un remito") << "remito";
    }
    void remitoAutomatico()
    {
        QFETCH(QString, caso);
        // The numbering setting of type 25, the delivery note, is changed for this test and
        // returned to 0 at its end.
        QVERIFY(SetCopiasNumerador(1, 25, 1));
        const int remitoBase = caso == QLatin1String("remito") ? guardado(TFRemitoArticulos, 25, kCliente, { { 1, 1, 10 } }) : 0;
        // Taken after the base note is saved, so that note is not counted among the new documents.
        const int antes = ultimo();
        borrador(TFFactArticulos, 13, kCliente, { { 1, 2, 50 } });
        m_ed->Acciones << QStringLiteral("ActRemitoAutomatico");
        // Only the marks of a document made from another are set. The lines stay those of
        // borrador(), as nothing is loaded from the note.
        if (remitoBase != 0) {
            m_ed->IdCompOri = remitoBase;
            m_ed->ProcesandoComprobanteBase = true;
        }
        // Answers are taken in order, so the yes or no goes in before those of the saves. In the
        // remito case nothing is asked, and an extra answer would be handed to the wrong question.
        if (remitoBase == 0)
            m_guion->responder(caso == QLatin1String("si"));
        // Two of these, because "si" saves the note and the invoice; the other cases leave the
        // second unused.
        m_guion->responder(QVariantList { 1, 2 });
        m_guion->responder(QVariantList { 1, 2 });
        Terminar();
        const QString pregunta = QStringLiteral("Generar el ") + GetNombreTipoComp(25) + QStringLiteral(" correspondiente?");
        QCOMPARE(m_guion->preguntas().contains(pregunta), caso != QLatin1String("remito"));
        // Types of the documents stored since antes, in the order they were saved: "25", "12"
        // means the note went first.
        const QStringList nuevos = filas(QStringLiteral("TipoComprobante"),
            QStringLiteral("Facturas WHERE Id_Comprobante > %1 ORDER BY Id_Comprobante").arg(antes));
        // The invoice is saved last in all three cases, so the highest id is the invoice's.
        const int factura = ultimo();
        QCOMPARE(m_ed->IdUltCompGenerado, qint64(factura));
        if (caso == QLatin1String("si")) {
            // The invoice started again from its note takes its company's letter.
            QCOMPARE(nuevos, (QStringList { "25", "12" }));
            const int remito = valor(QStringLiteral("SELECT MAX(Id_Comprobante) FROM Facturas WHERE TipoComprobante = 25")).toInt();
            // The invoice must be recorded as made from the note.
            QCOMPARE(filas("Id_ComprobanteAfectado", QStringLiteral("ComprobantesAfectadosSaldos WHERE Id_Comprobante = %1").arg(factura)),
                QStringList { QString::number(remito) });
            // The two units leave the stock once, with the note; the next check requires the
            // invoice to have no stock rows.
            QCOMPARE(filas("ROUND(SUM(StkComp))", QStringLiteral("Stock WHERE Id_Comp = %1").arg(remito)), QStringList { "-2" });
            QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Stock WHERE Id_Comp = %1").arg(factura)).toInt(), 0);
        } else if (caso == QLatin1String("no")) {
            QCOMPARE(nuevos, QStringList { "13" });
            // Without a note it is the invoice that takes the two units out.
            QCOMPARE(filas("ROUND(SUM(StkComp))", QStringLiteral("Stock WHERE Id_Comp = %1").arg(factura)), QStringList { "-2" });
        } else {
            // The base note has an id no higher than antes, so the invoice is the only new
            // document.
            QCOMPARE(nuevos, QStringList { "13" });
        }
        QVERIFY(SetCopiasNumerador(1, 25, 0));
    }

    // A save that fails keeps the shown editor's draft to be put right; a silent editor's is
    // discarded and it reports no document.
    void guardadoFallido_data()
    {
        QTest::addColumn<bool>("express");
        QTest::newRow("editor mostrado") << false;
        QTest::newRow("express") << true;
    }
    void guardadoFallido()
    {
        QFETCH(bool, express);
        borrador(TFFactArticulos, 13, kCliente, { { 1, 1, 10 } });
        m_ed->EsExpress = express;
        m_guion->responder(QVariantList { 1, 2 });
        // SIGNAL makes the server reject any insert into Facturas, so the save fails at a real
        // statement and not at one of the earlier checks.
        ejecutar(QStringLiteral("CREATE TRIGGER tst_falla BEFORE INSERT ON Facturas FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla provocada'"));
        const int antes = ultimo();
        Terminar();
        // Dropped before the first comparison, since a failing one returns at once and the trigger
        // would make every later save fail.
        ejecutar(QStringLiteral("DROP TRIGGER tst_falla"));
        QCOMPARE(ultimo(), antes);
        QCOMPARE(m_ed->IdUltCompGenerado, qint64(0));
        QCOMPARE(renglonesBorrador(), express ? 0 : 1);
        // The window is attached in both rows, so an empty log shows that the express editor asked
        // nothing of it.
        QCOMPARE(m_ventana.pedidos, express ? QStringList {} : QStringList { "terminar" });
    }

    // A base document loaded into a new invoice's draft.
    void baseCargada_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pedido") << "pedido";
        QTest::newRow("remito") << "remito";
        QTest::newRow("pedido en dolares") << "dolares";
        QTest::newRow("entregados y conceptos") << "pendientes";
        QTest::newRow("mas renglones que el formulario") << "formulario";
        QTest::newRow("solo los renglones pedidos") << "lista";
    }
    void baseCargada()
    {
        QFETCH(QString, caso);
        const bool remito = caso == QLatin1String("remito");
        // The lines are 2 x 10, 3 x 20 and 1 x 5, or 85 net. With 21% VAT that is 102.85, the
        // divisor used on the header total further down.
        const int base = guardado(remito ? TFRemitoArticulos : TFNPedidoArticulos, remito ? 25 : 6, kCliente,
            { { 1, 2, 10 }, { 2, 3, 20 }, { 4, 1, 5 } });
        QVERIFY(base != 0);
        sucursal(QStringLiteral("UsaCobroMixtoAlFacturar = %1").arg(caso == QLatin1String("pedido") ? 1 : 0));
        ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET DireccionEntrega = 'Depósito Norte' WHERE Id_Comp = %1").arg(base));
        // One row has an amount and the other is 0. The pedido case expects a single row in the
        // draft, so the zero one is not brought over.
        ejecutar(QStringLiteral("INSERT INTO CompCalcCobroMixto (Id_Comp, TipoMovCaja, Importe) VALUES (%1, 1, 50), "
                                "(%1, 4, 0)")
                     .arg(base));
        TRComprobante c = leido(base);
        if (caso == QLatin1String("dolares")) {
            // The expected amounts come from this rate: 20 x 1050.5 = 21010, 60 x 1050.5 = 63030
            // and 5 x 1050.5 = 5252.5.
            ejecutar(QStringLiteral("UPDATE Divisas SET Valor = 1050.5 WHERE Codigo = 'D'"));
            // Changed only in the record passed in; the stored document keeps its own currency.
            c.Divisa = u'D';
        }
        if (caso == QLatin1String("pendientes")) {
            // Article 2 has nothing left to deliver, so its line must be missing from the draft.
            ejecutar(QStringLiteral("UPDATE CompDetallesCalc SET Pendiente = 0 WHERE Id_Comp = %1 AND Id_Articulo = 2").arg(base));
            // A line without an article also has nothing pending, yet it must be loaded, with its
            // amount of 30 and a quantity of 0.
            ejecutar(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, Id_Articulo, Descripcion, Cantidad, "
                                    "Pendiente, ImportePantalla, Estado) VALUES (%1, 4, 0, 'Flete', 1, 0, 30, 20)")
                         .arg(base));
        }
        // A form with room for two lines: the third line of the base is left out.
        if (caso == QLatin1String("formulario"))
            GanchosFacturacion::renglonesFormulario = [] { return 2; };
        QString renglones;
        // Builds a comma-separated list of line ids for articles 2 and 4. The other cases pass no
        // list, and their lines are not restricted.
        if (caso == QLatin1String("lista"))
            renglones = valor(QStringLiteral("SELECT GROUP_CONCAT(Id_CompDetalle) FROM CompDetallesCalc WHERE Id_Comp = %1 "
                                             "AND Id_Articulo IN (2, 4)")
                                  .arg(base))
                            .toString();

        // The draft starts with another company and a line of 9 units. No expected list contains
        // that line, so loading must replace what was there.
        borrador(TFFactArticulos, 13, kConsumidor, { { 2, 9, 9 } });
        QVERIFY(CargarComprobanteBase(c, renglones));
        // Emptied right after the call, before the comparisons can end the test and leave the
        // limit in force.
        GanchosFacturacion::renglonesFormulario = {};
        sucursal(QStringLiteral("UsaCobroMixtoAlFacturar = 0"));
        QVERIFY(m_ed->ProcesandoComprobanteBase);
        QCOMPARE(m_ed->IdCompOri, qint64(base));
        const QString tmp = QString::number(m_ed->IdCompTmp);
        const QString nro = FormateaNroComprobante(c.NroPtoVta, c.NroComprobante);
        // Adding 0e0 turns a decimal into a floating-point number, which prints without trailing
        // zeros: 2, not 2.00.
        const QStringList lineas = filas("IFNULL(CodigoArticulo, ''), Cantidad + 0e0, ROUND(ImportePantalla, 2) + 0e0, "
                                         "AfectaStock, PuedeSuperarCantidad",
            QStringLiteral("TMP_ComprobanteDetalle WHERE Id_TmpComp = %1 ORDER BY NroRenglon").arg(tmp));
        // TotalFinal / 102.85 gives back the rate applied to the total: 1 for pesos and 1050.5 for
        // dollars.
        const QString cab = filas("Id_Empresa, IFNULL(NroPedido, ''), IFNULL(NroRemito, ''), IFNULL(DireccionEntrega, ''), "
                                  "DivisaComprobante, DivisaEq, ROUND(TotalFinal / 102.85, 4) + 0e0, PorcIVA5 + 0e0",
            QStringLiteral("TMP_Comprobante WHERE Id_TmpComp = %1").arg(tmp))
                                .value(0);
        const int mixtos = valor(QStringLiteral("SELECT COUNT(*) FROM TMP_CompCobroMixto WHERE Id_CompTmp = %1").arg(tmp)).toInt();
        if (caso == QLatin1String("pedido")) {
            // The order's company replaces the draft's and its number goes to NroPedido. The
            // delivery address stays empty, unlike in the remito case.
            QCOMPARE(cab, QStringLiteral("%1|%2|||P|D|1|21").arg(kCliente).arg(nro));
            QCOMPARE(lineas, (QStringList { "A1|2|20|1|0", "A2|3|60|1|0", "A4|1|5|1|0" }));
            QCOMPARE(mixtos, 1);
        } else if (remito) {
            // The company already in the draft stays; the note's stock is not moved again.
            QCOMPARE(cab, QStringLiteral("%1||%2|Depósito Norte|P|D|1|21").arg(kConsumidor).arg(nro));
            QCOMPARE(lineas, (QStringList { "A1|2|20|0|0", "A2|3|60|0|0", "A4|1|5|0|0" }));
            QCOMPARE(mixtos, 0);
        } else if (caso == QLatin1String("dolares")) {
            // A rate above a thousand reaches the statement whole.
            QCOMPARE(cab, QStringLiteral("%1|%2|||P|D|1050.5|21").arg(kCliente).arg(nro));
            QCOMPARE(lineas, (QStringList { "A1|2|21010|1|0", "A2|3|63030|1|0", "A4|1|5252.5|1|0" }));
            QCOMPARE(m_ed->DivisaEq, QChar(u'D'));
        } else if (caso == QLatin1String("pendientes")) {
            QCOMPARE(lineas, (QStringList { "A1|2|20|1|0", "A4|1|5|1|0", "|0|30|0|0" }));
        } else if (caso == QLatin1String("formulario")) {
            QCOMPARE(lineas, (QStringList { "A1|2|20|1|0", "A2|3|60|1|0" }));
        } else {
            QCOMPARE(lineas, (QStringList { "A2|3|60|1|0", "A4|1|5|1|0" }));
        }
    }

    // A statement that fails, or a list of lines that is not a list of ids, leaves the draft as it was.
    void baseFallida()
    {
        const int base = guardado(TFNPedidoArticulos, 6, kCliente, { { 1, 2, 10 } });
        borrador(TFFactArticulos, 13, kConsumidor, { { 2, 9, 9 } });
        // Lines and header of the draft as one list; comparing it before and after shows whether
        // anything changed. A missing order number is written as '-'.
        auto huella = [&] {
            return filas("CodigoArticulo, Cantidad", QStringLiteral("TMP_ComprobanteDetalle WHERE Id_TmpComp = %1").arg(m_ed->IdCompTmp))
                + filas("Id_Empresa, IFNULL(NroPedido, '-')", QStringLiteral("TMP_Comprobante WHERE Id_TmpComp = %1").arg(m_ed->IdCompTmp));
        };
        const QStringList antes = huella();
        // It begins with a number but is not a plain list of ids, so the whole call is refused.
        QVERIFY(!CargarComprobanteBase(leido(base), QStringLiteral("1,2) OR (1=1")));
        QCOMPARE(huella(), antes);
        // The failure comes when the new lines are written, so the equal huella() afterwards shows
        // that no part of the load stayed behind.
        ejecutar(QStringLiteral("CREATE TRIGGER tst_falla BEFORE INSERT ON TMP_ComprobanteDetalle FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla provocada'"));
        // The result is kept and checked once the trigger is gone, so a failed check cannot leave
        // it in place.
        const bool ok = CargarComprobanteBase(leido(base), QString());
        ejecutar(QStringLiteral("DROP TRIGGER tst_falla"));
        QVERIFY(!ok);
        QVERIFY(!m_ed->ProcesandoComprobanteBase);
        QCOMPARE(huella(), antes);
        m_firma.mensajes().limpiar();
    }

    // An order finished without a window: the saved invoice's id comes back and the order's lines are
    // delivered; an exact copy keeps the lines as they are.
    void facturarXParametro()
    {
        const int pedido = guardado(TFNPedidoArticulos, 6, kCliente, { { 1, 2, 10 }, { 2, 1, 20 } });
        // No editor of the test is open at this point: guardado() has released its own, and this
        // call needs to open one.
        const qint64 id = FacturarXParametroSinVentana(TFFactArticulos, leido(pedido), false, false, TRFormaPago {});
        QVERIFY2(id != 0, qPrintable(m_firma.mensajes().textos().join(u'|')));
        QCOMPARE(id, qint64(ultimo()));
        QCOMPARE(filas("CodigoArticulo, ROUND(Cantidad)", QStringLiteral("Ventas WHERE Id_Comprobante = %1 ORDER BY NroDeRenglon").arg(id)),
            (QStringList { "A1|2", "A2|1" }));
        // The order had 2 and 1 units pending; a sum of 0 means both lines are delivered.
        QCOMPARE(filas("ROUND(SUM(Pendiente))", QStringLiteral("CompDetallesCalc WHERE Id_Comp = %1").arg(pedido)), QStringList { "0" });
        // The entry must close the editor it opened, or the next call would be refused.
        QVERIFY(!FacturadorAbierto());

        // The base is now the saved invoice and not the order, and the third argument asks for the
        // exact copy.
        const qint64 copia = FacturarXParametroSinVentana(TFFactArticulos, leido(int(id)), true, false, TRFormaPago {});
        QVERIFY(copia != 0 && copia != id);
        QCOMPARE(filas("CodigoArticulo, ROUND(Cantidad)", QStringLiteral("Ventas WHERE Id_Comprobante = %1 ORDER BY NroDeRenglon").arg(copia)),
            (QStringList { "A1|2", "A2|1" }));

        TRComprobante vacio;
        QCOMPARE(FacturarXParametroSinVentana(TFFactArticulos, vacio, false, false, TRFormaPago {}), qint64(0));
        // The list holds just this message, so the two successful calls before it raised none.
        QCOMPARE(m_firma.mensajes().textos(), QStringList { "El Comprobante no se encuentra" });
    }

    // An exact copy of an invoice as a credit note keeps its lines, lotes and vehicles.
    void copiaExactaConLotesYVehiculos()
    {
        ejecutar(QStringLiteral(
            "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Usuario, Id_AListEsp, ActionListEspName) "
            "VALUES (%1, 'prueba', 304, 'Lotes'), (%1, 'prueba', 307, 'Vehiculos')")
                     .arg(kUsuario));
        const int factura = guardado(TFFactArticulos, 13, kCliente, { { 1, 2, 10 }, { 2, 1, 20 } });
        QVERIFY(factura != 0);
        // In line order, so detalles[0] is the line of article 1 and detalles[1] that of article
        // 2.
        const QStringList detalles = filas("Id_CompDetalle",
            QStringLiteral("CompDetallesCalc WHERE Id_Comp = %1 ORDER BY NroRenglon").arg(factura));
        // Checked before the list is indexed below.
        QCOMPARE(detalles.size(), 2);
        // The lot hangs from the first line and the vehicle from the second, so the copy has to
        // carry both kinds of link to the right line.
        ejecutar(QStringLiteral(
            "INSERT INTO CompDetalleCalcLotes (Id_Entidad, Id_CompDetalle, Id_Comp, Id_Articulo, Lote, "
            "FVtoLote, Partida) VALUES (1, %1, %2, 1, 'L-77', '2030-01-31', 'P-1')")
                     .arg(detalles[0])
                     .arg(factura));
        ejecutar(QStringLiteral(
            "INSERT INTO Vehiculos (Id_Vehiculo, Id_Entidad, Id_Articulo, Patente, Estado) VALUES "
            "(9100, 1, 2, 'AB123CD', 20)"));
        ejecutar(
            QStringLiteral("INSERT INTO VehiculosComprobantes (Id_Vehiculo, Id_Comprobante, TipoComprobante, "
                           "Id_CompDetalle, Estado) VALUES (9100, %1, 13, %2, 20)")
                .arg(factura)
                .arg(detalles[1]));
        // The user is granted the editor's vehicles and lotes.
        GanchosFacturacion::accionesEditor = [] {
            return QSet<QString> { QStringLiteral("ActUsaVehiculos"), QStringLiteral("ActArticulosUsaLotesSerie") };
        };
        // The caller names the type of the new document: the credit note of the invoice's letter.
        TRComprobante base = leido(factura);
        // Only the record's type changes; its id still names the invoice to copy.
        base.TipoComprobante = 19;
        const qint64 nota = FacturarXParametroSinVentana(TFNCreArticulos, base, true, false, TRFormaPago {});
        // The hook and the user's grants are withdrawn before the first check, so a failure does
        // not pass them on to other tests.
        GanchosFacturacion::accionesEditor = {};
        ejecutar(QStringLiteral("DELETE FROM UsuariosAListsEspeciales WHERE Id_Usuario = %1").arg(kUsuario));
        QVERIFY2(nota != 0, qPrintable(m_firma.mensajes().textos().join(u'|')));
        QCOMPARE(filas("CodigoArticulo, ROUND(Cantidad)",
                     QStringLiteral("CompDetallesCalc WHERE Id_Comp = %1 ORDER BY NroRenglon").arg(nota)),
            (QStringList { "A1|2", "A2|1" }));
        QCOMPARE(filas("Id_Articulo, Lote, FVtoLote, Partida",
                     QStringLiteral("CompDetalleCalcLotes WHERE Id_Comp = %1").arg(nota)),
            QStringList { "1|L-77|2030-01-31|P-1" });
        QCOMPARE(filas("TipoComprobante", QStringLiteral("Facturas WHERE Id_Comprobante = %1").arg(nota)),
            QStringList { "19" });
        QCOMPARE(filas("Id_Vehiculo", QStringLiteral("VehiculosComprobantes WHERE Id_Comprobante = %1").arg(nota)),
            QStringList { "9100" });
        // … tied to the note's own line.
        QCOMPARE(filas("V.Id_Comprobante, V.CodigoArticulo",
                     QStringLiteral("VehiculosComprobantes AS VC JOIN Ventas AS V ON V.Id_Venta = VC.Id_CompDetalle "
                                    "WHERE VC.Id_Comprobante = %1")
                         .arg(nota)),
            QStringList { QStringLiteral("%1|A2").arg(nota) });
        // The credited vehicle is available again.
        QCOMPARE(filas("Estado", QStringLiteral("Vehiculos WHERE Id_Vehiculo = 9100")), QStringList { "33" });
    }

    // An editor shown without blocking hands back the last of the documents saved while it was open.
    void editorNoModalDevuelveElUltimo()
    {
        QList<qint64> guardados;
        // Queued before AbrirFacturador, which returns only after the window is closed; the steps
        // run from the event loop while that call waits.
        QTimer::singleShot(0, this, [&] {
            QDialog* w = VentanaFrmFacturador();
            TEditorFacturador* ed = EditorDeFrmFacturador();
            QVERIFY(w && ed);
            for (int i = 0; i < 2; ++i) {
                // Each document gets its own script, with one answer for its one save.
                auto g = std::make_unique<TInteraccionGuion>();
                g->responder(QVariantList { 1, 2 });
                ed->setInteraccion(std::move(g));
                // Set again on each pass, because Terminar prepares the editor for a new document
                // after saving. For the same reason IdCompTmp is read from the editor every time.
                ed->InicializoComp = true;
                ed->IdDepositoIN = ed->IdDepositoOUT = 1;
                LeerEmpresa(LeerEmpXId, kCliente, ed->Emp);
                QVERIFY(LlenarBorradorPrueba(m_db.db(), ed->IdCompTmp, 13, kCliente, { { 1, 1, 10 } }, 2));
                ejecutar(QStringLiteral(
                    "UPDATE TMP_ComprobanteDetalle SET ImportePantallaunitarioSD = ImportePantallaunitario, "
                    "PrecioBase = ImportePantallaunitario, ImportePantallaSD = ImportePantalla "
                    "WHERE Id_TmpComp = %1")
                             .arg(ed->IdCompTmp));
                ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET TotalGanancia = 10 WHERE Id_TmpComp = %1")
                             .arg(ed->IdCompTmp));
                Terminar();
                guardados << ed->IdUltCompGenerado;
            }
            // A script without answers takes over before the window closes.
            ed->setInteraccion(std::make_unique<TInteraccionGuion>());
            w->close();
        });
        // Starts at a value no document has, so a call that leaves it untouched is noticed.
        qint64 id = -1;
        QCOMPARE(int(AbrirFacturador(TFFactArticulos, id)), 0);
        // A QVERIFY that fails inside the lambda leaves only the lambda; the count confirms that
        // both passes were completed.
        QCOMPARE(guardados.size(), 2);
        QVERIFY(guardados[0] != 0 && guardados[1] > guardados[0]);
        QCOMPARE(id, guardados[1]);
        QCOMPARE(id, qint64(ultimo()));
    }

    // 128 items with gaps: every item with data becomes a line, in order; a description replaces the
    // article's. No item: nothing, and no message. An open editor refuses.
    void facturarExpress()
    {
        TRComprobante c;
        c.IdEmpresa = kCliente;
        c.IdPtoVta = 1;
        c.Concepto = QStringLiteral("Período 05/2025");
        // Value-initialised, so a skipped position is an item without article, quantity or price.
        TARCompDetalle items {};
        for (int i = 0; i < 128; ++i) {
            // Two gaps, so 128 - 2 = 126 lines are expected.
            if (i == 5 || i == 77)
                continue;
            // Even positions take article 1 and odd ones article 2.
            items[i].IdArticulo = 1 + i % 2;
            items[i].Cantidad = 1;
            items[i].Precio = 10;
        }
        items[3].DescripcionArticulo = QStringLiteral("Tornillo especial");
        qint64 id = 0;
        QVERIFY2(FacturarExpressXParametro(TFFactArticulos, c, items, false, QStringLiteral("Nota"), id),
            qPrintable(m_firma.mensajes().textos().join(u'|')));
        QCOMPARE(id, qint64(ultimo()));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = %1").arg(id)).toInt(), 126);
        QCOMPARE(filas("Descripcion", QStringLiteral("CompDetallesCalc WHERE Id_Comp = %1 AND NroRenglon IN (3, 4, 5) ORDER BY NroRenglon").arg(id)),
            (QStringList { "Tornillo", "Tornillo especial", "Tornillo" }));

        TARCompDetalle nada {};
        QVERIFY(!FacturarExpressXParametro(TFFactArticulos, c, nada, false, QString(), id));
        // id still held the previous invoice, so this shows that a refused call sets it back to 0.
        QCOMPARE(id, qint64(0));

        // Constructing an editor is enough to count as open; it lasts until the end of the test.
        TEditorFacturador abierto(TFFactArticulos);
        QVERIFY(!FacturarExpressXParametro(TFFactArticulos, c, items, false, QString(), id));
        // A single message: neither the successful call nor the one without items added any.
        QCOMPARE(m_firma.mensajes().textos(), QStringList { "Editor de Comprobantes, ya se encuentra abierto" });
    }
    // The bottom bar counts the company's pending delivery notes; none leaves the button disabled.
    void botonesConPendientes()
    {
        // A company of its own, so notes saved by other tests do not enter the count.
        constexpr int kOtroCliente = 303;
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CodCondIVA, "
                                "CUIT, CuentaCC, Estado) VALUES (%1, 1, 1, 'CLI3', 'Tres remitos', 'C', 2, '20123456786', "
                                "TRUE, 20)")
                     .arg(kOtroCliente));
        // In state 8 a saved note counts as pending; three of them give the "[3]" on the button.
        for (int i = 0; i < 3; ++i)
            ejecutar(QStringLiteral("UPDATE Facturas SET Estado = 8 WHERE Id_Comprobante = %1")
                         .arg(guardado(TFRemitoArticulos, 25, kOtroCliente, { { 1, 1, 10 } })));
        const QString remitos = GetNombreTipoComp(25) + u's';
        borrador(TFFactArticulos, 13, kOtroCliente, { { 1, 1, 10 } });
        TRBotonesFacturador b = PreparaBotonesFacturador(true);
        QCOMPARE(b.Remitos.Texto, remitos + QStringLiteral("[3]"));
        QVERIFY(b.Remitos.Visible && b.Remitos.Habilitado);
        QVERIFY(b.CopiarSimilar.Visible && !b.ChequesRech.Visible);
        // This company has no pending notes: the button stays visible with "[0]" but is disabled.
        borrador(TFFactArticulos, 13, kConsumidor, { { 1, 1, 10 } });
        b = PreparaBotonesFacturador(true);
        QCOMPARE(b.Remitos.Texto, remitos + QStringLiteral("[0]"));
        QVERIFY(b.Remitos.Visible && !b.Remitos.Habilitado);
        // Before the document starts nothing of the bar is offered.
        b = PreparaBotonesFacturador(false);
        QVERIFY(!b.Remitos.Visible && !b.CopiarSimilar.Visible);
        // Takes the notes out of state 8, so they are not counted as pending later.
        ejecutar(QStringLiteral("UPDATE Facturas SET Estado = 7 WHERE TipoComprobante = 25"));
    }

    // Lines brought from an order in dollars keep the invoice in pesos.
    void renglonesDePedidoEnOtraDivisa()
    {
        // The order is for 2 x 10 = 20 dollars, so at 1200 its line must reach the draft as 24000
        // pesos.
        ejecutar(QStringLiteral("UPDATE Divisas SET Valor = 1200 WHERE Codigo = 'D'"));
        const int pedido = guardado(TFNPedidoArticulos, 6, kCliente, { { 1, 2, 10 } });
        // The currency is stored in both tables and has to agree in them; state 8 makes the order
        // pending, so it can be offered.
        ejecutar(QStringLiteral("UPDATE Facturas SET Divisa = 'D', Estado = 8 WHERE Id_Comprobante = %1").arg(pedido));
        ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET DivisaComprobante = 'D' WHERE Id_Comp = %1").arg(pedido));
        const QString ids = valor(QStringLiteral("SELECT GROUP_CONCAT(Id_CompDetalle) FROM CompDetallesCalc WHERE Id_Comp = %1")
                                      .arg(pedido))
                                .toString();
        // No lines of its own, so whatever is in the draft afterwards came from the order.
        borrador(TFFactArticulos, 13, kCliente, {});
        // The first answer picks the order and the second its lines, in the order of the two
        // questions checked below.
        m_guion->responder(pedido);
        m_guion->responder(ids);
        QVERIFY(TraerRenglones(TOrigenRenglones::Pedidos));
        QCOMPARE(m_guion->preguntas(), (QStringList { "Pedidos Pendientes", "Detalle" }));
        QCOMPARE(filas("DivisaComprobante", QStringLiteral("TMP_Comprobante WHERE Id_TmpComp = %1").arg(m_ed->IdCompTmp)),
            QStringList { "P" });
        QCOMPARE(filas("CodigoArticulo, Cantidad + 0e0, ImportePantalla + 0e0",
                     QStringLiteral("TMP_ComprobanteDetalle WHERE Id_TmpComp = %1").arg(m_ed->IdCompTmp)),
            QStringList { "A1|2|24000" });
    }

    // A debit note for rejected cheques takes 33 cheques; the 34th is refused.
    void treintaYTresCheques()
    {
        borrador(TFNDebChequesRech, 16, kCliente, {});
        // The article for the cheque lines. It is answered once and serves the whole document,
        // since the later answers are all cheques; "A4" ends up as IdArtCheque 4.
        m_guion->responder(QStringLiteral("A4"));
        // 34 cheques are offered, so the last call is refused by the limit and not for lack of an
        // answer. Cheque i has the number 1000 + i.
        for (int i = 1; i <= 34; ++i)
            m_guion->responder(QVariantList { i, QStringLiteral("%1").arg(1000 + i) });
        for (int i = 1; i <= 33; ++i)
            QVERIFY2(AgregarChequeRechazado(), qPrintable(QString::number(i)));
        QVERIFY(m_firma.mensajes().vacio());
        QVERIFY(!AgregarChequeRechazado());
        QCOMPARE(m_firma.mensajes().textos(), QStringList { "El comprobante ya tiene los 33 cheques que admite." });
        // The refused cheque left no line behind.
        QCOMPARE(renglonesBorrador(), 33);
        QCOMPARE(m_ed->IdArtCheque, 4);
        // The first 11 characters take in the label and the number 1001. A cheque line does not
        // move stock.
        QCOMPARE(filas("LEFT(Descripcion, 11), AfectaStock",
                     QStringLiteral("TMP_ComprobanteDetalle WHERE Id_TmpComp = %1 ORDER BY Id_TmpCompDet LIMIT 1").arg(m_ed->IdCompTmp)),
            QStringList { "N.Chq: 1001|0" });
    }

    // Ctrl+F9: a number already used is refused; a date out of the active period stops with the
    // period's own box and nothing of the command's, unless an administrator confirms it.
    void comprobanteDiferido()
    {
        const int usada = guardado(TFFactArticulos, 13, kCliente, { { 1, 1, 10 } });
        const TRComprobante c = leido(usada);
        // 31 is granted for this command, with 11 kept because the set is replaced.
        permisos({ { 11, QString() }, { 31, QString() } });
        borrador(TFFactArticulos, 13, kCliente, { { 1, 1, 10 } });
        // The number comes first and the date second, the order in which the command takes them.
        m_guion->responder(QVariantList { c.NroPtoVta, c.NroComprobante });
        m_guion->responder(QDate(2025, 5, 2));
        const int antes = ultimo();
        QVERIFY(!ComprobanteDiferido());
        QCOMPARE(m_firma.mensajes().textos(), QStringList { "El Comprobante Especificado ya Existe" });
        m_firma.mensajes().limpiar();

        ejecutar(QStringLiteral("DELETE FROM ComprobantesPeriodoActivoDatos"));
        // The period reaches one month back and one ahead, so a date in 2001 is outside it.
        ejecutar(QStringLiteral("INSERT INTO ComprobantesPeriodoActivoDatos (Id_Entidad, MesesAtras, MesesAdelante, Activo) "
                                "VALUES (1, 1, 1, TRUE)"));
        // A number not yet used, so the duplicate check passes and only the date can stop the
        // command.
        m_guion->responder(QVariantList { c.NroPtoVta, QStringLiteral("99999") });
        m_guion->responder(QDate(2001, 1, 1));
        QVERIFY(!ComprobanteDiferido());
        QCOMPARE(m_firma.mensajes().textos(),
            QStringList { "El Comprobante que desea dar de alta, se encuentra fuera del rango de tiempo establecido" });
        QCOMPARE(ultimo(), antes);
        m_firma.mensajes().limpiar();

        // An administrator is asked whether to go on; yes saves the document with its number and date.
        ejecutar(
            QStringLiteral("INSERT INTO Usuarios (Id_Usuario, Usuario, Nombre, Id_Perfil, Estado) VALUES "
                           "(%1, 'admdif', 'Administrador', 1, 20)")
                .arg(kUsuario));
        // Message boxes have their own queue of answers, separate from m_guion.
        m_firma.mensajes().responder(mrYes);
        m_guion->responder(QVariantList { c.NroPtoVta, QStringLiteral("99999") });
        m_guion->responder(QDate(2001, 1, 1));
        // Only this attempt gets as far as the save, so only here is its answer queued.
        m_guion->responder(QVariantList { 1, 2 });
        const bool confirmado = ComprobanteDiferido();
        // The user row is removed and the period switched off before any check, so later tests run
        // without an administrator or a date limit.
        ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE Id_Usuario = %1").arg(kUsuario));
        ejecutar(QStringLiteral("UPDATE ComprobantesPeriodoActivoDatos SET Activo = FALSE"));
        QVERIFY(confirmado);
        QCOMPARE(m_firma.mensajes().textos(),
            (QStringList {
                "El Comprobante que desea dar de alta, se encuentra fuera del rango de tiempo establecido",
                "Confirmar el Alta del comprobante fuera de Rango.?" }));
        QVERIFY(ultimo() != antes);
        QCOMPARE(filas("NroComprobante, DATE(Fecha)",
                     QStringLiteral("Facturas WHERE Id_Comprobante = %1").arg(ultimo())),
            QStringList { "99999|2001-01-01" });
    }

    void cobroMixtoSinArticulo()
    {
        // With no surcharge article assigned, the command has to refuse and say where to set it.
        sucursal(QStringLiteral("Id_ArtTarjetaRecargo = 0"));
        borrador(TFFactArticulos, 13, kCliente, { { 1, 1, 10 } });
        QVERIFY(!CobroMixto());
        QCOMPARE(m_firma.mensajes().textos(),
            QStringList { "Debe asignar un articulo tipo recargo para este tipo de operacion.\rDatos - Caja Opciones" });
    }

    // The dialog proposes destination 225, language 1, "FOB" and no permit on a new draft; what was
    // confirmed comes back; a cancelled change leaves it so.
    void datosExportacion()
    {
        borrador(TFFactArticulos, 13, kCliente, { { 1, 1, 10 } });
        // Opens the dialog and runs paso on it. The call blocks until the dialog closes, so the
        // step is queued first and runs from the dialog's event loop; the result tells whether it
        // was confirmed.
        auto abrir = [&](const std::function<void(QDialog*)>& paso) {
            // paso is captured by value, so the queued step does not depend on the caller's
            // reference.
            QTimer::singleShot(0, this, [paso] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                        paso(d);
                        return;
                    }
            });
            return AbrirFactDlgExportacion();
        };
        // Controls are found by object name, so renaming one in the dialog breaks these checks.
        auto combo = [](QDialog* d, const char* n) { return d->findChild<QComboBox*>(QLatin1String(n)); };
        const bool ok = abrir([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Datos Adicionales de Exportación"));
            QCOMPARE(combo(d, "cxDBLkpCboBxDestino")->currentData().toInt(), 225);
            QCOMPARE(combo(d, "cxDBLkpCboBxIdioma")->currentData().toInt(), 1);
            QCOMPARE(combo(d, "cxDBLkpCboBxIncoTerms")->currentData().toString(), QStringLiteral("FOB"));
            QVERIFY(!d->findChild<QCheckBox*>(QStringLiteral("DBChkBxApe"))->isChecked());
            auto* destino = combo(d, "cxDBLkpCboBxDestino");
            // Chosen by its code and not its position, so the order of the list does not matter.
            destino->setCurrentIndex(destino->findData(203));
            d->findChild<QCheckBox*>(QStringLiteral("DBChkBxApe"))->setChecked(true);
            // F2 confirms the dialog; the second opening uses Escape to cancel it.
            QTest::keyClick(d, Qt::Key_F2);
        });
        QVERIFY(ok);
        QVERIFY(TieneDatosExportacion());
        // The reopened dialog must show the confirmed 203. It is then changed to 208 and
        // cancelled, and the data read back afterwards must still be 203.
        QVERIFY(!abrir([&](QDialog* d) {
            QCOMPARE(combo(d, "cxDBLkpCboBxDestino")->currentData().toInt(), 203);
            QVERIFY(d->findChild<QCheckBox*>(QStringLiteral("DBChkBxApe"))->isChecked());
            auto* destino = combo(d, "cxDBLkpCboBxDestino");
            destino->setCurrentIndex(destino->findData(208));
            QTest::keyClick(d, Qt::Key_Escape);
        }));
        const TRDatosExportacion leidos = LeerDatosExportacion();
        QCOMPARE(leidos.IdDestinoCmp, 203);
        QVERIFY(leidos.Ape);
        QCOMPARE(leidos.IncoTerms, QStringLiteral("FOB"));
    }
};

// The class declares Q_OBJECT in a .cpp file, so the generated .moc has to be included after its
// definition.
QTEST_MAIN(TstTerminarComprobante)
#include "tst_TerminarComprobante.moc"
