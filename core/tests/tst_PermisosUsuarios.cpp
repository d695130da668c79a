// Grants of users as the permission screens write them, read back the way the main window reads
// them, copies between users, and the user properties screen's handling of the password, against
// a firm database made by the program's own creation routine.

#include "Acciones.h"
#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "PermisosUsuarios.h"
#include "RegistroMensajes.h"
#include "Usuarios.h"
#include "UsuariosPropiedades.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Exercises the grant functions on a freshly created firm database, then compares what they leave
// in the tables with what the permission readers return. initTestCase builds the database, the
// connection and one administrator. Before each test, init makes that administrator the session
// user in the global UsuarioActivo and withdraws the special lists it holds, so a test starts with
// a grantor that has none. The tests share the database and leave their rows behind, so each one
// creates its own user under a different name. The last test drives the real modal dialog from a
// timer.
class TstPermisosUsuarios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void perfilYListasLleganAlLectorDeAcciones();
    void especialesSoloLasQueTieneElOtorgante();
    void agregarTodosRespetaLaBusqueda();
    void copiaConservaValoresYNoExcedeAlOtorgante();
    void salirDeLaClaveNoAlteraElHash();

private:
    void ejecutar(const QString& sql);
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int nuevoUsuario(const QString& nombre, quint8 perfil, const QString& clave = QString());
    QSet<QString> nombres(const QString& sql);

    NvTestDb m_db { QStringLiteral("tst_permusr"), false };

    // Built from m_db, so it has to stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;
    // Stays 0 until initTestCase creates the administrator; init and the tests splice it into
    // their SQL as the grantor's id.
    int m_admin = 0;
};

// For set-up statements. QFAIL marks the running test as failed but returns from this helper only,
// so the caller carries on with its next line.
void TstPermisosUsuarios::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

// Collects the first column as a set, so row order and repeated names don't affect comparisons. A
// query that fails only logs a warning and gives an empty set.
QSet<QString> TstPermisosUsuarios::nombres(const QString& sql)
{
    QSet<QString> s;
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        qWarning() << q.lastError().text();
    while (q.next())
        s.insert(q.value(0).toString());
    return s;
}

// Returns the new user's id, or 0 if either step fails. The insert has to come first: r.IdUsuario,
// which the profile step and the result both use, is not set here and is expected from
// InsertaUsuario.
int TstPermisosUsuarios::nuevoUsuario(const QString& nombre, quint8 perfil, const QString& clave)
{
    TRUsuario r;
    r.Usuario = nombre;
    r.PassW = clave;
    r.IdPerfil = perfil;
    r.Estado = 20;
    if (!InsertaUsuario(r) || !SetPerfilUsuario(perfil, r.IdUsuario))
        return 0;
    return r.IdUsuario;
}

// The order matters: the schema must exist before USE selects it, the connection must be up before
// any user is inserted, and the administrator comes last because init reads it back before each
// test.
void TstPermisosUsuarios::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    ejecutar("INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial, Estado) VALUES "
             "(5, '30111111115', 1, 'Sur SA', 20)");
    ejecutar("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Estado) VALUES "
             "(1, 5, 'C', 'Centro', 20)");
    // Settings go to a file in the temporary directory, which is removed together with the test
    // object.
    FijarArchivoIni(m_dir.filePath(QStringLiteral("norvaxa.ini")), QStringLiteral("Norvaxa"));

    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(!EsUsuarioTecnico());

    m_admin = nuevoUsuario(QStringLiteral("jefa"), 1);
    QVERIFY(m_admin > 0);
}

void TstPermisosUsuarios::cleanupTestCase()
{
    LimpiaRUsuario(UsuarioActivo);
    LiberaDtMod();
}

void TstPermisosUsuarios::init()
{
    // The administrator who grants, as the screens run for the session user.
    LeerUsuario(m_admin, UsuarioActivo);
    // Estado 22 marks a grant as withdrawn while keeping its row. Without this, the 450 given to
    // the administrator in one test would still be held in the next, and the check for an empty
    // special catalogue would fail.
    ejecutar(
        "UPDATE UsuariosAListsEspeciales SET Estado = 22 WHERE Id_Usuario = " + QString::number(m_admin));
}

