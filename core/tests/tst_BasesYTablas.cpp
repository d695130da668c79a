#include "BasesYTablas.h"
#include "DumpBase.h"
#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "qmkString.h"
#include "ui/FrmBasesYTablas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// zttables belongs to every test process of the run: nothing here drops or regenerates it; the
// grant-keeping step is tested against a scratch copy of the catalogue.
class TstBasesYTablas : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_bases"), false };
    QStringList m_extras; // scratch schemas of single tests, dropped at the end

    QSqlDatabase db() const { return m_db.db(); }

    bool exec(const QString& sql)
    {
        if (m_db.exec(sql))
            return true;
        qWarning("%s", qPrintable(m_db.error()));
        return false;
    }

    // CHECKSUM TABLE of every table, and the names of routines and triggers.
    QMap<QString, QString> huella(const QString& base)
    {
        QMap<QString, QString> r;
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'")
                   .arg(base));
        QStringList tablas;
        while (q.next())
            tablas << q.value(0).toString();
        for (const QString& t : tablas) {
            QSqlQuery c(db());
            if (c.exec(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(base, t)) && c.next())
                r.insert(t, c.value(1).toString());
        }
        q.exec(
            QStringLiteral("SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM information_schema.ROUTINES "
                           "WHERE ROUTINE_SCHEMA = '%1'")
                .arg(base));
        while (q.next())
            r.insert(q.value(0).toString(), QStringLiteral("rutina"));
        q.exec(
            QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1'")
                .arg(base));
        while (q.next())
            r.insert(q.value(0).toString(), QStringLiteral("disparador"));
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QString error;
        QVERIFY2(CrearZtTablesSiFalta(db(), &error), qPrintable(error));
        QVERIFY2(CrearBaseDeDatosFirma(db(), m_db.nombre(), &error), qPrintable(error));
        QVERIFY(exec(QStringLiteral("USE `%1`").arg(m_db.nombre())));
    }

    void cleanupTestCase()
    {
        for (const QString& b : std::as_const(m_extras))
            m_db.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(b));
        m_db.exec(QStringLiteral("DROP USER IF EXISTS '%1'").arg(CuentaConexion(m_db.nombre())));
    }

    // Ledger rows with their summary rows, a company whose triggers fill two index tables, text
    // with quotes, accents and backslashes, and a file of every byte value.
    void respaldoYRestauracionDevuelvenLaMismaBase()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) "
                                    "VALUES (1, '30712345678', 'Firma S.A.', 20)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase) "
                                    "VALUES (1, 'C1', 'O''Brien \\\\ Peña \"Nº\"', 'C')")));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(
                exec(QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Concepto, Importe) "
                                    "VALUES (1, 1, '2024-03-0%1', 'Línea\\n%1', %2)")
                         .arg(i)
                         .arg(i * 100.25)));
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(char(i));
        QSqlQuery ins(db());
        ins.prepare(QStringLiteral(
            "INSERT INTO ArchivosServidor (FileNameServer, FileBin, FileSize) VALUES (?, ?, ?)"));
        ins.addBindValue(QStringLiteral("foto'1.jpg"));
        ins.addBindValue(bytes);
        ins.addBindValue(bytes.size());
        QVERIFY2(ins.exec(), qPrintable(ins.lastError().text()));
        const QString saldo
            = m_db.valor(QStringLiteral("SELECT Saldo FROM CCEmpreInxSaldos WHERE Id_Emp = 1")).toString();
        QVERIFY(!saldo.isEmpty());
        // Names the database may hold but the statements must not read as their own: a backquote,
        // and "%n" that a text template would take for one of its places.
        QVERIFY(exec(
            QStringLiteral("CREATE TABLE `Notas%1``x` (`Id%1` INT PRIMARY KEY, `Texto%2` VARCHAR(20))")));
        QVERIFY(exec(QStringLiteral("INSERT INTO `Notas%1``x` VALUES (1, 'uno'), (2, 'dos')")));

        const QMap<QString, QString> antes = huella(m_db.nombre());
        QVERIFY(antes.contains(QStringLiteral("TrgAfterInsertCCEmpre")));

        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(CarpetaRespaldo(dir.path(), m_db.nombre())));
        const QString archivo = ArchivoRespaldo(dir.path(), m_db.nombre());
        const ResultadoDump r = RespaldarBase(db(), m_db.nombre(), archivo);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.filas > 0);
        // an existing file is never overwritten
        QVERIFY(!RespaldarBase(db(), m_db.nombre(), archivo).ok);

        QVERIFY(BorrarBaseDeDatos(db(), m_db.nombre()));
        const ResultadoDump rr = RestaurarBase(db(), m_db.nombre(), archivo);
        QVERIFY2(rr.ok, qPrintable(rr.error));
        QCOMPARE(rr.filas, r.filas);
        QCOMPARE(huella(m_db.nombre()), antes);
        QCOMPARE(m_db.valor(QStringLiteral("SELECT FileBin FROM `%1`.ArchivosServidor").arg(m_db.nombre()))
                     .toByteArray(),
            bytes);
        QCOMPARE(m_db.valor(QStringLiteral("SELECT COUNT(*) FROM `%1`.CCEmpreInxSaldos").arg(m_db.nombre()))
                     .toInt(),
            1);

        // the restored triggers work again
        QVERIFY(exec(QStringLiteral("USE `%1`").arg(m_db.nombre())));
        QVERIFY(exec(QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Importe) "
                                    "VALUES (1, 1, '2024-04-01', 1)")));
        QCOMPARE(m_db.valor(QStringLiteral("SELECT Saldo FROM CCEmpreInxSaldos WHERE Id_Emp = 1")).toDouble(),
            saldo.toDouble() + 1);
        QVERIFY(exec(QStringLiteral("DELETE FROM CCEmpre WHERE Fecha = '2024-04-01'")));
    }

    void respaldoCortadoEsRechazado()
    {
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("x.nvdump"));
        QVERIFY(RespaldarBase(db(), m_db.nombre(), archivo).ok);
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
        f.close();
        const QString destino = m_db.nombre() + QStringLiteral("_r");
        m_extras << destino;
        const ResultadoDump r = RestaurarBase(db(), destino, archivo);
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("incompleto")));

        QFile otro(dir.filePath(QStringLiteral("otro.txt")));
        QVERIFY(otro.open(QIODevice::WriteOnly));
        otro.write("hola");
        otro.close();
        QVERIFY(!RestaurarBase(db(), destino, otro.fileName()).ok);
    }

    void nombresInseguros_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("comilla") << QStringLiteral("dvx00_a'b");
        QTest::newRow("espacio") << QStringLiteral("dvx00_a b");
        QTest::newRow("acento grave") << QStringLiteral("dvx00_a`b");
        QTest::newRow("punto y coma") << QStringLiteral("x;DROP DATABASE mysql");
        QTest::newRow("vacio") << QString();
    }
    void nombresInseguros()
    {
        QFETCH(QString, nombre);
        RegistroMensajes registro;
        QTemporaryDir dir;
        QVERIFY(!RespaldarBase(db(), nombre, dir.filePath(QStringLiteral("a"))).ok);
        QVERIFY(!RestaurarBase(db(), nombre, dir.filePath(QStringLiteral("a"))).ok);
        QVERIFY(!BorrarBaseDeDatos(db(), nombre));
        QVERIFY(!VaciarTablasQel(db(), nombre));
        QVERIFY(
            ScriptUsuarioConexion(QStringLiteral("h"), 3306, nombre, QStringLiteral("*AB"), false).isEmpty());
        QString error;
        QVERIFY(!ReasignarPermisosUsuarios(db(), QStringLiteral("zttables"), { nombre }, &error));
        // nothing reached the server
        QVERIFY(registro.vacio());
    }

    void borrarBaseProtegida()
    {
        for (const QString& n : { QStringLiteral("mysql"), QStringLiteral("INFORMATION_SCHEMA") }) {
            QString mensaje;
            QVERIFY(!BorrarBaseDeDatos(db(), n, &mensaje));
            QCOMPARE(mensaje, QStringLiteral("No Se puede borrar esa Tabla !!"));
        }
    }

    // Renumbering the shared catalogue must carry the grants of every firm database along.
    void reasignarPermisosDeTodasLasFirmas()
    {
        const QString zt = m_db.nombre() + QStringLiteral("_zt");
        const QString otra = m_db.nombre() + QStringLiteral("_b");
        m_extras << zt << otra;
        QVERIFY(exec(QStringLiteral("CREATE DATABASE `%1`").arg(zt)));
        QVERIFY(exec(QStringLiteral("CREATE DATABASE `%1`").arg(otra)));
        for (const QString& t :
            { QStringLiteral("ActionsLists"), QStringLiteral("ActionsListsEspeciales") }) {
            QVERIFY(exec(QStringLiteral("CREATE TABLE `%1`.%2 LIKE zttables.%2").arg(zt, t)));
            QVERIFY(exec(QStringLiteral("INSERT INTO `%1`.%2 SELECT * FROM zttables.%2").arg(zt, t)));
        }
        QVERIFY(exec(QStringLiteral("UPDATE `%1`.ActionsLists SET Id_AList = Id_AList + 5000").arg(zt)));
        QVERIFY(exec(QStringLiteral("UPDATE `%1`.ActionsListsEspeciales SET Id_AListEsp = Id_AListEsp + 7000")
                         .arg(zt)));
        for (const QString& t :
            { QStringLiteral("UsuariosALists"), QStringLiteral("UsuariosAListsEspeciales") })
            QVERIFY(exec(QStringLiteral("CREATE TABLE `%1`.%3 LIKE `%2`.%3").arg(otra, m_db.nombre(), t)));
        const QString nombre = m_db.valor(QStringLiteral("SELECT ActionListName FROM zttables.ActionsLists "
                                                         "ORDER BY Id_AList LIMIT 1"))
                                   .toString();
        const QString especial
            = m_db.valor(QStringLiteral("SELECT ActionListName FROM zttables.ActionsListsEspeciales "
                                        "ORDER BY Id_AListEsp LIMIT 1"))
                  .toString();
        for (const QString& b : { m_db.nombre(), otra }) {
            QVERIFY(
                exec(QStringLiteral("INSERT INTO `%1`.UsuariosALists (Id_Usuario, Id_AList, ActionListName) "
                                    "VALUES (7, 1, %2)")
                         .arg(b, SqlStr(nombre))));
            QVERIFY(exec(QStringLiteral("INSERT INTO `%1`.UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, "
                                        "ActionListEspName) VALUES (7, 1, %2)")
                             .arg(b, SqlStr(especial))));
        }
        QString error;
        QVERIFY2(ReasignarPermisosUsuarios(db(), zt, { m_db.nombre(), otra }, &error), qPrintable(error));
        for (const QString& b : { m_db.nombre(), otra }) {
            QCOMPARE(
                m_db.valor(QStringLiteral("SELECT UL.Id_AList = AL.Id_AList FROM `%1`.UsuariosALists UL, "
                                          "`%2`.ActionsLists AL WHERE AL.ActionListName = UL.ActionListName")
                               .arg(b, zt))
                    .toInt(),
                1);
            QCOMPARE(
                m_db.valor(
                        QStringLiteral("SELECT UL.Id_AListEsp FROM `%1`.UsuariosAListsEspeciales UL").arg(b))
                    .toInt(),
                m_db.valor(QStringLiteral("SELECT Id_AListEsp FROM `%1`.ActionsListsEspeciales "
                                          "WHERE ActionListName = %2")
                               .arg(zt, SqlStr(especial)))
                    .toInt());
        }
        QVERIFY(exec(QStringLiteral("DELETE FROM `%1`.UsuariosALists").arg(m_db.nombre())));
        QVERIFY(exec(QStringLiteral("DELETE FROM `%1`.UsuariosAListsEspeciales").arg(m_db.nombre())));
        QVERIFY(BasesConPermisosUsuarios(db()).contains(otra));
    }

    // The account logs in with the password derived from the installation key, holds no FILE
    // right, and no script carries the password in clear.
    void cuentaDeConexion()
    {
        RegistroMensajes registro;
        EstablecerClaveEncriptacion(QString());
        QVERIFY(!CrearUsuarioConexion(db(), QStringLiteral("localhost"), 3306, m_db.nombre(), false));
        EstablecerClaveEncriptacion(QStringLiteral("clave-de-instalacion-de-prueba"));
        const QString cuenta = CuentaConexion(m_db.nombre());
        const QString clave = ClaveCuentaConexion(cuenta);
        QVERIFY(!clave.isEmpty());
        QVERIFY(!ScriptUsuarioConexion(QStringLiteral("h"), 1, m_db.nombre(), HashClaveMySQL(clave), true)
                     .contains(clave));

        registro.limpiar();
        const bool regenerar = ExisteCuentaMySQL(db(), cuenta);
        QVERIFY2(CrearUsuarioConexion(db(), QStringLiteral("localhost"), 3306, m_db.nombre(), regenerar),
            qPrintable(registro.textos().join(u'\n')));
        QVERIFY(ExisteCuentaMySQL(db(), cuenta));
        // regenerating an existing account works too
        QVERIFY(CrearUsuarioConexion(db(), QStringLiteral("localhost"), 3306, m_db.nombre(), true));

        QSqlQuery g(db());
        QVERIFY(g.exec(QStringLiteral("SHOW GRANTS FOR %1").arg(SqlStr(cuenta))));
        QStringList grants;
        while (g.next())
            grants << g.value(0).toString();
        QVERIFY(!grants.join(u'\n').contains(QStringLiteral("FILE")));
        QVERIFY(grants.join(u'\n').contains(
            QStringLiteral("DELETE ON `%1`.`cobroconftrfbco`").arg(m_db.nombre()), Qt::CaseInsensitive));
        QVERIFY(!ExisteTablaEn(db(), m_db.nombre(), QStringLiteral("Grf_x_Empresa")));

        {
            QSqlDatabase c
                = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("tst_cuenta"));
            c.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + NvTestDb::socketPath());
            c.setUserName(cuenta);
            c.setPassword(clave);
            c.setDatabaseName(m_db.nombre());
            QVERIFY2(c.open(), qPrintable(c.lastError().text()));
            QSqlQuery q(c);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Empresas")));
            QVERIFY(!q.exec(QStringLiteral("DROP TABLE Empresas")));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tst_cuenta"));
        QVERIFY(EliminarUsuarioConexion(db(), m_db.nombre()));
        QVERIFY(!ExisteCuentaMySQL(db(), cuenta));
    }

    // Lines of fixed positions reach the registry through the loading table's trigger, also on a
    // second import (the loading table is made again with its trigger).
    void importarPadronCuit()
    {
        RegistroMensajes registro;
        const bool existia = ListaEsquemasZt(db()).contains(QStringLiteral("ztafip"));
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("padron.txt"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("20999999996"
            + QByteArray("PE\xd1"
                         "A JOSE")
                  .leftJustified(30, ' ')
            + "NIACNISN 00\r\n");
        f.write("\r\n");
        f.write("27999999993CORTA\n");
        f.close();
        QCOMPARE(ImportarPadronCuit(db(), archivo, true), qint64(2));
        QCOMPARE(ImportarPadronCuit(db(), archivo, true), qint64(2));
        QVERIFY2(registro.vacio(), qPrintable(registro.textos().join(u'\n')));
        QCOMPARE(m_db.valor(QStringLiteral(
                                "SELECT CONCAT(COUNT(*), '|', MAX(Denominacion), '|', MAX(Ganancias), '|', "
                                "MAX(IVA), '|', MAX(EsEmpleador), '|', MAX(Publicacion) = CURDATE()) "
                                "FROM ztafip.AfipPadronCuit WHERE CUIT = '20999999996'"))
                     .toString(),
            QStringLiteral("2|PE\u00d1A JOSE|NI|AC|N|1"));
        QCOMPARE(m_db.valor(QStringLiteral("SELECT CONCAT(Denominacion, '|', IFNULL(Ganancias, '')) "
                                           "FROM ztafip.AfipPadronCuit WHERE CUIT = '27999999993' LIMIT 1"))
                     .toString(),
            QStringLiteral("CORTA|"));
        if (existia)
            exec(QStringLiteral(
                "DELETE FROM ztafip.AfipPadronCuit WHERE CUIT IN ('20999999996', '27999999993')"));
        else
            exec(QStringLiteral("DROP DATABASE ztafip"));
    }

    // The tool opens on the chosen database with the account buttons following the row.
    void pantalla()
    {
        RegistroMensajes registro;
        QVERIFY(exec(QStringLiteral("USE `%1`").arg(m_db.nombre())));
        std::unique_ptr<QDialog> f(CrearFrmBasesYTablas(db()));
        f->show();
        auto* lista = f->findChild<QComboBox*>(QStringLiteral("CmbDatabases"));
        auto* crear = f->findChild<QPushButton*>(QStringLiteral("BtnCrearUsuarioConexion"));
        auto* eliminar = f->findChild<QPushButton*>(QStringLiteral("BtnEliminarUsuarioConexion"));
        auto* noZt = f->findChild<QCheckBox*>(QStringLiteral("ChkNoCreaZtTables"));
        QVERIFY(lista && crear && eliminar && noZt);
        QVERIFY(noZt->isChecked());
        QCOMPARE(lista->itemText(0), NingunaBase);

        // the test database is not a product database, so the list starts on no database
        QCOMPARE(lista->currentText(), NingunaBase);
        QVERIFY(!crear->isEnabled());
        QVERIFY(!eliminar->isEnabled());

        lista->addItem(m_db.nombre());
        lista->setCurrentIndex(lista->count() - 1);
        QCOMPARE(f->windowTitle(), QStringLiteral("Bases de Datos y Tablas - USING ") + m_db.nombre());
        QCOMPARE(crear->isEnabled(), !ExisteCuentaMySQL(db(), CuentaConexion(m_db.nombre())));
        QCOMPARE(eliminar->isEnabled(), !crear->isEnabled());

        // "Crear" with an empty name box shows the Part's message and creates nothing
        auto* nombre = f->findChild<QLineEdit*>(QStringLiteral("EdtNombreDB"));
        auto* btnCrear = f->findChild<QPushButton*>(QStringLiteral("BtnCrearDB"));
        QVERIFY(nombre && btnCrear);
        nombre->clear();
        btnCrear->click();
        QCOMPARE(registro.ultimo().texto, QStringLiteral("Debe Especificar un Nombre de Database."));
        nombre->setText(m_db.nombre());
        btnCrear->click();
        QCOMPARE(registro.ultimo().texto, QStringLiteral("Esa DataBase ya existe !!! "));
        nombre->setText(QStringLiteral("dvx00_a b"));
        btnCrear->click();
        QVERIFY(registro.ultimo().texto.startsWith(QStringLiteral("Nombre de DataBase inválido")));
    }
};

QTEST_MAIN(TstBasesYTablas)
#include "tst_BasesYTablas.moc"
