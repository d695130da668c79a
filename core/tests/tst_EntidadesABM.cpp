// Own companies: a new company is written whole (branch, point of sale, numbering, VAT rates,
// classes) or not at all, the refusals write nothing, the screen saves with F2 and drops with Esc,
// and the users' profile photos travel to the server's file store and back.

#include "CrearBaseDatos.h"
#include "DatosEntidades.h"
#include "DtMod.h"
#include "Entidades.h"
#include "EntidadesSucursales.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "Registros.h"
#include "UsuariosFotos.h"
#include "qmkGanchos.h"
#include "ui/EntidadesABM.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

// Runs the company screen, its save function and the profile photo functions against a scratch
// database that initTestCase builds once and the tests share. Qt Test calls the slots in
// declaration order, and the first test needs that: it expects no companies and leaves behind the
// active company that the activity and photo tests read. Opening a screen blocks until it closes,
// so alMostrar queues the user's steps before the call that opens it. Tests that must write
// nothing compare conteos before and after.
class TstEntidadesABM : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void primeraEntidadDesdeLaEleccion();
    void rechazosNoEscribenNada_data();
    void rechazosNoEscribenNada();
    void cuitInvalidoSeAvisaYSeGuarda();
    void falloAMitadNoDejaNada();
    void edicionNoCreaOtraSucursal();
    void laNuevaSeOtorgaAQuienLaCrea();
    void pantallaEscYRechazoConF2();
    void actividades();
    void fotoPerfilIdaYVuelta();

private:
    void ejecutar(const QString& sql);
    int cantidad(const QString& tabla);
    // Every table a new company writes to, counted.
    QList<int> conteos();
    // Runs the step on the modal dialog once it is shown.
    void alMostrar(std::function<void(QDialog*)> paso);

    // Declared before m_firma, which is constructed from it: members are initialised in
    // declaration order and destroyed in reverse.
    NvTestDb m_db { QStringLiteral("tst_entabm"), false };

    NvFirmaPrueba m_firma { m_db };
};

void TstEntidadesABM::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    // QFAIL marks the running test as failed but returns from this helper only, so the calling
    // test goes on with its next statement.
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

// Counts rows without filtering by company or state. The table name is pasted into the SQL as it
// comes, so callers pass literal names.
int TstEntidadesABM::cantidad(const QString& tabla)
{
    return m_db.valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
}

QList<int> TstEntidadesABM::conteos()
{
    // The order is fixed so that two lists compare position by position: a difference at index 0
    // is Entidades, at index 5 Empresas_Clases. A row changed in place does not show here, only
    // rows added or removed.
    QList<int> r;
    for (const char* t : { "Entidades", "Sucursales", "PuntosDeVentas", "NumeradoresComprobantes", "TasasIVA",
             "Empresas_Clases" })
        r << cantidad(QString::fromLatin1(t));
    return r;
}

// Must be called before the function that opens the dialog. The zero timer cannot fire until an
// event loop runs, which is normally the dialog's own, and it queues itself again while no modal
// dialog is active. The step is copied, but whatever it captures by reference must live until the
// dialog closes.
void TstEntidadesABM::alMostrar(std::function<void(QDialog*)> paso)
{
    QTimer::singleShot(0, this, [this, paso] {
        // qobject_cast gives null both when there is no modal widget and when it is not a QDialog,
        // so either case means trying again.
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) {
            alMostrar(paso);
            return;
        }
        paso(d);
        // A failed check returns early: never leave the test waiting on an open dialog.
        if (d->isVisible())
            d->reject();
    });
}

