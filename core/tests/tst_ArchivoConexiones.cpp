#include "ArchivoConexiones.h"
#include "FrmConexionesABM.h"
#include "RegistroMensajes.h"
#include "ZtWinReg.h"
#include "qmkString.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_ArchivoConexiones");

void escribirIni(const QString& ruta, int defaultDB)
{
    QStringList lineas = LineasIniPorDefecto(QStringLiteral("Norvaxa"), QStringLiteral("9f3c0a7d51e2b6c4"));
    lineas.replaceInStrings(QStringLiteral("DefaultDB=0"), QStringLiteral("DefaultDB=%1").arg(defaultDB));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lineas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    f.close();
    FijarArchivoIni(ruta, QStringLiteral("Norvaxa"));
    QVERIFY(AplicarClaveCifradoIni());
}

// Runs accion on the editor once it is on screen, then lets the caller's modal call go on.
void alMostrarEditor(std::function<void(QWidget*)> accion)
{
    auto* sondeo = new QTimer;
    QObject::connect(sondeo, &QTimer::timeout, [sondeo, accion] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QStringLiteral("FrmConexionesABM")) {
                sondeo->stop();
                sondeo->deleteLater();
                accion(w);
                // A failed check inside accion leaves the editor open: close it so the test ends.
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->done(QDialog::Rejected);
                return;
            }
        }
    });
    sondeo->start(10);
}

template <class T> T* hijo(QWidget* w, const char* nombre)
{
    T* h = w->findChild<T*>(QString::fromLatin1(nombre));
    if (!h)
        qFatal("no such control: %s", nombre);
    return h;
}

void clic(QWidget* w, const char* boton)
{
    QTest::mouseClick(hijo<QAbstractButton>(w, boton), Qt::LeftButton);
}

void escribir(QWidget* w, const char* edit, const QString& texto)
{
    auto* e = hijo<QLineEdit>(w, edit);
    e->clear();
    QTest::keyClicks(e, texto);
}

} // namespace