void TstPermisosUsuarios::perfilYListasLleganAlLectorDeAcciones()
{
    const int u = nuevoUsuario(QStringLiteral("operador"), 40);
    QVERIFY(u > 0);
    // Beyond the profile: one more list (limit 30), one withdrawn, one switched off.
    QCOMPARE(AgregarGrants(TTipoGrant::ALists, u, { 440 }), 1);
    // Adding takes the id of a list, but withdrawing and switching off take the key of the user's
    // own grant row, so both keys are looked up first.
    const int clave200
        = valor("SELECT Id_UsuarioALists FROM UsuariosALists WHERE Estado = 20 AND Id_AList = 200 "
                "AND Id_Usuario = "
            + QString::number(u))
              .toInt();
    const int clave201
        = valor("SELECT Id_UsuarioALists FROM UsuariosALists WHERE Estado = 20 AND Id_AList = 201 "
                "AND Id_Usuario = "
            + QString::number(u))
              .toInt();
    QVERIFY(clave200 > 0 && clave201 > 0);
    QVERIFY(QuitarGrants(TTipoGrant::ALists, u, { clave200 }));
    QVERIFY(CambiarActivoGrant(TTipoGrant::ALists, u, clave201));
    // The grantor must hold 450 before it can pass it on; init has just left the administrator
    // with no special lists.
    ejecutar("INSERT INTO UsuariosAListsEspeciales(Id_Usuario, Id_AListEsp, ActionListEspName) VALUES ("
        + QString::number(m_admin) + ", 450, 'ActUsaDepositos')");
    QCOMPARE(AgregarGrants(TTipoGrant::AListsEspeciales, u, { 450 }), 1);

    // Profile 40 brings the lists whose limit is 40 or higher. List 440, with limit 30, falls
    // outside and is there only through the extra grant; 200 was withdrawn. List 201 stays in the
    // set, because switching a grant off does not hide its action.
    QSet<QString> esperadas = nombres("SELECT ActionListName FROM zttables.ActionsLists WHERE Estado = 20 "
                                      "AND (Id_Perfil >= 40 OR Id_AList = 440)"
                                      " AND Id_AList <> 200");
    esperadas.insert(QStringLiteral("ActUsaDepositos"));
    // Goes through both whole catalogues rather than just the expected names, so an action that is
    // visible without a grant fails too.
    const QSet<QString> todas
        = nombres("SELECT ActionListName FROM zttables.ActionsLists WHERE Estado = 20 UNION "
                  "SELECT ActionListName FROM zttables.ActionsListsEspeciales WHERE Estado = 20");

    // This model is shared through DtMod; it is emptied so that the reading below does not start
    // from rows loaded earlier.
    DtMod->MyQAListsUsuarios()->clear();
    const TPermisosUsuario permisos = TPermisosUsuario::Leer(u, false);
    for (const QString& accion : todas) {
        const TDerechoAccion d = permisos.Derecho(accion, true);
        QVERIFY2(d.visible == esperadas.contains(accion), qPrintable(accion));
        // Among the visible actions only the switched-off one may be disabled; every other must be
        // enabled.
        if (d.visible)
            QVERIFY2(d.habilitada == (accion != QLatin1String("ActEmpresasMuestra")), qPrintable(accion));
    }
}

void TstPermisosUsuarios::especialesSoloLasQueTieneElOtorgante()
{
    const int u = nuevoUsuario(QStringLiteral("cajero"), 50);
    QSqlQueryModel catalogo;
    QVERIFY(AbrirCatalogoGrant(&catalogo, TTipoGrant::AListsEspeciales, QString()));
    // The catalogue of special lists offers only what the session user holds, which is nothing at
    // this point; both ways of adding must therefore report 0.
    QCOMPARE(catalogo.rowCount(), 0);
    QCOMPARE(AgregarGrants(TTipoGrant::AListsEspeciales, u, { 305 }), 0);
    QCOMPARE(AgregarTodosGrants(TTipoGrant::AListsEspeciales, u, QString()), 0);

    ejecutar("INSERT INTO UsuariosAListsEspeciales(Id_Usuario, Id_AListEsp, ActionListEspName) VALUES ("
        + QString::number(m_admin) + ", 305, 'ActUsaProduccion')");
    QVERIFY(AbrirCatalogoGrant(&catalogo, TTipoGrant::AListsEspeciales, QString()));
    QCOMPARE(catalogo.rowCount(), 1);
    // The result counts grants really added: of the two requested, 306 is not held by the
    // administrator and is left out, so 1.
    QCOMPARE(AgregarGrants(TTipoGrant::AListsEspeciales, u, { 305, 306 }), 1);
    // Held already: nothing added twice.
    QCOMPARE(AgregarGrants(TTipoGrant::AListsEspeciales, u, { 305 }), 0);
    QVERIFY(UsuarioTieneGrant(TTipoGrant::AListsEspeciales, u, 305));
}

