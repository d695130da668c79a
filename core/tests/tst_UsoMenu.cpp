// The usage counts behind the main menu's customisation: which entries count as recent, how a menu
// is reordered, where the counts are kept, and the main window counting and reordering with the
// INI switch CUSTOMIZEMENU on (and leaving everything alone with it off).

#include "Acciones.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "FrmPrincipal.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "UsoMenu.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_UsoMenu");
const QString kClaveAna = QStringLiteral("Ent_5/MenuConfig/Usr_ana");

using Usos = QList<std::pair<QString, int>>;

TUsoMenu usoCon(const Usos& usos)
{
    TUsoMenu u;
    for (const auto& [nombre, veces] : usos)
        for (int i = 0; i < veces; ++i)
            u.Usar(nombre);
    return u;
}

QVariant registro(const QString& clave)
{
    return QSettings(kOrg, kApp).value(clave);
}

// The menu as its items read: entries by the action or component they run, submenus as ">title",
// separators as "-".
QStringList items(const TFrmPrincipal& w, const QMenu* menu)
{
    const auto nombre = [&](QAction* a) {
        for (const TDefEntrada* d : AccionesPrincipal())
            if (w.Lugares(QString::fromLatin1(d->accion)).contains(a))
                return QString::fromLatin1(d->accion);
        return a->objectName();
    };
    QStringList r;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            r << QStringLiteral("-");
        else if (a->menu())
            r << u'>' + a->text();
        else
            r << nombre(a);
    }
    return r;
}

} // namespace

Q_DECLARE_METATYPE(Usos)

class TstUsoMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void recientes_data();
    void recientes();
    void ordenDelMenu_data();
    void ordenDelMenu();
    void cargaYGuardadoPorEmpresaYUsuario();
    void ventanaMuestraPrimeroLoUsado();
    void interruptorApagadoNoTocaNada();

private:
    void ejecutar(const QString& sql);
    void interruptor(bool encendido);
    static void borrarRegistro();
    QAction* entradaDatos(const TFrmPrincipal& w, const QString& accion);

    QTemporaryDir m_dir;
    NvTestDb m_db { QStringLiteral("tst_usomenu"), false };
    NvFirmaPrueba m_firma { m_db };
    bool m_conBase = false;
    TRUsuario m_ana;
};

void TstUsoMenu::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

void TstUsoMenu::interruptor(bool encendido)
{
    QFile f(m_dir.filePath(QStringLiteral("norvaxa.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(encendido ? "[Norvaxa]\r\nCUSTOMIZEMENU=SI\r\n" : "[Norvaxa]\r\nDEBUG=NO\r\n");
}

void TstUsoMenu::borrarRegistro()
{
    QSettings s(kOrg, kApp);
    s.clear();
    s.sync();
}

QAction* TstUsoMenu::entradaDatos(const TFrmPrincipal& w, const QString& accion)
{
    for (QAction* l : w.Lugares(accion))
        if (w.Submenu(QStringLiteral("&Datos"))->actions().contains(l))
            return l;
    return nullptr;
}

void TstUsoMenu::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A real user's values are never touched: Qt's test locations plus a scope of our own.
    QStandardPaths::setTestModeEnabled(true);
    FijarAlcanceRegistro(kOrg, kApp);
    CrearZtWinReg();
    FijarArchivoIni(m_dir.filePath(QStringLiteral("norvaxa.ini")), QStringLiteral("Norvaxa"));

    // The window's cases need a firm database; the counter's run without one.
    if (!m_db.ok())
        return;
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    ejecutar("INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES "
             "(5, '30-11111111-5', 1, 'Ferretería Sur SA')");
    ejecutar("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, TituloPantalla, Estado) VALUES "
             "(1, 5, 'CENTRO', 'Casa Central', 20)");
    ejecutar("INSERT INTO UsuariosALists (Id_Usuario, Usuario, Id_AList, ActionListName, Activo, Estado) "
             "VALUES (7, 'ana', 1, 'ActDatosEntidades', TRUE, 20)");
    ejecutar(
        "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Usuario, Id_AListEsp, ActionListEspName, Activo) "
        "VALUES (7, 'ana', 2400, 'ActMailABM', TRUE)");
    QVERIFY(m_firma.conectarDtMod());
    ActivaDatasetsDtMod(true);
    QVERIFY(SetEntidadActiva(5));
    QVERIFY(SetSucursalActiva(1));
    m_ana.IdUsuario = 7;
    m_ana.Usuario = QStringLiteral("ana");
    m_ana.IdPerfil = 20;
    // Both entries used below run something, so that they are enabled and can be triggered.
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirMailCuentasABM"), [](const QVariant&) { return false; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirEntidadesABM"), [](const QVariant&) { return false; });
    m_conBase = true;
}

