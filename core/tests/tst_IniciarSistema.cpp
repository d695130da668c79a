#include "Cp1252.h"
#include "IniciarSistema.h"
#include "RegistroMensajes.h"
#include "Registros.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"
#include "qmkLog.h"

#include <QDir>
#include <QFile>
#include <QQueue>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace {

const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_IniciarSistema");

// What each step answers in one start; the steps record their names in order.
struct Guion {
    bool creaDtMod = true;
    QList<bool> conexiones { true }; // one answer per login dialog; missing answers cancel
    int version = 1;
    bool actualiza = false;
    QList<bool> usuarios { true }; // one per user check; missing answers fail
    bool eligeEmpresa = true;
    bool mantenimiento = false;
    bool tecnico = false;
    bool soloDisplay = false;
    bool principal = true;
    QString lanza; // the step that throws after recording itself
};

QStringList correr(const Guion& g, const QStringList& argumentos = { QStringLiteral("/opt/norvaxa") })
{
    using namespace GanchosInicio;
    QStringList pasos;
    QQueue<bool> conexiones(g.conexiones);
    QQueue<bool> usuarios(g.usuarios);
    auto paso = [&](const QString& nombre) {
        pasos << nombre;
        if (nombre == g.lanza)
            throw std::runtime_error("falla");
    };

    FijarTituloAplicacion = [&](const QString& titulo, const QString& ayuda) { paso(titulo + " " + ayuda); };
    CreaDtMod = [&] {
        paso("CreaDtMod");
        return g.creaDtMod;
    };
    LiberaDtMod = [&] { paso("LiberaDtMod"); };
    MuestraConexionMySql = [&] {
        paso("MuestraConexionMySql");
        return true;
    };
    AbrirBasesYTablas = [&] { paso("AbrirBasesYTablas"); };
    InstalarDependencias = [&] {
        paso("InstalarDependencias");
        return false;
    };
    MuestraConexion = [&] {
        paso("MuestraConexion");
        return !conexiones.isEmpty() && conexiones.dequeue();
    };
    VerificaVersionDB = [&] {
        paso("VerificaVersionDB");
        return g.version;
    };
    ActualizaSistema = [&] {
        paso("ActualizaSistema");
        return g.actualiza;
    };
    CreaUsuarioAdmin = [&] { paso("CreaUsuarioAdmin"); };
    VerificaUsuario = [&] {
        paso("VerificaUsuario");
        return !usuarios.isEmpty() && usuarios.dequeue();
    };
    AbrirEntidadesSucursales = [&] {
        paso("AbrirEntidadesSucursales");
        UsuarioActivo.EsSoloDisplayArticulos = g.soloDisplay;
        return g.eligeEmpresa;
    };
    RegistraLogUsuario = [&](const QString& accion, const QString& tabla, qint64 clave, int estado) {
        paso(QStringLiteral("RegistraLogUsuario %1|%2|%3|%4").arg(accion, tabla).arg(clave).arg(estado));
    };
    EnModoMantenimiento = [&] {
        paso("EnModoMantenimiento");
        return g.mantenimiento;
    };
    Ganchos::esUsuarioTecnico = [&] { return g.tecnico; };
    MostrarArticulosDisplay = [&] { paso("MostrarArticulosDisplay"); };
    MostrarPresentacion = [&] { paso("MostrarPresentacion"); };
    GetIdEntidadActiva = [&] { return qint64(7); };
    GetCodCondIVAEntidad = [&](qint64 id) { return quint8(id == 7 ? 2 : 0); };
    InicTiposComprobantes = [&](quint8 cond) { paso(QStringLiteral("InicTiposComprobantes %1").arg(cond)); };
    AbrirQPtosVtasSis = [&] { paso("AbrirQPtosVtasSis"); };
    CreaConjuntoTodosLosArticulos
        = [&](qint64 id) { paso(QStringLiteral("CreaConjuntoTodosLosArticulos %1").arg(id)); };
    if (g.principal)
        MostrarPrincipal = [&] {
            paso("MostrarPrincipal");
            return true;
        };
    EjecutarBucleMensajes = [&] {
        paso("EjecutarBucleMensajes");
        return 0;
    };
    LiberarPrincipal = [&] { paso("LiberarPrincipal"); };

    LimpiaRUsuario(UsuarioActivo);
    try {
        IniciarSistema(argumentos);
    } catch (const std::runtime_error&) {
        pasos << "excepcion";
    }
    GanchosInicio::Limpiar();
    Ganchos::esUsuarioTecnico = nullptr;
    LimpiaRUsuario(UsuarioActivo);
    return pasos;
}

const QStringList kInicio { "Norvaxa Suite norvaxa.hlp", "CreaDtMod", "InstalarDependencias" };
const QStringList kEntrada { "MuestraConexion", "VerificaVersionDB", "CreaUsuarioAdmin", "VerificaUsuario" };
const QStringList kDespues { "RegistraLogUsuario Inicio de sesion||0|0", "EnModoMantenimiento" };
const QStringList kNormal { "MostrarPresentacion", "InicTiposComprobantes 2", "AbrirQPtosVtasSis",
    "CreaConjuntoTodosLosArticulos 7", "MostrarPrincipal", "EjecutarBucleMensajes" };
