// The choice of the active own company and branch: which companies and branches a user is offered,
// when the dialog is skipped, and that it never goes on without a branch.

#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "Entidades.h"
#include "EntidadesSucursales.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "Usuarios.h"
#include "qmkGanchos.h"

#include <QApplication>
#include <QDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

// Checks what the choice of company and branch offers, accepts and refuses, over companies and
// branches loaded once in initTestCase. The tests that open the choice first call usuario, which
// inserts a user with the given grants and makes it the active one. Where a dialog is expected,
// alMostrar is queued beforehand, because AbrirEntidadesSucursales returns only after the dialog
// closes. The results are then read from the active company and branch ids and from the recorded
// messages.
class TstEntidadesSucursales : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void unaEntidadUnaSucursalSinDialogo();
    void ofreceSoloLoPermitido();
    void confirmarSinSucursalSeRechaza();
    void usuarioSinEntidades();
    void sucursalesSinCodigoNiLocalidad();

private:
    void ejecutar(const QString& sql);
    int usuario(const QList<qint64>& entidades, const QList<int>& sucursales);
    // Runs the check on the dialog once it is shown, then closes it with the key.
    void alMostrar(std::function<void(QDialog*)> revisar, bool& visto);

    NvTestDb m_db { QStringLiteral("tst_entsuc"), false };

    NvFirmaPrueba m_firma { m_db };
};

void TstEntidadesSucursales::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

// Leaves the new user in UsuarioActivo and does not restore the previous one, so a test that
// depends on the user has to call this first. An empty list grants nothing of that kind.
int TstEntidadesSucursales::usuario(const QList<qint64>& entidades, const QList<int>& sucursales)
{
    // Kept between calls so that each user gets a name of its own: u1, u2 and so on.
    static int n = 0;
    ejecutar(
        QStringLiteral("INSERT INTO Usuarios (Usuario, Id_Perfil, Estado) VALUES ('u%1', 20, 20)").arg(++n));
    const int id = m_db.valor(QStringLiteral("SELECT MAX(Id_Usuario) FROM Usuarios")).toInt();
    for (qint64 e : entidades)
        InsertaUsuarioEntidad(id, e);
    for (int s : sucursales)
        InsertaUsuarioSucursal(id, s);
    // Cleared before reading so that nothing of the previous test's user stays in the record.
    LimpiaRUsuario(UsuarioActivo);
    LeerUsuario(id, UsuarioActivo);
    return id;
}

// Queue it before opening the choice: the timer fires inside the dialog's event loop and tries
// again until a modal dialog is active. Nothing here closes the dialog, so revisar has to do it
// with F2 or reject, or the opening call never returns. The flag is held by reference and must
// outlive the dialog.
void TstEntidadesSucursales::alMostrar(std::function<void(QDialog*)> revisar, bool& visto)
{
    visto = false;
    QTimer::singleShot(0, this, [this, revisar, &visto] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) {
            alMostrar(revisar, visto);
            return;
        }
        // Set before the checks run, so a check that fails and returns early still counts as the
        // dialog having been seen.
        visto = true;
        revisar(d);
    });
}

namespace {

QStringList columna(QDialog* d, const char* tabla)
{
    // A missing table gives an empty list, since the loop condition tests the pointer. Each row
    // must have an item in column 0, because item() returns null for a cell never filled.
    auto* t = d->findChild<QTableWidget*>(QString::fromLatin1(tabla));
    QStringList r;
    for (int i = 0; t && i < t->rowCount(); ++i)
        r << t->item(i, 0)->text();
    return r;
}

} // namespace

void TstEntidadesSucursales::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    // The ids are given explicitly so that the tests can name them: 5 is Alfa, 6 is Beta and 8 is
    // Gama, which gets no branch below. Id 9 is left unused for sucursalesSinCodigoNiLocalidad.
    ejecutar("INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial, Estado) VALUES "
             "(5, '30111111115', 1, 'Alfa SA', 20), (6, '20222222226', 6, 'Beta SRL', 20), "
             "(7, '20333333337', 6, 'Borrada SA', 22), (8, '20444444448', 1, 'Gama SA', 20)");
    ejecutar(
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Localidad, Direccion, Estado) "
        "VALUES "
        "(1, 5, '', 'Centro', 'Rosario', 'Sarmiento 1', 20), (2, 5, 'N', 'Norte', 'Rosario', 'Oroño 9', 20), "
        "(3, 6, 'U', 'Unica', 'Salta', 'Caseros 5', 20), (4, 6, 'X', 'Cerrada', 'Salta', 'Mitre 2', 22)");

    // Connected only now, so the rows are already there when the program's datasets are activated.
    QVERIFY(m_firma.conectarDtMod());
    ActivaDatasetsDtMod(true);
}

void TstEntidadesSucursales::cleanupTestCase()
{
    LiberaDtMod();
    Ganchos::conexion = nullptr;
}

void TstEntidadesSucursales::unaEntidadUnaSucursalSinDialogo()
{
    // Assigned to one company among several, whose only branch it may use.
    usuario({ 6 }, { 3 });
    bool visto = false;
    // Looks once and does not use alMostrar, which would keep queuing itself when no dialog comes.
    // If one does open, it is rejected, so the test fails instead of hanging.
    QTimer::singleShot(0, this, [&visto] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            visto = true;
            d->reject();
        }
    });
    QVERIFY(AbrirEntidadesSucursales());
    // The choice may return without running an event loop. This lets the pending timer fire now,
    // while visto still exists and before it is checked.
    QCoreApplication::processEvents();
    QVERIFY(!visto);
    QCOMPARE(GetIdEntidadActiva(), qint64(6));
    QCOMPARE(GetIdSucursalActiva(), 3);
    // Its VAT rates were created on acceptance.
    QVERIFY(m_db.valor("SELECT COUNT(*) FROM TasasIVA WHERE Id_Entidad = 6").toInt() > 0);
}