void TstUsoMenu::init()
{
    borrarRegistro();
    UsuarioActivo = m_ana;
}

void TstUsoMenu::cleanupTestCase()
{
    borrarRegistro();
    LiberarZtWinReg();
    RegistroPantallas::Limpiar();
    if (m_conBase) {
        LiberaDtMod();
        Ganchos::conexion = nullptr;
    }
}

void TstUsoMenu::recientes_data()
{
    QTest::addColumn<Usos>("usos");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("nada usado") << Usos {} << QStringList {};
    QTest::newRow("una sola entrada") << Usos { { "A", 1 } } << QStringList { "A" };
    QTest::newRow("exactamente 65 %") << Usos { { "B", 7 }, { "A", 13 } } << QStringList { "A" };
    QTest::newRow("apenas debajo del 65 %") << Usos { { "A", 64 }, { "B", 36 } } << QStringList { "A", "B" };
    // B and C tie at the boundary: the name decides which one makes the 65 %.
    QTest::newRow("empate en el límite")
        << Usos { { "D", 3 }, { "C", 4 }, { "B", 4 }, { "A", 9 } } << QStringList { "A", "B" };
    QTest::newRow("más usado primero")
        << Usos { { "A", 1 }, { "B", 2 }, { "C", 5 }, { "D", 6 } } << QStringList { "D", "C" };
}

void TstUsoMenu::recientes()
{
    QFETCH(Usos, usos);
    QFETCH(QStringList, esperados);
    QCOMPARE(usoCon(usos).Recientes(), esperados);
}

void TstUsoMenu::ordenDelMenu_data()
{
    QTest::addColumn<Usos>("usos");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("esperado");
    // Items: a letter is an entry of that name, "|" a separator, "*" a submenu.
    QTest::newRow("sin usos queda igual") << Usos {} << "ab*c|de"
                                          << "ab*c|de";
    QTest::newRow("lo usado primero, el resto en su orden") << Usos { { "c", 1 } } << "abcd"
                                                            << "cabd";
    QTest::newRow("recientes por uso") << Usos { { "b", 2 }, { "d", 3 } } << "abcd"
                                       << "dbac";
    QTest::newRow("solo dentro de su tramo") << Usos { { "e", 1 } } << "ab|cde"
                                             << "ab|ecd";
    QTest::newRow("los submenús no se mueven") << Usos { { "c", 1 } } << "a*bc"
                                               << "c*ab";
    // f is used too little to count as recent: it keeps its place.
    QTest::newRow("poco usado no sube") << Usos { { "b", 9 }, { "f", 1 } } << "ab|ef"
                                        << "ba|ef";
}

void TstUsoMenu::ordenDelMenu()
{
    QFETCH(Usos, usos);
    QFETCH(QString, menu);
    QFETCH(QString, esperado);
    QList<TItemMenu> items;
    for (QChar c : std::as_const(menu))
        items.append({ c.isLetter() ? QString(c) : QString(), c == u'|' });
    QString resultado;
    for (qsizetype i : usoCon(usos).OrdenMenu(items))
        resultado += menu.at(i);
    QCOMPARE(resultado, esperado);
}

void TstUsoMenu::cargaYGuardadoPorEmpresaYUsuario()
{
    TUsoMenu ana;
    ana.Cargar(*ZtWinReg, 5, QStringLiteral("ana"));
    QCOMPARE(ana.ClaveCargada(), kClaveAna);
    ana.Usar(QStringLiteral("ActMailABM"));
    ana.Usar(QStringLiteral("ActMailABM"));
    ana.Usar(QStringLiteral("ActDatosIVA"));
    ana.Guardar();
    QCOMPARE(registro(kClaveAna + "/ActMailABM").toInt(), 2);
    QCOMPARE(registro(kClaveAna + "/ActDatosIVA").toInt(), 1);

    // Another company, another user: their own counts. A damaged value counts as never used.
    QSettings(kOrg, kApp).setValue(kClaveAna + "/ActRoto", QStringLiteral("x"));
    TUsoMenu otra;
    otra.Cargar(*ZtWinReg, 6, QStringLiteral("ana"));
    QCOMPARE(otra.Recientes(), QStringList {});
    otra.Cargar(*ZtWinReg, 5, QStringLiteral("beto"));
    QCOMPARE(otra.Recientes(), QStringList {});
    otra.Cargar(*ZtWinReg, 5, QStringLiteral("ana"));
    QCOMPARE(otra.Usos(QStringLiteral("ActMailABM")), 2);
    QCOMPARE(otra.Usos(QStringLiteral("ActDatosIVA")), 1);
    QCOMPARE(otra.Usos(QStringLiteral("ActRoto")), 0);

    // Loading forgets the counts of the previous key; an idle load writes nothing back, so a value
    // written meanwhile by another copy of the program survives.
    QSettings(kOrg, kApp).setValue(kClaveAna + "/ActOtraCopia", 4);
    otra.Guardar();
    QCOMPARE(registro(kClaveAna + "/ActOtraCopia").toInt(), 4);

    // A user name is one key, whatever separators it holds.
    TUsoMenu raro;
    raro.Cargar(*ZtWinReg, 5, QStringLiteral("a/b\\c%"));
    raro.Usar(QStringLiteral("ActMailABM"));
    raro.Guardar();
    QSettings s(kOrg, kApp);
    s.beginGroup(QStringLiteral("Ent_5/MenuConfig"));
    QCOMPARE(s.childGroups(), (QStringList { "Usr_a%2Fb%5Cc%25", "Usr_ana" }));
}