void TstPermisosUsuarios::agregarTodosRespetaLaBusqueda()
{
    const int u = nuevoUsuario(QStringLiteral("invitado"), 70);
    // Clears what profile 70 brought, so the final set can contain only what this test adds.
    QVERIFY(QuitarTodosGrants(TTipoGrant::ALists, u));
    QCOMPARE(AgregarGrants(TTipoGrant::ALists, u, { 712 }), 1); // ActCajaCierre, held before
    const QSet<QString> conCaja = nombres("SELECT ActionListName FROM zttables.ActionsLists WHERE Estado = "
                                          "20 AND ActionListName LIKE '%Caja%'");
    // One less than the matches because 712 is already held: with 6 matching lists, 5 would be
    // added. The comparison that follows also proves that no list outside the search came in.
    QCOMPARE(AgregarTodosGrants(TTipoGrant::ALists, u, QStringLiteral("Caja")), conCaja.size() - 1);
    QCOMPARE(nombres("SELECT ActionListName FROM UsuariosALists WHERE Estado = 20 AND Id_Usuario = "
                 + QString::number(u)),
        conCaja);

    // A quotation mark is searched for as text.
    QSqlQueryModel m;
    // Spliced unescaped into the SQL, this text would close the literal and make the condition
    // true for every row; 0 rows shows it was matched as plain text.
    QVERIFY(AbrirCatalogoGrant(&m, TTipoGrant::ALists, QStringLiteral("x') OR ('1'='1")));
    QCOMPARE(m.rowCount(), 0);
    QVERIFY(AbrirGrantsUsuario(&m, TTipoGrant::ALists, u, QStringLiteral("Caja")));
    QCOMPARE(m.rowCount(), conCaja.size());
}

void TstPermisosUsuarios::copiaConservaValoresYNoExcedeAlOtorgante()
{
    const int origen = nuevoUsuario(QStringLiteral("modelo"), 30);
    const int destino = nuevoUsuario(QStringLiteral("copia"), 70);
    const QString o = QString::number(origen);
    const QString d = QString::number(destino);
    // Gives the model user a value and a switched-off list of its own, so the copy can be told
    // apart from grants newly created from a profile.
    ejecutar("UPDATE UsuariosPermisos SET Valor = '3-7' WHERE Id_Permiso = 25 AND Id_Usuario = " + o);
    ejecutar("UPDATE UsuariosALists SET Activo = FALSE WHERE Id_AList = 401 AND Id_Usuario = " + o);
    // The administrator holds 450 only; the model user holds 450 and 305.
    ejecutar("INSERT INTO UsuariosAListsEspeciales(Id_Usuario, Id_AListEsp, ActionListEspName) VALUES ("
        + QString::number(m_admin) + ", 450, 'ActUsaDepositos'), (" + o + ", 450, 'ActUsaDepositos'), (" + o
        + ", 305, 'ActUsaProduccion')");
    // Counted before copying, since the copy withdraws these rows and replaces them.
    const int antes
        = valor("SELECT COUNT(*) FROM UsuariosALists WHERE Estado = 20 AND Id_Usuario = " + d).toInt();
    QVERIFY(antes > 0);

    for (TTipoGrant tipo : { TTipoGrant::Permisos, TTipoGrant::ALists, TTipoGrant::AListsEspeciales })
        QVERIFY(CopiarGrants(tipo, destino, origen));

    QCOMPARE(
        valor(
            "SELECT Valor FROM UsuariosPermisos WHERE Estado = 20 AND Id_Permiso = 25 AND Id_Usuario = " + d)
            .toString(),
        QStringLiteral("3-7"));
    QCOMPARE(valor("SELECT COUNT(*) FROM UsuariosPermisos WHERE Estado = 20 AND Id_Usuario = " + d).toInt(),
        valor("SELECT COUNT(*) FROM UsuariosPermisos WHERE Estado = 20 AND Id_Usuario = " + o).toInt());
    QCOMPARE(
        valor("SELECT Activo FROM UsuariosALists WHERE Estado = 20 AND Id_AList = 401 AND Id_Usuario = " + d)
            .toInt(),
        0);
    // The target had no withdrawn lists before, so the rows in state 22 must be exactly the ones
    // it held at the start.
    QCOMPARE(
        valor("SELECT COUNT(*) FROM UsuariosALists WHERE Estado = 22 AND Id_Usuario = " + d).toInt(), antes);
    QCOMPARE(valor("SELECT COUNT(*) FROM UsuariosALists WHERE Estado = 20 AND Id_Usuario = " + d).toInt(),
        valor("SELECT COUNT(*) FROM UsuariosALists WHERE Estado = 20 AND Id_Usuario = " + o).toInt());
    // 305 is missing although the model user holds it, because the administrator making the copy
    // does not.
    QCOMPARE(
        nombres(
            "SELECT ActionListEspName FROM UsuariosAListsEspeciales WHERE Estado = 20 AND Id_Usuario = " + d),
        QSet<QString> { QStringLiteral("ActUsaDepositos") });
    // Copied rows must carry the name of the user who receives them, not that of the model user.
    QCOMPARE(valor("SELECT Usuario FROM UsuariosALists WHERE Estado = 20 AND Id_Usuario = " + d + " LIMIT 1")
                 .toString(),
        QStringLiteral("copia"));

    // A user copied from himself keeps what he has.
    QVERIFY(CopiarGrants(TTipoGrant::ALists, destino, destino));
    // A copy withdraws the target's rows; if it did so here before reading the source, which is
    // the same user, the count would drop to 0.
    QCOMPARE(valor("SELECT COUNT(*) FROM UsuariosALists WHERE Estado = 20 AND Id_Usuario = " + d).toInt(),
        valor("SELECT COUNT(*) FROM UsuariosALists WHERE Estado = 20 AND Id_Usuario = " + o).toInt());
}

