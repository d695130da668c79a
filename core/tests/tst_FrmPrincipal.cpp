// The main window against a firm database made by the program's own scripts: which actions, menus
// and navigation items a user sees from the grant rows, the keys, the run-time captions, the
// maintenance poll, the change of connection and closing.

#include "Acciones.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "FrmPrincipal.h"
#include "IniciarSistema.h"
#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "Registros.h"
#include "qmkGanchos.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolBox>
#include <QtTest>

// Builds one firm database for the whole run, then checks in each test how a fresh main window
// reacts to grants, hooks, keys and dialogs. The fixture, the DtMod connection, UsuarioActivo and
// the static hooks are shared, so init() puts Ana back and cleanup() clears the hooks between
// tests. A test sets its hooks or registered screens, builds the window, usually calls
// Inicializar() to apply grants and captions, and then reads visibility, texts or recorded
// messages. Qt Test runs the slots in declaration order, and the later ones count on the
// connection the earlier ones leave open.
class TstFrmPrincipal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void usuarioVeSoloLoOtorgado();
    void tecnicoVeTodoLoCatalogado();
    void sinPermisosQuedanLasEntradasSinAccion();
    void pantallaNoRegistradaSeVeDeshabilitada();
    void teclasYSupervision();
    void captionsConfigurables();
    void mantenimientoDetiene_data();
    void mantenimientoDetiene();
    void cambioDeConexionFallidoVuelveALaAnterior_data();
    void cambioDeConexionFallidoVuelveALaAnterior();
    void cambioDeConexionExitoso();
    // Stays last: it ends with the shared DtMod connection closed, and no later step opens it
    // again.
    void cerrarPregunta();

private:
    void ejecutar(const QString& sql);
    static QSet<QString> visibles(const TFrmPrincipal& w);
    static QStringList menusVisibles(const TFrmPrincipal& w);
    bool conectar(const QString& base);

    NvTestDb m_db { QStringLiteral("tst_frmprincipal"), false };
    // Copied into UsuarioActivo before each test, and also the expected value when a failed change
    // of connection must give the user back.
    TRUsuario m_ana;
};

// QFAIL returns from this helper only. The test is marked as failed, but the caller goes on with
// its next statement.
void TstFrmPrincipal::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

// Opens the connection of DtMod, not the one m_db uses for the fixture's SQL. The setup calls it
// directly, and the connection tests call it from the hook that stands in for the login dialog.
bool TstFrmPrincipal::conectar(const QString& base)
{
    TParametrosConexion p;
    p.socket = NvTestDb::socketPath();
    p.usuario = QStringLiteral("root");
    p.base = base;
    return DtMod->Conectar(p);
}

// Greyed actions are included, since QAction keeps visible and enabled apart. Being a set, the
// result can be compared without regard to order.
QSet<QString> TstFrmPrincipal::visibles(const TFrmPrincipal& w)
{
    QSet<QString> r;
    for (const QAction* a : w.Acciones())
        if (a->isVisible())
            r.insert(a->objectName());
    return r;
}

// Asks each menu's menuAction(), because isVisible() on a QMenu tells whether it is popped up at
// that moment. The result keeps the order of MenusPrincipal(), so expected lists must follow it.
QStringList TstFrmPrincipal::menusVisibles(const TFrmPrincipal& w)
{
    QStringList r;
    for (const QString& m : MenusPrincipal())
        if (w.Submenu(m)->menuAction()->isVisible())
            r << m;
    return r;
}