void TstUsoMenu::ventanaMuestraPrimeroLoUsado()
{
    if (!m_conBase)
        NV_REQUIRE_DB(m_db);
    interruptor(true);
    QStringList tabla;
    {
        TFrmPrincipal w;
        const QMenu* datos = w.Submenu(QStringLiteral("&Datos"));
        tabla = items(w, datos);
        w.Inicializar();
        QCOMPARE(items(w, datos), tabla);

        QAction* mail = entradaDatos(w, QStringLiteral("ActMailABM"));
        QVERIFY(mail && mail->isEnabled());
        mail->trigger();
        QCOMPARE(w.UsoMenu().Usos(QStringLiteral("ActMailABM")), 1);
        w.Inicializar();
        QStringList esperado = tabla;
        esperado.move(esperado.indexOf("ActMailABM"), 0);
        QCOMPARE(items(w, datos), esperado);

        // Every other menu keeps its items, submenus included, where they were.
        const QMenu* empresas = w.Submenu(QStringLiteral("&Empresas"));
        TFrmPrincipal otra;
        QCOMPARE(items(w, empresas), items(otra, otra.Submenu(QStringLiteral("&Empresas"))));

        // A use after the last set-up is kept too.
        mail->trigger();
    }
    // Saved when the window is freed, under the active company and the logged-in user.
    QCOMPARE(registro(kClaveAna + "/ActMailABM").toInt(), 2);

    // A new window reads them at set-up. Another user gets his own, and what the first one counted
    // is saved before the change.
    TFrmPrincipal w;
    const QMenu* datos = w.Submenu(QStringLiteral("&Datos"));
    w.Inicializar();
    QCOMPARE(items(w, datos).first(), QStringLiteral("ActMailABM"));
    entradaDatos(w, QStringLiteral("ActDatosEntidades"))->trigger();
    entradaDatos(w, QStringLiteral("ActDatosEntidades"))->trigger();
    UsuarioActivo.Usuario = QStringLiteral("beto");
    w.Inicializar();
    QCOMPARE(items(w, datos), tabla);
    QCOMPARE(registro(kClaveAna + "/ActDatosEntidades").toInt(), 2);
    QCOMPARE(w.UsoMenu().ClaveCargada(), QStringLiteral("Ent_5/MenuConfig/Usr_beto"));

    // Back to her: two entries used twice each, the name decides.
    UsuarioActivo = m_ana;
    w.Inicializar();
    QCOMPARE(items(w, datos).mid(0, 2), (QStringList { "ActDatosEntidades", "ActMailABM" }));
    // Switched off between two set-ups: the menus go back to the table's order.
    interruptor(false);
    w.Inicializar();
    QCOMPARE(items(w, datos), tabla);
}

void TstUsoMenu::interruptorApagadoNoTocaNada()
{
    if (!m_conBase)
        NV_REQUIRE_DB(m_db);
    interruptor(false);
    // Counts kept from an earlier time the switch was on are not applied either.
    QSettings(kOrg, kApp).setValue(kClaveAna + "/ActMailABM", 9);
    const QStringList antes = QSettings(kOrg, kApp).allKeys();
    {
        TFrmPrincipal w;
        const QMenu* datos = w.Submenu(QStringLiteral("&Datos"));
        const QStringList tabla = items(w, datos);
        w.Inicializar();
        entradaDatos(w, QStringLiteral("ActDatosEntidades"))->trigger();
        w.Inicializar();
        QCOMPARE(items(w, datos), tabla);
        QVERIFY(!w.UsoMenu().Cargado());
        QCOMPARE(w.UsoMenu().Usos(QStringLiteral("ActDatosEntidades")), 0);
    }
    QCOMPARE(QSettings(kOrg, kApp).allKeys(), antes);
    QCOMPARE(registro(kClaveAna + "/ActMailABM").toInt(), 9);
}

QTEST_MAIN(TstUsoMenu)
#include "tst_UsoMenu.moc"