namespace {

// Gives null when the dialog has no line edit of that name; tipear checks for it, the tests that
// call this directly count on the field being there.
QLineEdit* edit(QDialog* d, const char* nombre)
{
    return d->findChild<QLineEdit*>(QString::fromLatin1(nombre));
}

// Types into the field and leaves it with Enter, as a user does.
void tipear(QDialog* d, const char* nombre, const QString& texto)
{
    QLineEdit* e = edit(d, nombre);
    QVERIFY(e);
    // The text goes in at the cursor, without clearing the field here first. Enter then ends the
    // edit, which is when the tests expect the screen to check and reformat a CUIT.
    e->setFocus();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

// A stand-in for the companies subsystem's default classes: one row on the program's connection,
// written only when the company has none, as the real step does.
bool clasesDePrueba(qint64 id)
{
    // Runs on the program's connection, not on m_db, so that the row belongs to the save in
    // progress and goes away with it on rollback. A second call for the same company inserts
    // nothing and still returns true, because the statement itself succeeds.
    QSqlQuery q(DtMod->MyConnection());
    return q.exec(
        QStringLiteral("INSERT INTO Empresas_Clases(Tipo, Id_Entidad, Nombre) SELECT 'C', %1, 'Cliente' "
                       "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM Empresas_Clases WHERE Id_Entidad = %1)")
            .arg(id));
}

TREntidadABM entidad(const QString& razon, const QString& cuit)
{
    TREntidadABM r;
    // The defaults go in first, as the two assignments after it must win over them. The record has
    // no id yet: the tests expect IdEntidad to stay 0 until a save succeeds.
    NuevaEntidadABM(r);
    r.RazonSocial = razon;
    r.NroCUIT = cuit;
    return r;
}

} // namespace

void TstEntidadesABM::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    // The helpers name their tables without a database, so this connection has to have the new one
    // selected before any of them runs.
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    QVERIFY(m_firma.conectarDtMod());
    ActivaDatasetsDtMod(true);
    // Only the name is set, not an id. The first test expects this name on the point of sale, and
    // laNuevaSeOtorgaAQuienLaCrea relies on the absent id to stand for nobody logged in.
    UsuarioActivo.Usuario = QStringLiteral("cajero");
    RegistrarEntidadesABM();
}

void TstEntidadesABM::cleanupTestCase()
{
    // The hooks are globals that outlive this object, so they are cleared here. The connection
    // hook goes last, after LiberaDtMod has run.
    GanchosEntidades::creaClasesEmpresaPorDefecto = nullptr;
    GanchosEntidadesSucursales::abrirEntidadesABM = nullptr;
    LiberaDtMod();
    Ganchos::conexion = nullptr;
}

void TstEntidadesABM::init()
{
    // Runs before each test and each data row. It puts back the working step after
    // falloAMitadNoDejaNada has installed one that fails; otherwise the saves in the tests after
    // it would be refused.
    GanchosEntidades::creaClasesEmpresaPorDefecto = clasesDePrueba;
}