void TstFrmPrincipal::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    // The statements that follow name their tables without a schema, so this connection needs the
    // new database as its default.
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    ejecutar("INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES "
             "(5, '30-11111111-5', 1, 'Ferretería Sur SA')");
    // TituloPantalla is the text the window title is expected to end with, and the ids 1 and 5 are
    // the ones made active below.
    ejecutar("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, TituloPantalla, Estado) VALUES "
             "(1, 5, 'CENTRO', 'Casa Central', 20)");
    // Ana (7): two ordinary grants active, one inactive, one withdrawn; two special grants.
    // Another user's grant must not reach her.
    ejecutar(
        "INSERT INTO UsuariosALists (Id_Usuario, Usuario, Id_AList, ActionListName, Activo, Estado) VALUES "
        "(7, 'ana', 1, 'ActDatosEntidades', TRUE, 20), "
        "(7, 'ana', 704, 'ActCajaCobroEmpresa', TRUE, 20), "
        "(7, 'ana', 705, 'ActCajaPagoEmpresa', FALSE, 20), "
        "(7, 'ana', 200, 'ActEmpresasDatos', TRUE, 22), "
        "(8, 'beto', 201, 'ActEmpresasMuestra', TRUE, 20)");
    ejecutar(
        "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Usuario, Id_AListEsp, ActionListEspName, Activo) "
        "VALUES (7, 'ana', 1600, 'ActFiscal', TRUE), (7, 'ana', 2400, 'ActMailABM', TRUE)");

    CreaDtMod();
    // DtMod is read at each call, so the hook follows a change of connection instead of holding on
    // to the first one.
    Ganchos::conexion = [] { return DtMod->MyConnection(); };
    QVERIFY(conectar(m_db.nombre()));
    ActivaDatasetsDtMod(true);
    QVERIFY(SetEntidadActiva(5));
    QVERIFY(SetSucursalActiva(1));
    m_ana.IdUsuario = 7;
    m_ana.Usuario = QStringLiteral("ana");
    m_ana.IdPerfil = 20;
}

void TstFrmPrincipal::init()
{
    // Tests overwrite this global, either directly or through the user check hook, so each one
    // starts again from a copy of Ana.
    UsuarioActivo = m_ana;
    Ganchos::esUsuarioTecnico = nullptr;
}

void TstFrmPrincipal::cleanup()
{
    // Several screens and hooks registered by the tests capture local variables by reference. Left
    // in place they would point at dead variables once the next test runs. This slot also runs
    // after a failed test, which returns before its own end.
    RegistroPantallas::Limpiar();
    GanchosAcciones::VerificaAccionSupervisada = nullptr;
    GanchosPrincipal::MuestraConexion = nullptr;
    GanchosPrincipal::DetenerPrograma = nullptr;
    GanchosPrincipal::GetNombreClaseEmpresa = nullptr;
    GanchosPrincipal::GetNombrePluralClaseEmpresa = nullptr;
    GanchosPrincipal::GetNombreTipoComp = nullptr;
    GanchosInicio::EnModoMantenimiento = nullptr;
    GanchosInicio::VerificaUsuario = nullptr;
    Ganchos::esUsuarioTecnico = nullptr;
}

void TstFrmPrincipal::cleanupTestCase()
{
    LiberaDtMod();
    Ganchos::conexion = nullptr;
}

