// Supervised actions: which actions ask for approval, and the supervisor dialog driven by keys
// (codes of real users with hashed supervisor codes), with shortened intervals.

#include "Acciones.h"
#include "AccionesUsuario.h"
#include "CrearBaseDatos.h"
#include "DlgSupervisarAccion.h"
#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "Usuarios.h"
#include "qmkGanchos.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

namespace {

// Types the text as a keyboard would, Spanish letters included (QTest::keyClicks takes ASCII only).
void teclear(QWidget* widget, const QString& texto)
{
    for (const QChar c : texto) {
        const int tecla = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(tecla), QString(c), Qt::NoModifier);
    }
}

} // namespace

class TstAccionesUsuario : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cuandoSePideAprobacion_data();
    void cuandoSePideAprobacion();
    void lecturaFallidaPideAprobacion();
    void dialogo_data();
    void dialogo();
    void imagenesYTeclasDuranteRechazo();
    void desdeLaAccionDeLaVentana();

private:
    void ejecutar(const QString& sql);
    int nuevoUsuario(const QString& nombre, const QString& codigo);
    // Runs the dialog; once it shows, types each code followed by Enter, waiting between codes
    // (or not, with sinEspera) for the refused picture to go.
    bool correrDialogo(const QStringList& codigos, bool sinEspera = false);

    NvTestDb m_db { QStringLiteral("tst_accusr"), false };

    NvFirmaPrueba m_firma { m_db };
    int m_pide = 0;
    bool m_abiertoTrasUltimo = true;
    TTiemposSupervisarAccion m_tiempos;
};

void TstAccionesUsuario::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

int TstAccionesUsuario::nuevoUsuario(const QString& nombre, const QString& codigo)
{
    TRUsuario r;
    r.Usuario = nombre;
    r.Nombre = nombre.toUpper();
    r.PassW = QStringLiteral("clave");
    r.IdPerfil = 20;
    r.Estado = 20;
    if (!InsertaUsuario(r) || !GuardaCodigoSupervisor(r.IdUsuario, codigo))
        return 0;
    return r.IdUsuario;
}

bool TstAccionesUsuario::correrDialogo(const QStringList& codigos, bool sinEspera)
{
    const int espera = m_tiempos.imagen + 100;
    m_abiertoTrasUltimo = true;
    QTimer::singleShot(0, this, [this, codigos, sinEspera, espera] {
        QPointer<QWidget> dlg;
        if (!QTest::qWaitFor([&dlg] { return (dlg = QApplication::activeModalWidget()) != nullptr; }))
            return;
        for (int i = 0; i < codigos.size() && dlg; ++i) {
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("EditPsw"));
            teclear(edit, codigos[i]);
            QTest::keyClick(edit, Qt::Key_Return);
            if (!sinEspera && i + 1 < codigos.size())
                QTest::qWait(espera);
        }
        m_abiertoTrasUltimo = dlg && dlg->isVisible();
    });
    return AbrirDlgSupervisarAccion(QStringLiteral("ActEmpCtaCteDebito"));
}

void TstAccionesUsuario::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    QVERIFY(m_firma.conectarDtMod());

    m_pide = nuevoUsuario(QStringLiteral("cajero"), QStringLiteral("MIO1"));
    const int jefe = nuevoUsuario(QStringLiteral("jefe"), QStringLiteral("Ñandú9"));
    const int baja = nuevoUsuario(QStringLiteral("baja"), QStringLiteral("BAJA1"));
    QVERIFY(m_pide && jefe && baja);
    QVERIFY(CambiaEstadoUsuario(baja, false, 22));
    ejecutar(QStringLiteral(
        "INSERT INTO UsuariosAListsSupervisadas (Id_Usuario, Id_AList, ActionListName, Activo, Estado) "
        "VALUES (%1, 206, 'ActEmpCtaCteDebito', FALSE, 20), (%1, 712, 'ActCajaCierre', TRUE, 22), "
        "(%2, 207, 'ActEmpCtaCteCredito', TRUE, 20)")
                 .arg(m_pide)
                 .arg(jefe));
    RegistrarDlgSupervisarAccion();
}