void TstEntidadesABM::primeraEntidadDesdeLaEleccion()
{
    QCOMPARE(cantidad("Entidades"), 0);
    qint64 claveCreada = 0;
    // The lambda writes to a local variable, so the hook is removed as soon as the screen has
    // closed; a later save would otherwise write through a reference to a variable that is gone.
    GanchosEntidades::regCreaClaveEntidad = [&](qint64 id) { claveCreada = id; };
    RegistroMensajes registro;
    bool visto = false;
    // With no company the choice opens the screen on a new one: fill it and save with F2.
    alMostrar([&](QDialog* d) {
        visto = true;
        QCOMPARE(d->windowTitle(), QStringLiteral("Datos de Entidades"));
        QVERIFY(edit(d, "EdRazonSocial")->isEnabled());
        tipear(d, "EdRazonSocial", QStringLiteral("andes sa"));
        tipear(d, "EdNroCUIT", QStringLiteral("30-71234567-1"));
        tipear(d, "EdDireccion", QStringLiteral("Mitre 120"));
        d->findChild<QComboBox*>(QStringLiteral("CbCondIVA"))->setCurrentIndex(0);
        QTest::keyClick(d, Qt::Key_F2);
    });
    // Blocks until the queued step has saved with F2, then carries on with the choice itself: a
    // true result means that a company and a branch ended up active.
    QVERIFY(AbrirEntidadesSucursales());
    GanchosEntidades::regCreaClaveEntidad = nullptr;
    QVERIFY(visto);
    QVERIFY2(registro.vacio(), qPrintable(registro.textos().join(u'|')));

    // The chooser found one company with one branch and made both active.
    const qint64 id = GetIdEntidadActiva();
    // The id begins with the 11 digits of the CUIT, so it needs 64 bits. What follows the CUIT is
    // left unchecked here, since it is what keeps apart two companies with the same number.
    QVERIFY(QString::number(id).startsWith(QStringLiteral("30712345671")));
    QCOMPARE(claveCreada, id);
    TREntidadABM r;
    QVERIFY(LeerEntidadABM(id, r));
    // Typed as "andes sa": only the first letter is raised. The trade name was never typed and
    // takes the company name, and the CUIT loses its dashes.
    QCOMPARE(r.RazonSocial, QStringLiteral("Andes sa"));
    QCOMPARE(r.NombreFantasia, QStringLiteral("Andes sa"));
    QCOMPARE(r.NroCUIT, QStringLiteral("30712345671"));
    QCOMPARE(r.CodCondIVA, 1);
    QCOMPARE(r.FechaInicAct, GetFechaHoraServidor().date());

    const QString e = QString::number(id);
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM Sucursales WHERE Id_Entidad = " + e).toInt(), 1);
    QCOMPARE(GetIdSucursalActiva(),
        m_db.valor("SELECT Id_Sucursal FROM Sucursales WHERE Id_Entidad = " + e).toInt());
    // The branch takes its name and address from the company. CONCAT gives NULL if either part is
    // NULL, so one missing value is enough to fail the comparison.
    QCOMPARE(m_db.valor("SELECT CONCAT(Nombre, '|', Direccion) FROM Sucursales WHERE Id_Entidad = " + e)
                 .toString(),
        QStringLiteral("Andes sa|Mitre 120"));
    QCOMPARE(m_db.valor("SELECT CONCAT(NroPtoVta, '|', Usuario) FROM PuntosDeVentas WHERE Id_Entidad = " + e)
                 .toString(),
        QStringLiteral("0001|cajero"));
    const int ptoVta = m_db.valor("SELECT Id_PtoVta FROM PuntosDeVentas WHERE Id_Entidad = " + e).toInt();
    // Without this check an empty table of voucher types would let the next comparison pass as 0
    // equal to 0. Each type must have one numbering row for the new point of sale, starting at 1.
    QVERIFY(cantidad("TiposComprobantes") > 0);
    QCOMPARE(m_db.valor(QStringLiteral("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = %1 "
                                       "AND ProximoNro = 1")
                            .arg(ptoVta))
                 .toInt(),
        cantidad("TiposComprobantes"));
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM TasasIVA WHERE Id_Entidad = " + e).toInt(), 8);
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM Empresas_Clases WHERE Id_Entidad = " + e).toInt(), 1);
}

void TstEntidadesABM::rechazosNoEscribenNada_data()
{
    QTest::addColumn<QString>("razon");
    QTest::addColumn<QString>("cuit");
    QTest::addColumn<QString>("mensaje");
    // Two spaces must count as no name. The CUIT is a good one, so the name is the only possible
    // reason for the refusal.
    QTest::newRow("sin razón social") << "  "
                                      << "30712345671"
                                      << "Debe especificar una Razon Social.";
    QTest::newRow("sin CUIT") << "Beta SA"
                              << ""
                              << "Debe especificar un CUIT.";
    // Not an empty text, but nothing is left once the dashes are dropped, so it gets the same
    // message as a missing CUIT.
    QTest::newRow("CUIT sin dígitos") << "Beta SA"
                                      << "--"
                                      << "Debe especificar un CUIT.";
}

void TstEntidadesABM::rechazosNoEscribenNada()
{
    QFETCH(QString, razon);
    QFETCH(QString, cuit);
    QFETCH(QString, mensaje);
    const QList<int> antes = conteos();
    RegistroMensajes registro;
    TREntidadABM r = entidad(razon, cuit);
    QVERIFY(!GuardarEntidadABM(r));
    // Comparing the whole list also checks the number of messages: a second warning for the same
    // refusal would fail the test.
    QCOMPARE(registro.textos(), QStringList { mensaje });
    QCOMPARE(r.IdEntidad, qint64(0));
    QCOMPARE(conteos(), antes);
}