class TstArchivoConexiones : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_ini;

    QString archivo() const { return m_dir.filePath(QStringLiteral("Conexiones.db")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        CrearZtWinReg();
        m_ini = m_dir.filePath(QStringLiteral("norvaxa.ini"));
        escribirIni(m_ini, 0);
    }

    void init()
    {
        QFile::remove(archivo());
        FijarArchivoConexiones(archivo());
        escribirIni(m_ini, 0);
        ZtWinReg->WRegSetDefServer(QStringLiteral("servidor.defecto"));
        ZtWinReg->WRegSetDefPort(3306);
    }

    void cleanupTestCase()
    {
        LiberarZtWinReg();
        QSettings(kOrg, kApp).clear();
        FijarArchivoConexiones(QString());
    }

    void creaArchivoDesdePlantilla()
    {
        {
            TArchivoConexiones a(QStringLiteral("prueba"));
            QVERIFY(a.AbreArchivoConexiones());
            QVERIFY(a.Conexiones(true).isEmpty());
        }
        QVERIFY(QFile::exists(archivo()));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectura"));
            db.setDatabaseName(archivo());
            QVERIFY(db.open());
            const QSqlRecord c = db.record(QStringLiteral("Conexiones"));
            for (const char* campo :
                { "Id_Conexion", "Conexion", "PrefijoDB", "DB", "Server", "Port", "FechaUltConexion" })
                QVERIFY2(c.contains(QString::fromLatin1(campo)), campo);
            const QSqlRecord u = db.record(QStringLiteral("ConexionesUsuarios"));
            for (const char* campo : { "Id_ConexionUsr", "Id_Conexion", "Usuario", "FechaUltConexion" })
                QVERIFY2(u.contains(QString::fromLatin1(campo)), campo);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lectura"));
    }

    // What is kept comes back as it was; server, port and prefix never sit in the file in clear.
    void idaYVueltaCifrada()
    {
        TArchivoConexiones a(QStringLiteral("prueba"));
        QVERIFY(a.AbreArchivoConexiones());
        TRConexion c;
        c.Conexion = QStringLiteral("Central");
        c.DB = QStringLiteral("Empresa");
        c.Server = QStringLiteral("db.central.example");
        c.Port = QStringLiteral("3307");
        const int id = a.AgregarConexion(c);
        QVERIFY(id > 0);
        TRConexion leida;
        QVERIFY(a.LeerConexion(id, leida));
        QCOMPARE(leida.Conexion, c.Conexion);
        QCOMPARE(leida.DB, c.DB);
        QCOMPARE(leida.Server, c.Server);
        QCOMPARE(leida.Port, c.Port);

        const QDateTime primera(QDate(2024, 3, 1), QTime(9, 30));
        QVERIFY(a.GuardaUsuarioConexion(id, QStringLiteral("Maria"), primera));
        QVERIFY(a.GuardaUsuarioConexion(id, QStringLiteral("Maria"), primera.addDays(1)));
        const QList<TRConexionUsuario> usuarios = a.Usuarios(id);
        QCOMPARE(usuarios.size(), 1);
        QCOMPARE(usuarios.first().FechaUltConexion, primera);
        QVERIFY(a.LeerConexion(id, leida));
        QCOMPARE(leida.FechaUltConexion, primera.addDays(1));
        a.cerrar();

        QFile f(archivo());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.contains("db.central.example"));
        QVERIFY(!bytes.contains(ArmaPrefijoDB().toLatin1()));
        QVERIFY(bytes.contains(EncriptarTexto(QStringLiteral("db.central.example")).toLatin1()));
    }

    void instalacionesVenSusPerfiles()
    {
        TArchivoConexiones a(QStringLiteral("prueba"));
        QVERIFY(a.AbreArchivoConexiones());
        TRConexion c;
        c.Conexion = QStringLiteral("Cero");
        c.DB = QStringLiteral("Uno");
        QVERIFY(a.AgregarConexion(c) > 0);
        escribirIni(m_ini, 7);
        QVERIFY(a.Conexiones(true).isEmpty());
        c.Conexion = QStringLiteral("Siete");
        QVERIFY(a.AgregarConexion(c) > 0);
        QCOMPARE(a.Conexiones(true).size(), 1);
        QCOMPARE(a.Conexiones(true).first().Conexion, QStringLiteral("Siete"));
        escribirIni(m_ini, 0);
        QCOMPARE(a.Conexiones(true).first().Conexion, QStringLiteral("Cero"));
    }

    void servidorPrivadoSeAgregaUnaVez()
    {
        qputenv("NV_DB_SOCKET", "/run/prueba/nvdb.sock");
        AseguraConexionServidorPrivado();
        AseguraConexionServidorPrivado();
        qunsetenv("NV_DB_SOCKET");
        TArchivoConexiones a(QStringLiteral("prueba"));
        QVERIFY(a.AbreArchivoConexiones());
        const QList<TRConexion> lista = a.Conexiones(true);
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista.first().Server, QStringLiteral("/run/prueba/nvdb.sock"));
        QVERIFY(EsServidorSocket(lista.first().Server));
    }

    // First start: the editor shows the server and port boxes, and the first profile keeps what was
    // typed there.
    void editorPrimerPerfil()
    {
        RegistroMensajes mensajes;
        alMostrarEditor([](QWidget* w) {
            QVERIFY(hijo<QLineEdit>(w, "cxEditServer")->isVisibleTo(w));
            QVERIFY(hijo<QLineEdit>(w, "cxEditPort")->isVisibleTo(w));
            QVERIFY(!hijo<QPushButton>(w, "JvXPBtnOk")->isEnabled());
            clic(w, "JvXPBtnNuevo");
            escribir(w, "cxEditConexion", QStringLiteral("oficina"));
            escribir(w, "cxEditServer", QStringLiteral("10.0.0.5"));
            escribir(w, "cxEditPort", QStringLiteral("3310"));
            escribir(w, "cxEditDB", QStringLiteral("ventas"));
            clic(w, "JvXPBtnOk");
        });
        int id = 0;
        QCOMPARE(AbrirConexionesABM(id), int(mrOk));
        QVERIFY(mensajes.vacio());
        TArchivoConexiones a(QStringLiteral("prueba"));
        QVERIFY(a.AbreArchivoConexiones());
        TRConexion c;
        QVERIFY(a.LeerConexion(id, c));
        QCOMPARE(c.Conexion, QStringLiteral("Oficina"));
        QCOMPARE(c.DB, QStringLiteral("Ventas"));
        QCOMPARE(c.Server, QStringLiteral("10.0.0.5"));
        QCOMPARE(c.Port, QStringLiteral("3310"));
    }

    // Editing with the server out of sight changes the name and database only: the placeholder
    // text in the server box never replaces the profile's server.
    void editorEditarConservaServidor()
    {
        int id = 0;
        {
            TArchivoConexiones a(QStringLiteral("prueba"));
            QVERIFY(a.AbreArchivoConexiones());
            TRConexion c;
            c.Conexion = QStringLiteral("Deposito");
            c.DB = QStringLiteral("Stock");
            c.Server = QStringLiteral("srv-deposito");
            c.Port = QStringLiteral("3306");
            id = a.AgregarConexion(c);
        }
        alMostrarEditor([](QWidget* w) {
            QVERIFY(!hijo<QLineEdit>(w, "cxEditServer")->isEnabled());
            QVERIFY(!hijo<QLineEdit>(w, "cxEditPort")->isVisibleTo(w));
            clic(w, "JvXPBtnEdita");
            escribir(w, "cxEditDB", QStringLiteral("Stock2"));
            clic(w, "BtnGuardar");
            clic(w, "JvXPBtnOk");
        });
        int elegida = 0;
        QCOMPARE(AbrirConexionesABM(elegida), int(mrOk));
        QCOMPARE(elegida, id);
        TArchivoConexiones a(QStringLiteral("prueba"));
        QVERIFY(a.AbreArchivoConexiones());
        TRConexion c;
        QVERIFY(a.LeerConexion(id, c));
        QCOMPARE(c.DB, QStringLiteral("Stock2"));
        QCOMPARE(c.Server, QStringLiteral("srv-deposito"));
        QCOMPARE(c.Port, QStringLiteral("3306"));
    }

    void editorValidaYElimina()
    {
        int id = 0;
        {
            TArchivoConexiones a(QStringLiteral("prueba"));
            QVERIFY(a.AbreArchivoConexiones());
            TRConexion c;
            c.Conexion = QStringLiteral("Vieja");
            c.DB = QStringLiteral("Empresa");
            id = a.AgregarConexion(c);
            QVERIFY(a.GuardaUsuarioConexion(id, QStringLiteral("ana"), QDateTime::currentDateTime()));
        }
        RegistroMensajes mensajes;
        mensajes.responder(mrYes);
        alMostrarEditor([](QWidget* w) {
            clic(w, "JvXPBtnNuevo");
            escribir(w, "cxEditConexion", QStringLiteral("Sin base"));
            clic(w, "BtnGuardar");
            // Ctrl+Alt+F7 brings the server box back; left empty it is refused. A window shortcut
            // answers only in the active window, which a loaded machine may not have made it yet.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w, Qt::Key_F7, Qt::ControlModifier | Qt::AltModifier);
            escribir(w, "cxEditServer", QString());
            escribir(w, "cxEditDB", QStringLiteral("algo"));
            clic(w, "BtnGuardar");
            clic(w, "BtnCancelarEdicion");
            clic(w, "JvXPBtnBorra");
            clic(w, "BitBtnXPCancelar");
        });
        int elegida = 0;
        QCOMPARE(AbrirConexionesABM(elegida), int(mrCancel));
        QCOMPARE(mensajes.textos(),
            (QStringList { "Debe especificar una base de Datos.", "Debe especificar un servidor",
                "Seguro de eliminar la Conexión  \"Vieja\" ?" }));
        TArchivoConexiones a(QStringLiteral("prueba"));
        QVERIFY(a.AbreArchivoConexiones());
        QVERIFY(a.Conexiones(false).isEmpty());
        QCOMPARE(a.Usuarios(id).size(), 1);
    }
};

QTEST_MAIN(TstArchivoConexiones)
#include "tst_ArchivoConexiones.moc"