const QStringList kFin { "LiberarPrincipal", "LiberaDtMod" };

QStringList lineasLog(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas;
    for (const QString& l : DesdeCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lineas << l.mid(QStringLiteral("yy-MM-dd HH:mm - ").size());
    return lineas;
}

} // namespace

class TstIniciarSistema : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_log;
    QList<int> m_detenciones;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        FijarArchivoIni(m_dir.filePath(QStringLiteral("norvaxa.ini")), QStringLiteral("Norvaxa"));
        CreaArchivoIni(true);
        Ganchos::detenerPrograma = [this](int codigo) { m_detenciones << codigo; };
    }

    void init()
    {
        m_log = m_dir.filePath(QStringLiteral("norvaxa.Log"));
        QFile::remove(m_log);
        fijarArchivoLog(m_log);
        m_detenciones.clear();
    }

    void cleanupTestCase()
    {
        LiberarZtWinReg();
        QSettings s(kOrg, kApp);
        s.clear();
        s.sync();
        QFile::remove(s.fileName());
        QDir().rmdir(QFileInfo(s.fileName()).absolutePath());
        Ganchos::detenerPrograma = nullptr;
    }

    void modoCrearDBEnCualquierCaja_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("esModo");
        QTest::newRow("minusculas") << QStringList { "norvaxa", "/creardb" } << true;
        QTest::newRow("mezcla") << QStringList { "norvaxa", "/CrearDB" } << true;
        QTest::newRow("mayusculas") << QStringList { "norvaxa", "/CREARDB", "otro" } << true;
        QTest::newRow("sin barra") << QStringList { "norvaxa", "creardb" } << false;
        QTest::newRow("mas largo") << QStringList { "norvaxa", "/creardbx" } << false;
        QTest::newRow("segundo argumento") << QStringList { "norvaxa", "/auto", "/creardb" } << false;
        QTest::newRow("sin argumentos") << QStringList { "norvaxa" } << false;
    }

    void modoCrearDBEnCualquierCaja()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, esModo);
        QCOMPARE(EsModoCrearDB(argumentos), esModo);
    }

    void ordenDeLosPasos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("normal") << "normal"
                                << kInicio + kEntrada + QStringList { "AbrirEntidadesSucursales" } + kDespues
                + kNormal + kFin;
        QTest::newRow("clave correcta al tercer intento") << "tercer intento"
                                                          << kInicio + kEntrada + kEntrada + kEntrada
                + QStringList { "AbrirEntidadesSucursales" } + kDespues + kNormal + kFin;
        QTest::newRow("tres fallos sin cuarto dialogo")
            << "tres fallos" << kInicio + kEntrada + kEntrada + kEntrada + kFin;
        QTest::newRow("cancelado en el segundo intento")
            << "cancela segundo" << kInicio + kEntrada + QStringList { "MuestraConexion" } + kFin;
        QTest::newRow("version muy distinta")
            << "version 2" << kInicio + QStringList { "MuestraConexion", "VerificaVersionDB" } + kFin;
        QTest::newRow("actualizacion aceptada")
            << "actualiza"
            << kInicio + QStringList { "MuestraConexion", "VerificaVersionDB", "ActualizaSistema" } + kFin;
        QTest::newRow("actualizacion rechazada") << "no actualiza"
                                                 << kInicio
                + QStringList { "MuestraConexion", "VerificaVersionDB", "ActualizaSistema",
                      "CreaUsuarioAdmin", "VerificaUsuario", "AbrirEntidadesSucursales" }
                + kDespues + kNormal + kFin;
        QTest::newRow("empresa cancelada")
            << "sin empresa" << kInicio + kEntrada + QStringList { "AbrirEntidadesSucursales" } + kFin;
        QTest::newRow("mantenimiento detiene")
            << "mantenimiento"
            << kInicio + kEntrada + QStringList { "AbrirEntidadesSucursales" } + kDespues + kFin;
        QTest::newRow("mantenimiento, tecnico sigue")
            << "mantenimiento tecnico"
            << kInicio + kEntrada + QStringList { "AbrirEntidadesSucursales" } + kDespues + kNormal + kFin;
        QTest::newRow("solo display") << "display"
                                      << kInicio + kEntrada + QStringList { "AbrirEntidadesSucursales" }
                + kDespues + QStringList { "MostrarArticulosDisplay" } + kFin;
        QTest::newRow("sin ventana principal") << "sin principal"
                                               << kInicio + kEntrada
                + QStringList { "AbrirEntidadesSucursales" } + kDespues + kNormal.mid(0, 4) + kFin;
        QTest::newRow("sin modulo de datos")
            << "sin dtmod" << QStringList { "Norvaxa Suite norvaxa.hlp", "CreaDtMod" };
    }

    void ordenDeLosPasos()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, esperado);
        Guion g;
        if (caso == "tercer intento")
            g.conexiones = { true, true, true }, g.usuarios = { false, false, true };
        else if (caso == "tres fallos")
            g.conexiones = { true, true, true, true }, g.usuarios = { false, false, false, true };
        else if (caso == "cancela segundo")
            g.conexiones = { true, false, true }, g.usuarios = { false, true };
        else if (caso == "version 2")
            g.version = 2;
        else if (caso == "actualiza")
            g.version = 5, g.actualiza = true;
        else if (caso == "no actualiza")
            g.version = 5;
        else if (caso == "sin empresa")
            g.eligeEmpresa = false;
        else if (caso == "mantenimiento")
            g.mantenimiento = true;
        else if (caso == "mantenimiento tecnico")
            g.mantenimiento = true, g.tecnico = true;
        else if (caso == "display")
            g.soloDisplay = true;
        else if (caso == "sin principal")
            g.principal = false;
        else if (caso == "sin dtmod")
            g.creaDtMod = false;

        RegistroMensajes mensajes;
        QCOMPARE(correr(g), esperado);
        QVERIFY(ZtWinReg != nullptr);
        QVERIFY(m_detenciones.isEmpty());

        const QStringList log = lineasLog(m_log);
        const bool entro = esperado.contains("EnModoMantenimiento");
        QCOMPARE(log.contains(QStringLiteral("Inició Aplicación. Modo Cloud")), entro);
        QCOMPARE(log.contains(QStringLiteral("Sin ventana principal: la aplicación termina.")),
            caso == "sin principal");
        if (caso.startsWith("mantenimiento")) {
            QCOMPARE(mensajes.textos(), QStringList { QStringLiteral("Sistema en Modo Mantenimiento") });
            QCOMPARE(mensajes.ultimo().segundos, 3);
        } else if (caso == "sin dtmod") {
            QCOMPARE(mensajes.textos(),
                QStringList {
                    QStringLiteral("ERROR : Conector no inicializado. No encuentro db en Localhost") });
        } else {
            QVERIFY(mensajes.vacio());
        }
    }

    void modoDeveloper()
    {
        TZTWinReg().WRegSetDefServer(QString());
        AplicarClaveCifradoIni();
        int dialogos = 0;
        TZTWinReg::abrirServerPort = [&] {
            ++dialogos;
            return true;
        };
        QCOMPARE(correr(Guion {}, { "/opt/norvaxa", "/CrearDb" }),
            (QStringList { "Norvaxa Suite norvaxa.hlp", "CreaDtMod", "MuestraConexionMySql",
                "AbrirBasesYTablas", "LiberaDtMod" }));
        QCOMPARE(dialogos, 1);

        // The server-and-port dialog cancelled: the program is stopped and the tool never opens.
        TZTWinReg::abrirServerPort = [&] { return false; };
        QCOMPARE(correr(Guion {}, { "/opt/norvaxa", "/creardb" }),
            (QStringList { "Norvaxa Suite norvaxa.hlp", "CreaDtMod", "LiberaDtMod" }));
        QCOMPARE(m_detenciones, QList<int> { 0 });
        TZTWinReg::abrirServerPort = nullptr;

        QVERIFY(lineasLog(m_log).contains(QStringLiteral("Inició Aplicación. Modo Developer")));
        QVERIFY(!lineasLog(m_log).contains(QStringLiteral("Inició Aplicación. Modo Cloud")));
    }

    // The main window and the data module are freed even when a step throws, before the error goes
    // on to the caller.
    void pasoQueLanzaTermina()
    {
        Guion g;
        g.lanza = "MostrarPrincipal";
        QCOMPARE(correr(g),
            kInicio + kEntrada + QStringList { "AbrirEntidadesSucursales" } + kDespues + kNormal.mid(0, 5) + kFin
                + QStringList { "excepcion" });

        TZTWinReg::abrirServerPort = [] { return true; };
        g.lanza = "AbrirBasesYTablas";
        QCOMPARE(correr(g, { "/opt/norvaxa", "/creardb" }),
            (QStringList { "Norvaxa Suite norvaxa.hlp", "CreaDtMod", "MuestraConexionMySql",
                "AbrirBasesYTablas", "LiberarPrincipal", "LiberaDtMod", "excepcion" }));
        TZTWinReg::abrirServerPort = nullptr;
    }

    void lineasDelLog()
    {
        abrirLogAplicacion();
        correr(Guion {});
        QVERIFY(cerrarLogAplicacion());
        QCOMPARE(lineasLog(m_log),
            (QStringList { QStringLiteral("Inició Aplicación."),
                QStringLiteral("Inició Aplicación. Modo Cloud"), QStringLiteral("Finalizó Aplicación.") }));
    }
};

QTEST_GUILESS_MAIN(TstIniciarSistema)
#include "tst_IniciarSistema.moc"