void TstEntidadesABM::cuitInvalidoSeAvisaYSeGuarda()
{
    // The screen reports a wrong check digit where it is typed and the company is stored all the same.
    RegistroMensajes registro;
    bool visto = false;
    alMostrar([&](QDialog* d) {
        visto = true;
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnNueva")), Qt::LeftButton);
        tipear(d, "EdRazonSocial", QStringLiteral("Gama SRL"));
        // The check digit is wrong on purpose. Weighting 2012345678 by 5,4,3,2,7,6,5,4,3,2 adds up
        // to 148; 148 mod 11 is 5, and 11 - 5 = 6, so 20123456786 is valid and this number, ending
        // in 0, is not.
        tipear(d, "EdNroCUIT", QStringLiteral("20123456780"));
        QCOMPARE(edit(d, "EdNroCUIT")->text(), QStringLiteral("20-12345678-0"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    // Passed by reference: it comes back with the new company's id when the screen saves, and
    // stays 0 when it is cancelled, as pantallaEscYRechazoConF2 checks.
    qint64 id = 0;
    QCOMPARE(AbrirEntidadesABM(id), int(mrOk));
    QVERIFY(visto);
    // One message only: it comes up when the field is left, and saving with F2 does not repeat it.
    QCOMPARE(registro.textos(), QStringList { QStringLiteral("El Nro de C.U.I.T. no es válido.") });
    QCOMPARE(GetNroCUITEntidad(id), QStringLiteral("20123456780"));
    QVERIFY(TieneSucursales(id));
}

void TstEntidadesABM::falloAMitadNoDejaNada()
{
    // The classes step writes its row and then fails: everything written before it goes too.
    GanchosEntidades::creaClasesEmpresaPorDefecto = [](qint64 id) {
        clasesDePrueba(id);
        return false;
    };
    const QList<int> antes = conteos();
    TREntidadABM r = entidad(QStringLiteral("Delta SA"), QStringLiteral("20123456786"));
    QVERIFY(!GuardarEntidadABM(r));
    // The classes step was already handed an id, but after the rollback the record must not keep
    // it, or a retry would look like an edit of a company that does not exist.
    QCOMPARE(r.IdEntidad, qint64(0));
    QCOMPARE(conteos(), antes);
    // A transaction left open on the program's connection would swallow the writes of the tests
    // that follow.
    QVERIFY(!TransaccionSQL::abierta(DtMod->MyConnection()));
}

void TstEntidadesABM::edicionNoCreaOtraSucursal()
{
    TREntidadABM r = entidad(QStringLiteral("Epsilon SA"), QStringLiteral("20123456786"));
    QVERIFY(GuardarEntidadABM(r));
    // Counted after the first save, when r already carries its id, so the second save has to
    // update the existing rows and add none.
    const QList<int> antes = conteos();
    r.RazonSocial = QStringLiteral("Epsilon SAU");
    r.NroCUIT = QStringLiteral("30-71234567-1");
    // The length is explicit, and these bytes are not valid UTF-8, so a logo handled as text
    // anywhere on the way would not come back equal.
    r.Logo = QByteArray("\xff\xd8\xff", 3);
    QVERIFY(GuardarEntidadABM(r));
    QCOMPARE(conteos(), antes);
    TREntidadABM leido;
    QVERIFY(LeerEntidadABM(r.IdEntidad, leido));
    QCOMPARE(leido.RazonSocial, QStringLiteral("Epsilon SAU"));
    QCOMPARE(leido.NroCUIT, QStringLiteral("30712345671"));
    QCOMPARE(leido.Logo, r.Logo);
    // Two companies of one CUIT get ids of their own.
    TREntidadABM otra = entidad(QStringLiteral("Epsilon Dos"), QStringLiteral("20123456786"));
    QVERIFY(GuardarEntidadABM(otra));
    // Both ids were made from 20123456786, although r has since been edited to another CUIT, so
    // only the part after the CUIT can tell them apart.
    QVERIFY(otra.IdEntidad != r.IdEntidad);
}

// A firm whose users are bound to their companies must not lock out the user who adds one: the new
// company and its branch are granted to that user, and to no one when nobody is logged in.
void TstEntidadesABM::laNuevaSeOtorgaAQuienLaCrea()
{
    const TRUsuario antes = UsuarioActivo;
    UsuarioActivo.IdUsuario = 9;
    TREntidadABM r = entidad(QStringLiteral("Zeta SA"), QStringLiteral("30-71234567-1"));
    QVERIFY(GuardarEntidadABM(r));
    // Restored before the counts are checked, so that a failed count does not leave user 9 active
    // for the later tests.
    UsuarioActivo = antes;
    const QString e = QString::number(r.IdEntidad);
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM UsuariosEntidades WHERE Id_Usuario = 9 AND Id_Entidad = " + e)
                 .toInt(),
        1);
    // The test does not know the new branch's id, so it reaches the grant through the branch's
    // company.
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM UsuariosSucursales AS U JOIN Sucursales AS S USING (Id_Sucursal) "
                        "WHERE U.Id_Usuario = 9 AND S.Id_Entidad = "
            + e)
                 .toInt(),
        1);

    TREntidadABM otra = entidad(QStringLiteral("Eta SA"), QStringLiteral("20123456786"));
    QVERIFY(GuardarEntidadABM(otra));
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM UsuariosEntidades WHERE Id_Entidad = " + QString::number(otra.IdEntidad))
                 .toInt(),
        0);
}

