#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "qmkGanchos.h"
#include "qmkPermisos.h"

#include <QtTest>

namespace {

const QString kLargo = QStringLiteral("usuario_de_nombre_muy_largo_").repeated(3).left(80);

struct Sesion {
    int id;
    QString usuario;
    bool tecnico;
};

} // namespace

Q_DECLARE_METATYPE(Conjunto256)

class TstQmkPermisos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_qmkpermisos") };
    Sesion m_sesion { 0, {}, false };

    void entrar(int id, const QString& usuario, bool tecnico = false) { m_sesion = { id, usuario, tecnico }; }

    static QString sinPermiso(const QString& u)
    {
        return QStringLiteral("El Usuario \"") + u
            + QStringLiteral("\" no posee permisos para realizar esta operación.");
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY(m_db.exec(QStringLiteral("CREATE TABLE Usuarios (Id_Usuario INT NOT NULL AUTO_INCREMENT, "
                                         "Usuario VARCHAR(60), Id_Perfil TINYINT,"
                                         " Estado TINYINT DEFAULT 20, PRIMARY KEY (Id_Usuario))")));
        QVERIFY(m_db.exec(QStringLiteral(
            "CREATE TABLE UsuariosPermisos (Id_UsuarioPermiso INT NOT NULL AUTO_INCREMENT,"
            " FechaAlta TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, Id_Usuario INT, Usuario VARCHAR(60),"
            " Id_Permiso INT, Valor VARCHAR(120), Estado TINYINT UNSIGNED DEFAULT 20, PRIMARY KEY "
            "(Id_UsuarioPermiso))")));
        QVERIFY(
            m_db.exec(QStringLiteral("INSERT INTO Usuarios (Id_Usuario, Usuario, Id_Perfil, Estado) VALUES"
                                     " (1, 'ana', 50, 20), (2, 'beto', 1, 21), (3, 'carla', 20, 20)")));
        QVERIFY(m_db.exec(QStringLiteral(
            "INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, Estado) VALUES"
            " (1, 'ana', 10, NULL, 20), (1, 'ana', 11, NULL, 21), (1, 'ana', 25, '1-3,7', 20),"
            " (1, 'ana', 30, '1.5', 20), (3, 'carla', 25, '', 20)")));
        Ganchos::conexion = [this] { return m_db.db(); };
        Ganchos::idUsuarioActivo = [this] { return m_sesion.id; };
        Ganchos::usuarioActivo = [this] { return m_sesion.usuario; };
        Ganchos::esUsuarioTecnico = [this] { return m_sesion.tecnico; };
    }

    void cleanupTestCase()
    {
        Ganchos::conexion = nullptr;
        Ganchos::idUsuarioActivo = nullptr;
        Ganchos::usuarioActivo = nullptr;
        Ganchos::esUsuarioTecnico = nullptr;
    }

    void tienePermiso_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("tecnico");
        QTest::addColumn<int>("permiso");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("fila activa") << 1 << "ana" << false << 10 << true << QString();
        QTest::newRow("fila no activa") << 1 << "ana" << false << 11 << false << sinPermiso("ana");
        QTest::newRow("sin fila") << 1 << "ana" << false << 99 << false << sinPermiso("ana");
        QTest::newRow("fila de otro usuario") << 3 << "carla" << false << 10 << false << sinPermiso("carla");
        QTest::newRow("nombre cortado a 72")
            << 9 << kLargo << false << 10 << false << sinPermiso(kLargo.left(72));
        QTest::newRow("técnico sin fila") << 0 << "supervisor" << true << 99 << true << QString();
        QTest::newRow("sin sesión") << 0 << QString() << false << 10 << false << sinPermiso(QString());
    }

    void tienePermiso()
    {
        QFETCH(int, id);
        QFETCH(QString, usuario);
        QFETCH(bool, tecnico);
        QFETCH(int, permiso);
        QFETCH(bool, resultado);
        QFETCH(QString, mensaje);
        entrar(id, usuario, tecnico);
        RegistroMensajes r;
        QCOMPARE(TienePermiso(permiso, false), resultado);
        QVERIFY(r.vacio());
        QCOMPARE(TienePermiso(permiso, true), resultado);
        QCOMPARE(r.textos(), mensaje.isEmpty() ? QStringList() : QStringList { mensaje });
    }

    void permisoConValor_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("tecnico");
        QTest::addColumn<int>("permiso");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("valor");
        QTest::newRow("punto pasa a coma") << 1 << false << 30 << true << "1,5";
        QTest::newRow("rango") << 1 << false << 25 << true << "1-3,7";
        QTest::newRow("fila no activa") << 1 << false << 11 << false << QString();
        QTest::newRow("técnico lee la tabla") << 0 << true << 30 << false << QString();
    }

    void permisoConValor()
    {
        QFETCH(int, id);
        QFETCH(bool, tecnico);
        QFETCH(int, permiso);
        QFETCH(bool, resultado);
        QFETCH(QString, valor);
        entrar(id, QStringLiteral("x"), tecnico);
        RegistroMensajes r;
        QString leido = QStringLiteral("previo");
        QCOMPARE(PermisoConValor(permiso, false, leido), resultado);
        QCOMPARE(leido, valor);
        QVERIFY(r.vacio());
    }

    void tienePerfil_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("tecnico");
        QTest::addColumn<Conjunto256>("perfiles");
        QTest::addColumn<bool>("resultado");
        QTest::newRow("perfil del usuario") << 1 << false << Conjunto256 { 20, 50 } << true;
        QTest::newRow("otro perfil") << 1 << false << Conjunto256 { 1 } << false;
        QTest::newRow("usuario no activo") << 2 << false << Conjunto256 { 1 } << false;
        QTest::newRow("técnico y Administrador") << 0 << true << Conjunto256 { 1 } << true;
        QTest::newRow("técnico sin Administrador consulta") << 0 << true << Conjunto256 { 50 } << false;
    }

    void tienePerfil()
    {
        QFETCH(int, id);
        QFETCH(bool, tecnico);
        QFETCH(Conjunto256, perfiles);
        QFETCH(bool, resultado);
        entrar(id, QStringLiteral("ana"), tecnico);
        RegistroMensajes r;
        QCOMPARE(TienePerfil(perfiles, true), resultado);
        QCOMPARE(r.textos(),
            resultado
                ? QStringList()
                : QStringList { "El Usuario \"ana\" no posee el perfil para realizar esta operación." });
    }

    void rubros_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("rango");
        QTest::newRow("con valor") << 1 << "1-3,7";
        QTest::newRow("valor vacío") << 3 << "0-2047";
        QTest::newRow("sin permiso 25") << 2 << "0-2047";
    }

    void rubros()
    {
        QFETCH(int, id);
        QFETCH(QString, rango);
        entrar(id, QStringLiteral("x"));
        RegistroMensajes r;
        QCOMPARE(GetRubrosPermitidos(), rango);
        const QStringList lista = GetListaRubrosPermitidos().split(u',');
        if (rango == QLatin1String("0-2047")) {
            QCOMPARE(lista.size(), 2048);
            QCOMPARE(lista.first(), QStringLiteral("0"));
            QCOMPARE(lista.last(), QStringLiteral("2047"));
        } else {
            QCOMPARE(lista, (QStringList { "1", "2", "3", "7" }));
        }
        QVERIFY(r.vacio());
    }

    // A failing look-up reaches the error handler and never grants the permission.
    void errorDeBaseNoConcede()
    {
        entrar(1, QStringLiteral("ana"));
        QVERIFY(m_db.exec(QStringLiteral("RENAME TABLE UsuariosPermisos TO UsuariosPermisosX")));
        RegistroMensajes r;
        const bool tiene = TienePermiso(10, false);
        QVERIFY(m_db.exec(QStringLiteral("RENAME TABLE UsuariosPermisosX TO UsuariosPermisos")));
        QVERIFY(!tiene);
        QCOMPARE(r.entradas().size(), 1);
        QCOMPARE(r.ultimo().icono, PresentadorMensajes::Icono::Error);
    }

    void sinConexion()
    {
        entrar(1, QStringLiteral("ana"));
        Ganchos::conexion = nullptr;
        RegistroMensajes r;
        QVERIFY(!TienePermiso(10, false));
        QVERIFY(!TienePerfil(Conjunto256 { 50 }, false));
        QCOMPARE(GetRubrosPermitidos(), QStringLiteral("0-2047"));
        Ganchos::conexion = [this] { return m_db.db(); };
    }
};

QTEST_GUILESS_MAIN(TstQmkPermisos)
#include "tst_qmkPermisos.moc"