void TstFrmPrincipal::usuarioVeSoloLoOtorgado()
{
    TFrmPrincipal w;
    w.Inicializar();
    // Follows from the grant rows: 705 has Activo FALSE and is still shown, only greyed; 200 has
    // Estado 22 and is missing; 201 belongs to user 8 and is missing. The two special grants count
    // like ordinary ones.
    const QSet<QString> esperadas
        = { "ActDatosEntidades", "ActCajaCobroEmpresa", "ActCajaPagoEmpresa", "ActFiscal", "ActMailABM" };
    QCOMPARE(visibles(w), esperadas);
    QVERIFY(w.Accion("ActCajaCobroEmpresa")->isEnabled());
    QVERIFY(!w.Accion("ActCajaPagoEmpresa")->isEnabled());

    // Menu entries and navigation items follow their action.
    for (const QAction* lugar : w.Lugares("ActCajaPagoEmpresa"))
        QVERIFY(lugar->isVisible() && !lugar->isEnabled());
    for (const QAction* lugar : w.Lugares("ActEmpresasDatos"))
        QVERIFY(!lugar->isVisible());

    // The Fiscal area shows with its module action; the empty menus are gone.
    const QStringList menus = { "&Datos", "&Caja", "Fisca&l", "&Varios" };
    QCOMPARE(menusVisibles(w), menus);
    QVERIFY(w.Componente("dxBarLrgBtnFiscalCierre")->isVisible());
    // A submenu left empty is hidden even though the menu that holds it, Caja, stays visible.
    QVERIFY(!w.Submenu("&Caja>Centro de Costos")->menuAction()->isVisible());
    QVERIFY(!w.Componente("dxBarBtnExecScriptSQL")->isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Norvaxa Suite - Casa Central"));
}

void TstFrmPrincipal::tecnicoVeTodoLoCatalogado()
{
    Ganchos::esUsuarioTecnico = [] { return true; };
    QSet<QString> catalogo;
    QSqlQuery q(m_db.db());
    QVERIFY(q.exec("SELECT ActionListName FROM zttables.ActionsLists WHERE Estado = 20 UNION "
                   "SELECT ActionListName FROM zttables.ActionsListsEspeciales WHERE Estado = 20"));
    while (q.next())
        catalogo.insert(q.value(0).toString());

    TFrmPrincipal w;
    w.Inicializar();
    QSet<QString> esperadas;
    // The expected set is the overlap of two lists. An action of the window that is not in the
    // catalogue stays hidden even from a technical user, and a catalogued name the window does not
    // define is passed over. Grant rows play no part.
    for (const TDefEntrada* d : AccionesPrincipal())
        if (catalogo.contains(QString::fromLatin1(d->accion)))
            esperadas.insert(QString::fromLatin1(d->accion));
    QCOMPARE(visibles(w), esperadas);
    // One comparison covers both cases: each action must be enabled except ActCompWSFE, which must
    // be disabled.
    for (const QString& nombre : esperadas)
        QVERIFY2(w.Accion(nombre)->isEnabled() == (nombre != "ActCompWSFE"), qPrintable(nombre));
    // Electronic documents need an electronic point of sale of the company, and it has none.
    QVERIFY(!w.Accion("ActCompWSFE")->isEnabled());
    // Areas shown to technical users without their grants, and their own tools.
    QVERIFY(w.Submenu("E&xtras>Zorbek")->menuAction()->isVisible());
    QVERIFY(w.Submenu("&Varios>Tareas Administrativas>Artículos>Artículos con Variantes")
                ->menuAction()
                ->isVisible());
    QVERIFY(w.Componente("dxBarBtnExecScriptSQL")->isVisible());
    QVERIFY(w.Componente("dxBarBtnModoMantenimiento")->isVisible());
    QCOMPARE(w.Componente("dxBarBtnModoMantenimiento")->text(), QStringLiteral("Activar Modo Mantenimiento"));
    QCOMPARE(menusVisibles(w), MenusPrincipal());
}

void TstFrmPrincipal::sinPermisosQuedanLasEntradasSinAccion()
{
    // No grant row in the fixture has this id. init() brings Ana back for the next test.
    UsuarioActivo.IdUsuario = 99;
    TFrmPrincipal w;
    w.Inicializar();
    QVERIFY(visibles(w).isEmpty());
    // Varios survives because it holds entries with no action behind them, and so no grant to
    // miss.
    QCOMPARE(menusVisibles(w), QStringList { "&Varios" });
    for (const char* ruta :
        { "&Varios>Tareas Administrativas", "&Varios>Tareas Administrativas>Configuracion de Puesto",
            "&Varios>Tareas Administrativas>Sistema" })
        QVERIFY2(w.Submenu(ruta)->menuAction()->isVisible(), ruta);
    QVERIFY(!w.Submenu("&Varios>Tareas Administrativas>Artículos")->menuAction()->isVisible());
    // Three levels emptied at once: Empresas > Vendedores > Informes.
    QVERIFY(!w.Submenu("&Empresas>Vendedores>Informes")->menuAction()->isVisible());
    QVERIFY(!w.Submenu("&Empresas>Vendedores")->menuAction()->isVisible());
    QCOMPARE(w.BarraNavegacion()->count(), 6);

    ejecutar("UPDATE Sucursales SET UsaReemplazosDeArticulos = TRUE WHERE Id_Sucursal = 1");
    w.Inicializar();
    // Switched back before the checks, not after: a failing QVERIFY returns at once and would
    // leave the flag set for the tests that follow. The window has already taken the value in
    // Inicializar().
    ejecutar("UPDATE Sucursales SET UsaReemplazosDeArticulos = FALSE WHERE Id_Sucursal = 1");
    QVERIFY(w.Submenu("&Varios>Tareas Administrativas>Artículos")->menuAction()->isVisible());
    QCOMPARE(menusVisibles(w), QStringList { "&Varios" });
}

void TstFrmPrincipal::pantallaNoRegistradaSeVeDeshabilitada()
{
    TFrmPrincipal w;
    w.Inicializar();
    QAction* entidades = w.Lugares("ActDatosEntidades").first();
    QVERIFY(entidades->isVisible());
    // Only the entry is greyed for want of a registered screen. The action itself does not depend
    // on that, as the technical user's test finds its actions enabled with no screen registered.
    QVERIFY(!entidades->isEnabled());
    entidades->trigger();

    int abiertas = 0;
    // The key is the name of the opening routine, which need not resemble the action's name, here
    // ActDatosEntidades.
    RegistroPantallas::Registrar("AbrirEntidadesABM", [&](const QVariant&) {
        ++abiertas;
        return true;
    });
    // The entry obtained before this second call is used again after it, so Inicializar() has to
    // update its QAction objects in place and not rebuild them.
    w.Inicializar();
    QVERIFY(entidades->isEnabled());
    entidades->trigger();
    QCOMPARE(abiertas, 1);
}

void TstFrmPrincipal::teclasYSupervision()
{
    QStringList abiertas;
    RegistroPantallas::Registrar("ActCajaCobroEmpresaExecute", [&](const QVariant& a) {
        abiertas << a.toString();
        return true;
    });
    QStringList consultadas;
    bool aprueba = false;
    // The answer is read through a reference, so setting aprueba further down changes what the
    // same hook replies to the next key.
    GanchosAcciones::VerificaAccionSupervisada = [&](const QString& accion) {
        consultadas << accion;
        return aprueba;
    };
    TFrmPrincipal w;
    w.Inicializar();

    // F7: the payment action is shown greyed, so nothing runs, not even the check.
    QTest::keyClick(&w, Qt::Key_F7);
    QVERIFY(consultadas.isEmpty());
    // F6: the supervisor refuses, then approves.
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(consultadas, QStringList { "ActCajaCobroEmpresa" });
    // The order is check first, screen second: the refusal was recorded as a query but opened
    // nothing.
    QVERIFY(abiertas.isEmpty());
    aprueba = true;
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(abiertas, QStringList { "ActCajaCobroEmpresa" });
    // F8 without the grant does nothing.
    QTest::keyClick(&w, Qt::Key_F8);
    // The two queries are the refused F6 and the approved one; neither F7 nor F8 added any.
    QCOMPARE(consultadas.size(), 2);
}

void TstFrmPrincipal::captionsConfigurables()
{
    QString singular = "Promotor", plural = "Promotores";
    // Captures the variables by reference so that the renaming at the end of the test reaches the
    // window without setting the hook again.
    GanchosPrincipal::GetNombreClaseEmpresa = [&](QChar c) { return c == u'V' ? singular : QString(); };
    GanchosPrincipal::GetNombrePluralClaseEmpresa = [&](QChar c) {
        return c == u'V' ? plural : c == u'G' ? QStringLiteral("Fiadores") : QString();
    };
    // Gives only a singular. The plural in captions such as "Guías" has to be formed from "Guía"
    // by the window.
    GanchosPrincipal::GetNombreTipoComp
        = [](int tipo) { return tipo == 25 ? QStringLiteral("Guía") : QString(); };
    TFrmPrincipal w;
    w.Inicializar();
    struct Caso {
        const char* accion;
        const char* caption;
    };
    const Caso casos[] = {
        { "ActEmpCtaCteSaldosAlDebePorVendedor", "Saldos al Debe Por Promotor" },
        { "ActVendedoresEmpresasDeVendedor", "Empresas del Promotor" },
        { "ActEmpCtaCteSaldosAlDebeDeTodosLosVendedores", "Saldos al Debe de todos los Promotores" },
        { "ActArticulosMoviPorVendedor", "Operaciones por &Promotor" },
        { "ActGarantesTotalesPorGarante", "Totales por Fiadores" },
        { "ActFactRemitos", "Guías" },
        { "ActFactFacturacionRemitos", "Facturación de Guías" },
        { "ActPedidosARemito", "Pedidos a Guía" },
    };
    for (const Caso& c : casos)
        QCOMPARE(w.Accion(c.accion)->text(), QString::fromUtf8(c.caption));
    // Submenus are still looked up by their original path after being renamed:
    // "&Empresas>Vendedores" finds the menu that now reads "Promotores".
    QCOMPARE(w.Submenu("&Empresas>Vendedores")->menuAction()->text(), QStringLiteral("Promotores"));
    QCOMPARE(w.Submenu("&Empresas>Garantes")->menuAction()->text(), QStringLiteral("Fiadores"));
    QCOMPARE(w.Componente("dxNavBarItemRemitos")->text(), QStringLiteral("Guías"));
    // A menu entry with the action's caption follows it.
    QCOMPARE(w.Lugares("ActArticulosMoviPorVendedor").first()->text(),
        QStringLiteral("Operaciones por &Promotor"));

    // Renamed again, from the original captions.
    singular = "Agente";
    plural = "Agentes";
    w.Inicializar();
    // Had the second pass worked on the current text, "Empresas del Promotor" would hold no
    // "Vendedor" to replace and would have stayed as it was.
    QCOMPARE(w.Accion("ActVendedoresEmpresasDeVendedor")->text(), QStringLiteral("Empresas del Agente"));
}

void TstFrmPrincipal::mantenimientoDetiene_data()
{
    QTest::addColumn<bool>("tecnico");
    QTest::newRow("ordinary user stops") << false;
    QTest::newRow("tecnico keeps working") << true;
}

void TstFrmPrincipal::mantenimientoDetiene()
{
    QFETCH(bool, tecnico);
    Ganchos::esUsuarioTecnico = [tecnico] { return tecnico; };
    RegistroMensajes registro;
    bool enMantenimiento = false;
    GanchosInicio::EnModoMantenimiento = [&] { return enMantenimiento; };
    int detenciones = 0;
    GanchosPrincipal::DetenerPrograma = [&] { ++detenciones; };

    TFrmPrincipal w;
    // Short intervals let the poll and the stop happen within the waits below. Inicializar() is
    // not called, so the poll must work without it.
    w.FijarIntervalos(900000, 20, 150);
    QTest::qWait(80);
    QVERIFY(registro.vacio());

    enMantenimiento = true;
    QTRY_VERIFY(!registro.vacio());
    QCOMPARE(registro.entradas().size(), 1);
    QCOMPARE(registro.ultimo().clase, RegistroMensajes::Clase::Temporizado);
    QCOMPARE(registro.ultimo().texto,
        QStringLiteral("El sistema entró en Modo Mantenimiento y se cerrará en unos momentos."));
    // The 60 seconds belong to the notice. The stop is timed separately, since QTRY_COMPARE below
    // gives it only its default five seconds.
    QCOMPARE(registro.ultimo().segundos, 60);
    QCOMPARE(detenciones, 0);
    if (tecnico) {
        // Proving that nothing happens needs a fixed wait, as there is no change to wait for.
        QTest::qWait(300);
        QCOMPARE(detenciones, 0);
    } else {
        QTRY_COMPARE(detenciones, 1);
    }
    // The poll stopped itself: one notice only.
    QCOMPARE(registro.entradas().size(), 1);
}

void TstFrmPrincipal::cambioDeConexionFallidoVuelveALaAnterior_data()
{
    // Answers of the login dialog, one per attempt; every user check fails.
    QTest::addColumn<QList<bool>>("dialogo");
    QTest::newRow("three failed checks") << QList<bool> { true, true, true };
    QTest::newRow("cancelled after a failed check") << QList<bool> { true, false };
    QTest::newRow("cancelled at once") << QList<bool> { false };
}

void TstFrmPrincipal::cambioDeConexionFallidoVuelveALaAnterior()
{
    QFETCH(QList<bool>, dialogo);
    int intentos = 0;
    GanchosPrincipal::MuestraConexion = [&](TModoConexion modo) {
        // Another mode or an exhausted list answers false without counting. Otherwise one answer
        // is used up and counted, and false means cancelled. With { true, false } the first call
        // connects, the user check fails, the second call cancels, and intentos ends at 2.
        if (modo != MCCambiarConexion || intentos >= dialogo.size() || !dialogo.at(intentos++))
            return false;
        // Connects for real to a different database, so the databaseName() check below can tell
        // whether the window went back to the firm's own.
        return conectar(QStringLiteral("zttables"));
    };
    GanchosInicio::VerificaUsuario = [] {
        // Spoils the active user before failing, so the comparison with m_ana shows that the whole
        // record was restored.
        UsuarioActivo.Usuario = QStringLiteral("intruso");
        return false;
    };
    TFrmPrincipal w;
    w.Inicializar();
    w.ActVariosCambiarConexionExecute();

    QCOMPARE(intentos, dialogo.size());
    QVERIFY(DtMod->Conectado());
    QCOMPARE(DtMod->MyConnection().databaseName(), m_db.nombre());
    QCOMPARE(UsuarioActivo, m_ana);
    QCOMPARE(GetIdEntidadActiva(), qint64(5));
    QCOMPARE(GetIdSucursalActiva(), 1);
    QCOMPARE(visibles(w).size(), 5);
}

void TstFrmPrincipal::cambioDeConexionExitoso()
{
    GanchosPrincipal::MuestraConexion = [&](TModoConexion) { return conectar(m_db.nombre()); };
    GanchosInicio::VerificaUsuario = [] {
        // Grants go by id, not by name: the fixture has an active grant for "beto" under id 8, but
        // 99 has none, so nothing may be visible afterwards.
        UsuarioActivo.IdUsuario = 99;
        UsuarioActivo.Usuario = QStringLiteral("beto");
        return true;
    };
    TFrmPrincipal w;
    w.Inicializar();
    // Inicializar() is not called again after this, so the window itself has to apply the new
    // user's grants.
    w.ActVariosCambiarConexionExecute();
    QCOMPARE(UsuarioActivo.Usuario, QStringLiteral("beto"));
    QCOMPARE(GetIdEntidadActiva(), qint64(5));
    QVERIFY(visibles(w).isEmpty());
}

void TstFrmPrincipal::cerrarPregunta()
{
    RegistroMensajes registro;
    TFrmPrincipal w;
    w.Inicializar();
    w.show();
    // The answer is queued beforehand because close() asks its question and returns within the
    // same call.
    registro.responder(mrNo);
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(registro.ultimo().clase, RegistroMensajes::Clase::SiNo);
    QCOMPARE(registro.ultimo().texto, QStringLiteral("Desea salir del Sistema?."));
    QVERIFY(DtMod->Conectado());

    registro.responder(mrYes);
    QVERIFY(w.close());
    // Disconnecting is part of an accepted close only; after the refusal above the connection was
    // still up.
    QVERIFY(!DtMod->Conectado());
}

// Widgets need the QApplication this macro creates. The moc output is included below because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstFrmPrincipal)
#include "tst_FrmPrincipal.moc"
