// Writes carrying a text the database's character set cannot hold are refused before they reach
// the server, naming the column; texts it can hold (Windows-1252 as MariaDB's latin1) are written.

#include "CamposRegistro.h"
#include "ConsultaSQL.h"
#include "VolcadoQueryDebug.h"
#include "DtMod.h"
#include "FrmPrincipal.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "PeticionesSQL.h"
#include "ScriptSQL.h"
#include "qmkDBGrid.h"
#include "qmkGanchos.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

class TstConsultaSQL : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_consultasql") };

    QString fila(int id)
    {
        return m_db.valor(QStringLiteral("SELECT CONCAT(Nombre, '|', Domicilio) FROM T WHERE Id = %1").arg(id))
            .toString();
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY(m_db.exec("CREATE TABLE T (Id INT PRIMARY KEY, Nombre VARCHAR(40), Domicilio VARCHAR(40)) "
                          "CHARACTER SET latin1 COLLATE latin1_spanish_ci"));
        QVERIFY(m_db.exec("INSERT INTO T VALUES (1, 'Ana', 'Mitre 10')"));
    }

    void textoFueraDelJuegoDeCaracteres_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("caracter");
        QTest::newRow("UPDATE")
            << "UPDATE T SET Nombre = 'Ana', Domicilio:= 'Łódź 5' WHERE Id = 1" << QVariantList {}
            << "Domicilio"
            << "Ł";
        QTest::newRow("INSERT") << "INSERT INTO T(Id, Nombre, Domicilio) VALUES (2, 'José', 'Calle ✓')"
                                << QVariantList {} << "Domicilio"
                                << "✓";
        QTest::newRow("INSERT de varias filas")
            << "INSERT INTO T(Id, Nombre, Domicilio) VALUES (2, 'a', 'b'), (3, '中村', 'c')" << QVariantList {}
            << "Nombre"
            << "中";
        QTest::newRow("valores enlazados") << "INSERT INTO T(Id, Nombre, Domicilio) VALUES (?, ?, ?)"
                                           << QVariantList { 2, QStringLiteral("Eva"), QStringLiteral("Sol 😀") }
                                           << "Domicilio"
                                           << "😀";
        QTest::newRow("marcas con nombre")
            << "UPDATE T SET Domicilio = :dom, Nombre = :nom WHERE Id = 1"
            << QVariantList { QStringLiteral("Sur"), QStringLiteral("Zoë ł") } << "Nombre"
            << "ł";
    }

    void textoFueraDelJuegoDeCaracteres()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        QFETCH(QString, campo);
        QFETCH(QString, caracter);
        const QString antes = fila(1);
        RegistroMensajes registro;
        ConsultaSQL q(m_db.db(), QStringLiteral("Prueba"));
        bool ok = false;
        if (valores.isEmpty()) {
            ok = q.ejecutar(sql);
        } else {
            QVERIFY(q.preparar(sql));
            const bool conNombre = sql.contains(u':');
            for (int i = 0; i < valores.size(); ++i) {
                if (conNombre)
                    q.enlazar(i == 0 ? QStringLiteral(":dom") : QStringLiteral(":nom"), valores[i]);
                else
                    q.enlazar(i, valores[i]);
            }
            ok = q.ejecutarPreparada();
        }
        QVERIFY(!ok);
        QCOMPARE(registro.textos().size(), 1);
        QCOMPARE(registro.ultimo().texto,
            QStringLiteral("El campo %1 contiene el carácter \"%2\", que la Base de Datos no admite. No se graba.")
                .arg(campo, caracter));
        QCOMPARE(m_db.valor("SELECT COUNT(*) FROM T").toInt(), 1);
        QCOMPARE(fila(1), antes);

        // The script runner refuses it the same way, before running anything of it.
        if (valores.isEmpty()) {
            const ResultadoScript r = EjecutarScript(m_db.db(), sql + QStringLiteral(";"));
            QVERIFY(!r.ok);
            QCOMPARE(r.sentencias, 0);
            QVERIFY(r.error.contains(QStringLiteral("El campo ") + campo));
        }
    }

    // Everything Windows-1252 holds is the database's latin1: written and read back as typed. A
    // search for a text outside it is no write and is not refused.
    void textoDelJuegoDeCaracteres()
    {
        RegistroMensajes registro;
        ConsultaSQL q(m_db.db(), QStringLiteral("Prueba"));
        const QString texto = QStringLiteral("Peña “€” Œ…");
        QVERIFY(q.ejecutar(QStringLiteral("UPDATE T SET Domicilio = '%1' WHERE Id = 1").arg(texto)));
        QCOMPARE(fila(1), QStringLiteral("Ana|") + texto);
        QVERIFY(AvisoTextoFueraDeLatin1(QStringLiteral("SELECT Id FROM T WHERE Nombre = 'Łukasz'")).isEmpty());
        QVERIFY(registro.textos().isEmpty());
    }

    // A list's display formats as the grid shows them: real numbers in the money format, dates and
    // date-times in the mask given.
    void formatosDeCampos()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        QSqlQueryModel modelo;
        modelo.setQuery(QStringLiteral("SELECT CAST(2.675 AS DOUBLE) AS Importe, CAST(1234567.891 AS DOUBLE) AS Otro, "
                                       "DATE('2024-03-05') AS Fecha, TIMESTAMP('2024-03-05 17:04:00') AS Alta"),
            m_db.db());
        FormateaCamposReales(modelo);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), modelo);
        FormateaCamposFechaHora(QStringLiteral("dd/mm/yyyy hh:nn"), modelo);
        QTableView grilla;
        RegistrarGrilla(&grilla, false, &modelo);
        const QAbstractItemModel* vista = grilla.model();
        QCOMPARE(vista->index(0, 0).data().toString(), QStringLiteral("2,68"));
        QCOMPARE(vista->index(0, 1).data().toString(), QStringLiteral("1.234.567,89"));
        QCOMPARE(vista->index(0, 2).data().toString(), QStringLiteral("05/03/24"));
        QCOMPARE(vista->index(0, 3).data().toString(), QStringLiteral("05/03/2024 17:04"));
        LiberarGrillas();
        QLocale::setDefault(QLocale::c());
    }

    // A form's statements are dumped before they run, and only that form's; nothing without DtMod.
    void depuracionDeUnFormulario()
    {
        // The dumps go to the program's data folder, here a temporary one.
        QTemporaryDir dir;
        const QByteArray xdgAnterior = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        const QDir carpeta(CarpetaQueryDebug());
        QVERIFY(carpeta.path().startsWith(dir.path()));
        QWidget form;
        form.setObjectName(QStringLiteral("FrmPrueba"));
        const auto volcados = [&] { return carpeta.entryList({ QStringLiteral("*.Sql") }); };

        SetDebugQuerys(&form, true);
        ConsultaSQL(m_db.db(), QStringLiteral("FrmPrueba"), QStringLiteral("MyQ")).ejecutar(QStringLiteral("SELECT 1"));
        QVERIFY(volcados().isEmpty());

        CreaDtMod();
        SetDebugQuerys(&form, true);
        ConsultaSQL(m_db.db(), QStringLiteral("FrmPrueba"), QStringLiteral("MyQ")).ejecutar(QStringLiteral("SELECT 2"));
        ConsultaSQL(m_db.db(), QStringLiteral("FrmOtro"), QStringLiteral("MyQ")).ejecutar(QStringLiteral("SELECT 3"));
        QCOMPARE(volcados().size(), 1);
        QVERIFY(volcados().first().startsWith(QStringLiteral("FrmPrueba_MyQ_")));
        QFile f(carpeta.filePath(volcados().first()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("SELECT 2"));
        f.close();
        QFile::remove(f.fileName());

        SetDebugQuerys(&form, false);
        ConsultaSQL(m_db.db(), QStringLiteral("FrmPrueba"), QStringLiteral("MyQ")).ejecutar(QStringLiteral("SELECT 4"));
        QVERIFY(volcados().isEmpty());
        LiberaDtMod();
        if (xdgAnterior.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdgAnterior);
    }

    // A text of several statements: each result in turn, a failing statement reported with the
    // owner and the server's error and nothing after it run; the connection answers afterwards.
    void variosResultados()
    {
        RegistroMensajes registro;
        {
            ConsultaSQL q(m_db.db(), QStringLiteral("Prueba"), QStringLiteral("MyQVarios"));
            QVERIFY(q.ejecutar(QStringLiteral("SELECT Nombre FROM T WHERE Id = 1;\nSELECT 2 UNION SELECT 3;\n"
                                              "UPDATE T SET Domicilio = 'Paz 5' WHERE Id = 1;")));
            QVERIFY(q.siguiente());
            QCOMPARE(q.valor(0).toString(), QStringLiteral("Ana"));
            QVERIFY(q.siguienteResultado());
            QVERIFY(q.siguiente() && q.siguiente());
            QCOMPARE(q.valor(0).toInt(), 3);
            QVERIFY(q.terminarResultados());
            QVERIFY(!q.siguienteResultado());
        }
        QCOMPARE(fila(1), QStringLiteral("Ana|Paz 5"));
        {
            ConsultaSQL q(m_db.db(), QStringLiteral("Prueba"), QStringLiteral("MyQVarios"));
            QVERIFY(q.ejecutar(QStringLiteral("UPDATE T SET Domicilio = 'Mitre 10' WHERE Id = 1;\n"
                                              "SELECT x FROM no_existe;\nUPDATE T SET Domicilio = 'Otra' WHERE Id = 1;")));
            QVERIFY(registro.textos().isEmpty());
            QVERIFY(!q.terminarResultados());
            QCOMPARE(q.error().nativeErrorCode(), QStringLiteral("1146"));
        }
        QCOMPARE(registro.textos().size(), 1);
        QVERIFY2(registro.ultimo().texto.contains(QStringLiteral("no_existe")), qPrintable(registro.ultimo().texto));
        // The first statement ran, the one after the failure did not; no result was left unread.
        QCOMPARE(fila(1), QStringLiteral("Ana|Mitre 10"));
        // Only the first result is read: the rest is drained when the query goes.
        {
            ConsultaSQL q(m_db.db(), QStringLiteral("Prueba"), QStringLiteral("MyQVarios"));
            QVERIFY(q.ejecutar(QStringLiteral("SELECT 1; SELECT 2; SELECT 3")));
        }
        QCOMPARE(m_db.valor(QStringLiteral("SELECT 7")).toInt(), 7);
    }

    // Columns found through the table built once answer as the record does: any letter case, the
    // first of two columns of one name, nothing for a missing one, a name with its table.
    void camposDelRegistro()
    {
        ConsultaSQL q(m_db.db(), QStringLiteral("Prueba"), QStringLiteral("MyQCampos"));
        QVERIFY(q.ejecutar(QStringLiteral("SELECT T.Id, T.Nombre, 'otro' AS Nombre, NULL AS Vacio, 2026 AS `Año` FROM T AS T "
                                          "WHERE T.Id = 1")));
        QVERIFY(q.siguiente());
        const QSqlRecord r = q.registro();
        const TCamposRegistro c(r);
        for (const QString& nombre : { QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), QStringLiteral("id"),
                 QStringLiteral("Vacio"), QStringLiteral("Falta"), QStringLiteral("T.Nombre"), QStringLiteral("AÑO") }) {
            QCOMPARE(c.valor(nombre), r.value(nombre));
            QCOMPARE(c.valor(nombre).isNull(), r.value(nombre).isNull());
        }
        QCOMPARE(c.valor(QLatin1String("nombre")).toString(), QStringLiteral("Ana"));
        QVERIFY(!c.valor(QLatin1String("Falta")).isValid());
        QCOMPARE(c.valor(QStringLiteral("año")).toInt(), 2026);
    }

    // Inside a transaction on a cluster node the statements of a text go one request each: the
    // results read as they would from one request, a failing statement is reported at once with
    // nothing after it run, and a script runs statement by statement. Outside the transaction they
    // share one request again.
    void variosResultadosEnCluster()
    {
        SetNodoDeClusterPrueba([](const QSqlDatabase&) { return true; });
        const auto restaurar = qScopeGuard([] { SetNodoDeClusterPrueba(nullptr); });
        RegistroMensajes registro;
        QVERIFY(PeticionMultipleSegura(m_db.db()));
        QVERIFY(EjecutaTransaccion(m_db.db(), QStringLiteral("Prueba"), [&] {
            if (PeticionMultipleSegura(m_db.db()))
                return false;
            ConsultaSQL q(m_db.db(), QStringLiteral("Prueba"), QStringLiteral("MyQVarios"));
            const quint64 antes = PeticionesSQLEnviadas();
            if (!q.ejecutar(QStringLiteral("SELECT Nombre FROM T WHERE Id = 1;\nSELECT 2 UNION SELECT 3;\n"
                                           "UPDATE T SET Domicilio = 'Paz 7' WHERE Id = 1;")))
                return false;
            const bool leidos = PeticionesSQLEnviadas() - antes == 3 && q.siguiente() && q.valor(0).toString() == u"Ana"
                && q.siguienteResultado() && q.siguiente() && q.siguiente() && q.valor(0).toInt() == 3
                && q.terminarResultados() && !q.siguienteResultado();
            if (!leidos)
                return false;
            ConsultaSQL f(m_db.db(), QStringLiteral("Prueba"), QStringLiteral("MyQVarios"));
            const bool falla = !f.ejecutar(QStringLiteral("UPDATE T SET Domicilio = 'Mitre 10' WHERE Id = 1;\n"
                                                          "SELECT x FROM no_existe;\nUPDATE T SET Domicilio = 'Otra' WHERE Id = 1;"))
                && f.error().nativeErrorCode() == u"1146";
            const quint64 antesScript = PeticionesSQLEnviadas();
            const ResultadoScript r = EjecutarScriptEnBloque(m_db.db(),
                QStringLiteral("UPDATE T SET Nombre = 'Eva' WHERE Id = 1; UPDATE T SET Nombre = 'Ana' WHERE Id = 1;"));
            return falla && r.ok && r.sentencias == 2 && PeticionesSQLEnviadas() - antesScript == 2;
        }));
        QCOMPARE(registro.textos().size(), 1);
        QVERIFY2(registro.ultimo().texto.contains(QStringLiteral("no_existe")), qPrintable(registro.ultimo().texto));
        QCOMPARE(fila(1), QStringLiteral("Ana|Mitre 10"));
        const quint64 antes = PeticionesSQLEnviadas();
        QVERIFY(EjecutarScriptEnBloque(m_db.db(), QStringLiteral("DO 1; DO 2;")).ok);
        QCOMPARE(PeticionesSQLEnviadas() - antes, quint64(1));
    }

    // The key each result inserted, whether the text's statements shared a request or went one each
    // (inside a transaction on a cluster node).
    void idInsertadoDeCadaResultado()
    {
        QVERIFY(m_db.exec("CREATE TABLE U (Id INT AUTO_INCREMENT PRIMARY KEY, a INT) AUTO_INCREMENT = 1000"));
        QVERIFY(m_db.exec("CREATE TABLE V (Id INT AUTO_INCREMENT PRIMARY KEY, a INT) AUTO_INCREMENT = 5000"));
        const auto restaurar = qScopeGuard([this] {
            SetNodoDeClusterPrueba(nullptr);
            m_db.exec("DROP TABLE U, V");
        });
        for (const bool cluster : { false, true }) {
            SetNodoDeClusterPrueba([cluster](const QSqlDatabase&) { return cluster; });
            QList<qint64> ids;
            QVERIFY(EjecutaTransaccion(m_db.db(), QStringLiteral("Prueba"), [&] {
                ConsultaSQL q(m_db.db(), QStringLiteral("Prueba"), QStringLiteral("MyQVarios"));
                if (!q.ejecutar(QStringLiteral("INSERT INTO U (a) VALUES (1);\nINSERT INTO V (a) VALUES (2);")))
                    return false;
                ids << q.idInsertado();
                if (!q.siguienteResultado())
                    return false;
                ids << q.idInsertado();
                return true;
            }));
            const qint64 u = m_db.valor(QStringLiteral("SELECT MAX(Id) FROM U")).toLongLong();
            const qint64 v = m_db.valor(QStringLiteral("SELECT MAX(Id) FROM V")).toLongLong();
            QCOMPARE(ids, QList<qint64>({ u, v }));
        }
    }

    // "Ejecutar Script SQL": typed in a multi-line editor; a failure names the statement, the
    // server's error and what already ran (and stays applied).
    void scriptDelUsuario()
    {
        RegistroMensajes registro;
        QString titulo;
        alAbrirse([&](QDialog* d) {
            titulo = d->windowTitle();
            hijo<QPlainTextEdit>(d, "MNota")->setPlainText(
                "CREATE TABLE s (a INT);\nINSERT INTO s VALUES (1);\nINSERT INTO s VALUES (2);\n"
                "INSERT INTO no_existe VALUES (3);\nINSERT INTO s VALUES (4);");
            pulsar(d, Qt::Key_F2);
        });
        QVERIFY(!EjecutarScriptSQLUsuario(m_db.db()));
        QCOMPARE(titulo, QStringLiteral("Ejecute Script SQL"));
        QCOMPARE(registro.textos().size(), 1);
        const QString texto = registro.ultimo().texto;
        QVERIFY2(texto.startsWith(QStringLiteral("Error 1146 en la sentencia 4 (línea 4)")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("INSERT INTO no_existe VALUES (3)")));
        QVERIFY(texto.contains(QStringLiteral("Las 3 sentencias anteriores se ejecutaron y quedan aplicadas.")));
        QCOMPARE(m_db.valor("SELECT SUM(a) FROM s").toInt(), 3);

        alAbrirse([](QDialog* d) {
            hijo<QPlainTextEdit>(d, "MNota")->setPlainText("INSERT INTO s VALUES (10);");
            pulsar(d, Qt::Key_F2);
        });
        QVERIFY(EjecutarScriptSQLUsuario(m_db.db()));
        QCOMPARE(registro.textos().size(), 1);
        QCOMPARE(m_db.valor("SELECT SUM(a) FROM s").toInt(), 13);
        QVERIFY(m_db.exec("DROP TABLE s"));
    }
};

QTEST_MAIN(TstConsultaSQL)
#include "tst_ConsultaSQL.moc"