void TstAccionesUsuario::cleanupTestCase()
{
    GanchosAccionesUsuario::abrirDlgSupervisarAccion = nullptr;
    GanchosAcciones::VerificaAccionSupervisada = nullptr;
    LimpiaRUsuario(UsuarioActivo);
    LiberaDtMod();
    Ganchos::conexion = nullptr;
}

void TstAccionesUsuario::init()
{
    QVERIFY(LeerUsuario(m_pide, UsuarioActivo));
    m_tiempos = TTiemposSupervisarAccion { 150, 50, 5000 };
    FijarTiemposSupervisarAccion(m_tiempos);
}

void TstAccionesUsuario::cuandoSePideAprobacion_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<bool>("supervisada");
    QTest::addColumn<bool>("pregunta");

    // A row switched off (Activo false) still asks; a deleted one does not.
    QTest::newRow("fila inactiva") << "ActEmpCtaCteDebito" << true << true;
    QTest::newRow("fila borrada") << "ActCajaCierre" << false << false;
    QTest::newRow("de otro usuario") << "ActEmpCtaCteCredito" << true << false;
    QTest::newRow("sin fila") << "ActCajaMuestra" << false << false;
    QTest::newRow("sin accion") << "" << false << false;
}

void TstAccionesUsuario::cuandoSePideAprobacion()
{
    QFETCH(QString, accion);
    QFETCH(bool, supervisada);
    QFETCH(bool, pregunta);

    QCOMPARE(EsAccionSupervisada(accion), supervisada);
    QCOMPARE(UsuarioTieneAccionSupervisada(m_pide, accion), pregunta);
    QVERIFY(!UsuarioTieneAccionSupervisada(0, accion));

    QStringList preguntadas;
    GanchosAccionesUsuario::abrirDlgSupervisarAccion = [&preguntadas](const QString& a) {
        preguntadas << a;
        return false;
    };
    QCOMPARE(VerificaAccionSupervisadaUsuario(accion), !pregunta);
    QCOMPARE(preguntadas, pregunta ? QStringList { accion } : QStringList {});

    // Without the dialog a supervised action cannot be approved.
    GanchosAccionesUsuario::abrirDlgSupervisarAccion = nullptr;
    QCOMPARE(VerificaAccionSupervisadaUsuario(accion), !pregunta);
    RegistrarDlgSupervisarAccion();
}

// When the supervised-actions table cannot be read, the action is not taken as free: the approval is
// asked for, and refused without the dialog.
void TstAccionesUsuario::lecturaFallidaPideAprobacion()
{
    RegistroMensajes registro;
    ejecutar(QStringLiteral("RENAME TABLE UsuariosAListsSupervisadas TO UsuariosAListsSupervisadasAparte"));
    QStringList preguntadas;
    GanchosAccionesUsuario::abrirDlgSupervisarAccion = [&preguntadas](const QString& a) {
        preguntadas << a;
        return false;
    };
    const bool permitida = VerificaAccionSupervisadaUsuario(QStringLiteral("ActCajaMuestra"));
    ejecutar(QStringLiteral("RENAME TABLE UsuariosAListsSupervisadasAparte TO UsuariosAListsSupervisadas"));
    RegistrarDlgSupervisarAccion();
    QVERIFY(!permitida);
    QCOMPARE(preguntadas, QStringList { QStringLiteral("ActCajaMuestra") });
    QVERIFY(!registro.entradas().isEmpty());
}

void TstAccionesUsuario::dialogo_data()
{
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<int>("limite");
    QTest::addColumn<bool>("aprobada");

    QTest::newRow("primer intento") << QStringList { "Ñandú9" } << 5000 << true;
    QTest::newRow("tercer intento") << QStringList { "X1", "X2", "Ñandú9" } << 5000 << true;
    QTest::newRow("tres codigos erroneos") << QStringList { "X1", "X2", "X3" } << 5000 << false;
    QTest::newRow("cuarto intento no llega") << QStringList { "X1", "X2", "X3", "Ñandú9" } << 5000 << false;
    QTest::newRow("codigo del que pide") << QStringList { "MIO1", "MIO1", "MIO1" } << 5000 << false;
    QTest::newRow("usuario borrado") << QStringList { "BAJA1", "BAJA1", "BAJA1" } << 5000 << false;
    QTest::newRow("espacios y signos descartados") << QStringList { "Ña ndú-9!" } << 5000 << true;
    QTest::newRow("sin codigo vence el tiempo") << QStringList {} << 200 << false;
    QTest::newRow("codigo vacio no cuenta") << QStringList { "", "", "", "Ñandú9" } << 5000 << true;
    // Approval stops the time limit: the dialog closes with OK after its own interval.
    QTest::newRow("aprobada aunque pase el limite") << QStringList { "Ñandú9" } << 20 << true;
}