void TstPermisosUsuarios::salirDeLaClaveNoAlteraElHash()
{
    const int u = nuevoUsuario(QStringLiteral("vendedora"), 20, QStringLiteral("secreta"));
    const QString hash
        = valor("SELECT PassW FROM Usuarios WHERE Id_Usuario = " + QString::number(u)).toString();
    QVERIFY(EsFormaHashSecreto(hash));

    RegistroMensajes registro;
    bool visto = false;
    // Queued before the dialog opens because AbrirUsuariosPropiedades blocks until it closes; the
    // zero timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(f);
        auto* clave = f->findChild<QLineEdit*>(QStringLiteral("EdtPassW"));
        auto* nombre = f->findChild<QLineEdit*>(QStringLiteral("EdtNombre"));
        auto* aceptar = f->findChild<QPushButton*>(QStringLiteral("BtnAceptar"));
        QVERIFY(clave && nombre && aceptar);
        QVERIFY2(!clave->text().contains(hash.left(8)), "the stored hash is never shown");
        QVERIFY(!aceptar->isEnabled());
        // Focus changes are what this test is about, and a widget only receives focus in an active
        // window.
        QApplication::setActiveWindow(f);
        clave->setFocus();
        QTest::keyClicks(clave, QStringLiteral("abc"));
        // Moving on leaves the password field with three typed letters in it, the step that must
        // not touch the stored hash.
        nombre->setFocus();
        QTest::keyClicks(nombre, QStringLiteral("ana gomez"));
        // Leaving the name field triggers its capitalisation, which raises the first letter only:
        // "ana gomez" becomes "Ana gomez".
        clave->setFocus();
        QVERIFY(aceptar->isEnabled());
        QCOMPARE(nombre->text(), QStringLiteral("Ana gomez"));
        visto = true;
        aceptar->click();
    });
    QCOMPARE(AbrirUsuariosPropiedades(u), int(mrOk));
    // A failed check inside the lambda returns from the lambda alone; the flag shows that it ran
    // through to the end.
    QVERIFY(visto);
    QCOMPARE(valor("SELECT PassW FROM Usuarios WHERE Id_Usuario = " + QString::number(u)).toString(), hash);
    QCOMPARE(valor("SELECT Nombre FROM Usuarios WHERE Id_Usuario = " + QString::number(u)).toString(),
        QStringLiteral("Ana gomez"));
    TRUsuario r;
    // Besides the unchanged hash, the original password must still open the account.
    QVERIFY(LeerUsuarioXNombre(QStringLiteral("vendedora"), QStringLiteral("secreta"), r));
}

// Supplies main with the QApplication the dialog needs. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstPermisosUsuarios)
#include "tst_PermisosUsuarios.moc"