void TstEntidadesABM::pantallaEscYRechazoConF2()
{
    const QList<int> antes = conteos();
    RegistroMensajes registro;
    bool visto = false;
    alMostrar([&](QDialog* d) {
        visto = true;
        // Shown companies are not editable until "&Edita" or "&Nueva".
        QVERIFY(!edit(d, "EdRazonSocial")->isEnabled());
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnNueva")), Qt::LeftButton);
        // With the CUIT filled in, the missing name is the only thing F2 can complain about.
        tipear(d, "EdNroCUIT", QStringLiteral("20123456786"));
        QTest::keyClick(d, Qt::Key_F2);
        // Refused: still open, the focus on the missing name.
        QVERIFY(d->isVisible());
        // Asks the dialog for its own focus widget, which is known even when the window is not the
        // active one on the desktop.
        QCOMPARE(d->focusWidget(), edit(d, "EdRazonSocial"));
        // The entry is now complete and could be saved, so Esc is shown to drop a valid company
        // and not just a refused one.
        tipear(d, "EdRazonSocial", QStringLiteral("Zeta SA"));
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    });
    qint64 id = 0;
    QCOMPARE(AbrirEntidadesABM(id), int(mrCancel));
    QVERIFY(visto);
    QCOMPARE(registro.textos(), QStringList { QStringLiteral("Debe especificar una Razon Social.") });
    QCOMPARE(id, qint64(0));
    QCOMPARE(conteos(), antes);
}

void TstEntidadesABM::actividades()
{
    // The company that primeraEntidadDesdeLaEleccion left active; the tests in between create
    // others without choosing them.
    const qint64 id = GetIdEntidadActiva();
    RegistroMensajes registro;
    QVERIFY(AgregaActividadEntidad(id, 620100, QStringLiteral("Servicios de consultores en informática")));
    // The same company and activity code again: refused with a message, and the list below still
    // holds one entry.
    QVERIFY(!AgregaActividadEntidad(id, 620100, QStringLiteral("Servicios de consultores en informática")));
    QCOMPARE(registro.textos(), QStringList { QStringLiteral("La Actividad ya se encuentra asignada.") });
    auto lista = ListaActividadesEntidad(id);
    QCOMPARE(lista.size(), 1);
    QCOMPARE(lista[0].DescActividad, QStringLiteral("Servicios de consultores en informática"));
    // Deletes by the id of the assignment, which only the list gives, not by the activity code.
    QVERIFY(BorraActividadEntidad(lista[0].IdEntActividades));
    QVERIFY(ListaActividadesEntidad(id).isEmpty());
    // A deleted assignment may be made again.
    QVERIFY(AgregaActividadEntidad(id, 620100, QStringLiteral("Otra vez")));
}