void TstEntidadesSucursales::ofreceSoloLoPermitido()
{
    // Of Alfa's two branches only Norte (2) is granted, so Centro must be absent from the list
    // below.
    usuario({ 5, 6 }, { 2, 3 });
    bool visto = false;
    QStringList entidades, sucursalesAlfa, sucursalesBeta;
    alMostrar(
        [&](QDialog* d) {
            auto* tEnt = d->findChild<QTableWidget*>(QStringLiteral("TblEntidades"));
            QVERIFY(tEnt && tEnt->isVisible());
            entidades = columna(d, "TblEntidades");
            // Moving the current row refills the branch table at once, which is why it can be read
            // on the next line. If the name were missing, indexOf would give -1 and no row would
            // be selected.
            tEnt->setCurrentCell(entidades.indexOf(QStringLiteral("Alfa SA")), 0);
            sucursalesAlfa = columna(d, "TblSucursales");
            tEnt->setCurrentCell(entidades.indexOf(QStringLiteral("Beta SRL")), 0);
            sucursalesBeta = columna(d, "TblSucursales");
            // Beta is the last company selected, so confirming must make company 6 and its branch
            // 3 active.
            QTest::keyClick(d, Qt::Key_F2);
        },
        visto);
    QVERIFY(AbrirEntidadesSucursales());
    QVERIFY(visto);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(entidades, (QStringList { QStringLiteral("Alfa SA"), QStringLiteral("Beta SRL") }));
    QCOMPARE(sucursalesAlfa, QStringList { QStringLiteral("N - Norte") });
    QCOMPARE(sucursalesBeta, QStringList { QStringLiteral("U - Unica") });
    QCOMPARE(GetIdEntidadActiva(), qint64(6));
    QCOMPARE(GetIdSucursalActiva(), 3);
}

void TstEntidadesSucursales::confirmarSinSucursalSeRechaza()
{
    RegistroMensajes registro;
    // Gama SA has no branch at all.
    usuario({ 5, 8 }, {});
    // Sets a known earlier choice, so the end of the test can tell that a refused confirmation
    // followed by closing leaves company 5 and branch 1 as they were.
    SetEntidadActiva(5);
    SetSucursalActiva(1);
    bool visto = false;
    bool siguioAbierto = false;
    alMostrar(
        [&](QDialog* d) {
            auto* tEnt = d->findChild<QTableWidget*>(QStringLiteral("TblEntidades"));
            tEnt->setCurrentCell(columna(d, "TblEntidades").indexOf(QStringLiteral("Gama SA")), 0);
            QVERIFY(columna(d, "TblSucursales").isEmpty());
            QTest::keyClick(d, Qt::Key_F2);
            // Noted before reject, which hides the dialog, and checked once the choice has
            // returned.
            siguioAbierto = d->isVisible();
            d->reject();
        },
        visto);
    QVERIFY(!AbrirEntidadesSucursales());
    QVERIFY(visto);
    QVERIFY(siguioAbierto);
    QCOMPARE(registro.textos(),
        QStringList { QStringLiteral("La Entidad no tiene Sucursales habilitadas para operar.") });
    QCOMPARE(GetIdEntidadActiva(), qint64(5));
    QCOMPARE(GetIdSucursalActiva(), 1);
}

void TstEntidadesSucursales::usuarioSinEntidades()
{
    RegistroMensajes registro;
    usuario({}, {});
    // No step is queued because no dialog is expected: the choice must give up by itself with the
    // message.
    QVERIFY(!AbrirEntidadesSucursales());
    QCOMPARE(registro.textos(), QStringList { QStringLiteral("Usuario sin Entidades asignadas.") });
}

// Branches as the program creates them (no code, the company's address, maybe no town) show their
// name and address in the chooser.
void TstEntidadesSucursales::sucursalesSinCodigoNiLocalidad()
{
    // Company 9 has no row in Entidades; the list is asked for by id alone. The three branches
    // cover an address without a town, a town with an address, and neither.
    ejecutar("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Localidad, Direccion, Estado) "
             "VALUES (10, 9, NULL, 'Delta SA', NULL, 'Belgrano 100', 20), "
             "(11, 9, NULL, 'Depósito', 'Funes', 'Ruta 9 km 4', 20), (12, 9, NULL, 'Vacía', NULL, NULL, 20)");
    const QList<TRSucursalSeleccion> lista = ListaSucursalesSeleccion(9, false);
    QStringList nombres, domicilios;
    for (const TRSucursalSeleccion& s : lista) {
        nombres << s.Nombre;
        domicilios << s.LocProv;
    }
    QCOMPARE(nombres, (QStringList { "Delta SA", "Depósito", "Vacía" }));
    // The comma appears only between two values: "Funes" and "Ruta 9 km 4" are joined, "Belgrano
    // 100" stands alone, and two NULLs give an empty text. Likewise a NULL code leaves the bare
    // name, where a code gives "N - Norte".
    QCOMPARE(domicilios, (QStringList { "Belgrano 100", "Funes, Ruta 9 km 4", "" }));
    // Takes the added branches out again, so the table is back to what initTestCase loaded.
    ejecutar("DELETE FROM Sucursales WHERE Id_Entidad = 9");
}

QTEST_MAIN(TstEntidadesSucursales)
#include "tst_EntidadesSucursales.moc"