void TstAccionesUsuario::dialogo()
{
    QFETCH(QStringList, codigos);
    QFETCH(int, limite);
    QFETCH(bool, aprobada);

    m_tiempos.limite = limite;
    if (QByteArray(QTest::currentDataTag()) == "aprobada aunque pase el limite")
        m_tiempos.aprobado = 300;
    FijarTiemposSupervisarAccion(m_tiempos);
    QCOMPARE(correrDialogo(codigos), aprobada);
    // A refusal by codes closes at the last Enter, not when the time runs out; an approval waits
    // for its own interval.
    if (!codigos.isEmpty())
        QCOMPARE(m_abiertoTrasUltimo, aprobada);
}

void TstAccionesUsuario::imagenesYTeclasDuranteRechazo()
{
    m_tiempos = TTiemposSupervisarAccion { 400, 50, 1500 };
    FijarTiemposSupervisarAccion(m_tiempos);
    QStringList vistas;
    QTimer::singleShot(0, this, [&vistas] {
        QPointer<QWidget> dlg;
        QVERIFY(QTest::qWaitFor([&dlg] { return (dlg = QApplication::activeModalWidget()) != nullptr; }));
        auto visible = [&dlg] {
            QStringList v;
            for (const char* n : { "ImgEspera", "ImgOk", "ImgNoOk" })
                if (!dlg->findChild<QWidget*>(QLatin1String(n))->isHidden())
                    v << QLatin1String(n);
            return v.join(u',');
        };
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("EditPsw"));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Codigo Supervisor"));
        QVERIFY(edit->geometry().bottom() < 0);
        vistas << visible();
        teclear(edit, QStringLiteral("X1"));
        QTest::keyClick(edit, Qt::Key_Return);
        vistas << visible();
        // The right code while the refused picture shows is lost, Enter included.
        teclear(edit, QStringLiteral("Ñandú9"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QString());
        QVERIFY(QTest::qWaitFor([&] { return visible() == QLatin1String("ImgEspera"); }, 1000));
        vistas << visible();
    });
    QVERIFY(!AbrirDlgSupervisarAccion(QStringLiteral("ActEmpCtaCteDebito")));
    QCOMPARE(vistas, QStringList({ "ImgEspera", "ImgNoOk", "ImgEspera" }));

    // Esc refuses at once.
    m_tiempos.limite = 5000;
    FijarTiemposSupervisarAccion(m_tiempos);
    QElapsedTimer reloj;
    reloj.start();
    QTimer::singleShot(0, this, [] {
        QWidget* dlg = nullptr;
        QVERIFY(QTest::qWaitFor([&dlg] { return (dlg = QApplication::activeModalWidget()) != nullptr; }));
        QTest::keyClick(dlg->findChild<QLineEdit*>(QStringLiteral("EditPsw")), Qt::Key_Escape);
    });
    QVERIFY(!AbrirDlgSupervisarAccion(QStringLiteral("ActEmpCtaCteDebito")));
    QVERIFY(reloj.elapsed() < 4000);
}

void TstAccionesUsuario::desdeLaAccionDeLaVentana()
{
    RegistrarAccionesSupervisadas();
    QTimer::singleShot(0, this, [] {
        QWidget* dlg = nullptr;
        QVERIFY(QTest::qWaitFor([&dlg] { return (dlg = QApplication::activeModalWidget()) != nullptr; }));
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("EditPsw"));
        teclear(edit, QStringLiteral("Ñandú9"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QVERIFY(VerificaAccionSupervisada(QStringLiteral("ActEmpCtaCteDebito")));
    QVERIFY(VerificaAccionSupervisada(QStringLiteral("ActCajaMuestra")));
}

QTEST_MAIN(TstAccionesUsuario)
#include "tst_AccionesUsuario.moc"