void TstEntidadesABM::fotoPerfilIdaYVuelta()
{
    ejecutar("INSERT INTO Usuarios (Usuario, Id_Perfil, Estado) VALUES ('fotografo', 20, 20)");
    // The highest id is the user just inserted, as nothing else adds users meanwhile.
    const int usuario = m_db.valor("SELECT MAX(Id_Usuario) FROM Usuarios").toInt();
    QTemporaryDir dir;
    const QString origen = dir.filePath(QStringLiteral("cara.jpg"));
    QByteArray bytes("\xff\xd8\xff\xe0", 4);
    // 70007 bytes in all, more than the 65535 that a 16-bit length can hold, so a store with that
    // limit would cut the photo. The zero byte near the end catches handling as a C string, and
    // needs the explicit length here for the same reason.
    bytes += QByteArray(70000, '\x5a') + QByteArray("\0\x01\xff", 3);
    {
        // The inner block closes the file, and so flushes it, before the photo is read back from
        // disk for saving.
        QFile f(origen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString ruta;
    QVERIFY(!LeerFotoPerfilUsuario(usuario, ruta));

    QVERIFY(GuardarFotoPerfilUsuario(usuario, origen));
    const QString nombre
        = m_db.valor(QStringLiteral("SELECT FotoPerfilFileNameServer FROM Usuarios WHERE Id_Usuario = %1")
                         .arg(usuario))
              .toString();
    // The stored name joins the active company's id and the user's id padded to ten digits, so
    // user 7 gives 0000000007 before the "@". The text after it is checked only for the extension,
    // which comes from the source file.
    QVERIFY2(nombre.startsWith(QStringLiteral("_DBsFiles/") + GetIdEntidadActivaStr()
                 + QStringLiteral("UsrPF_") + QString::number(usuario).rightJustified(10, u'0') + u'@'),
        qPrintable(nombre));
    QVERIFY(nombre.endsWith(QStringLiteral(".jpg")));
    QVERIFY(LeerFotoPerfilUsuario(usuario, ruta));
    QVERIFY(ruta.contains(QStringLiteral("UsrProfileImg_") + QString::number(usuario) + u'_'));
    QFile leido(ruta);
    QVERIFY(leido.open(QIODevice::ReadOnly));
    QCOMPARE(leido.readAll(), bytes);
    // Reading leaves a local copy whose path comes back in ruta, and this test removes it. It is
    // closed first because Windows does not delete an open file.
    leido.close();
    QFile::remove(ruta);

    // The chooser hook: none, cancelled, chosen.
    GanchosUsuariosFotos::elegirArchivoFotoPerfil = nullptr;
    QVERIFY(!GuardarFotoPerfilUsuario(usuario));
    GanchosUsuariosFotos::elegirArchivoFotoPerfil = [] { return QString(); };
    QVERIFY(!GuardarFotoPerfilUsuario(usuario));
    // Captures the local path by reference, so the hook has to be cleared before this test ends.
    GanchosUsuariosFotos::elegirArchivoFotoPerfil = [&] { return origen; };
    QVERIFY(GuardarFotoPerfilUsuario(usuario));
    GanchosUsuariosFotos::elegirArchivoFotoPerfil = nullptr;

    // No user, an unknown user (no orphaned bytes), a name whose bytes are gone.
    const int archivos = cantidad("ArchivosServidor");
    QVERIFY(!GuardarFotoPerfilUsuario(0, origen));
    // No row exists to hold the file's name, so bytes stored for this user could never be found
    // again; the count after it shows that none were kept.
    QVERIFY(!GuardarFotoPerfilUsuario(999999, origen));
    QCOMPARE(cantidad("ArchivosServidor"), archivos);
    QVERIFY(!LeerFotoPerfilUsuario(0, ruta));
    // Removes the bytes but leaves the name in Usuarios, so the read finds a name that leads
    // nowhere. It must fail and leave ruta empty, not holding the path of the earlier successful
    // read.
    ejecutar(
        QStringLiteral("DELETE FROM ArchivosServidor WHERE FileNameServer = (SELECT FotoPerfilFileNameServer "
                       "FROM Usuarios WHERE Id_Usuario = %1)")
            .arg(usuario));
    QVERIFY(!LeerFotoPerfilUsuario(usuario, ruta));
    QVERIFY(ruta.isEmpty());
}

// Creates the QApplication that the dialogs need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstEntidadesABM)
#include "tst_EntidadesABM.moc"
