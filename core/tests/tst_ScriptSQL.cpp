/*
 * Checks how an SQL script is cut into statements and what happens when it runs, one statement at
 * a time or as a block, on a live test database. SepararSentencias is tested on text alone, with a
 * table of scripts and expected pieces. The execution tests compare the ResultadoScript
 * (statements finished, then the number, line and error of the one that failed) with what the
 * tables really hold. The slots share one connection, so a slot that creates a table also drops
 * it, and the editor and debugger hooks are cleared after use.
 */
#include "NvTestDb.h"
#include "ScriptSQL.h"

#include <QtTest>

class TstScriptSQL : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_scriptsql") };

    // The table name is pasted into the statement unquoted, so pass plain literal names.
    int contar(const QString& tabla)
    {
        return m_db.valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }

private slots:
    void initTestCase() { NV_REQUIRE_DB(m_db); }

    // Expected pieces carry no delimiter, no surrounding blanks and no ordinary comments. The rows
    // differ in what may hide a semicolon or change the delimiter.
    void separa_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("esperado");

        QTest::newRow("dos sentencias") << "SELECT 1;\nSELECT 2;" << QStringList { "SELECT 1", "SELECT 2" };
        QTest::newRow("ultima sin delimitador")
            << "SELECT 1; SELECT 2" << QStringList { "SELECT 1", "SELECT 2" };
        // Five delimiters but one statement: pieces that are empty after trimming are dropped, not
        // sent to the server as empty queries.
        QTest::newRow("vacias fuera") << ";; SELECT 1;;\n;" << QStringList { "SELECT 1" };
        QTest::newRow("; entre comillas simples")
            << "SELECT 'a;b'; SELECT 2" << QStringList { "SELECT 'a;b'", "SELECT 2" };
        QTest::newRow("; entre comillas dobles") << "SELECT \"a;b\";" << QStringList { "SELECT \"a;b\"" };
        QTest::newRow("; entre acentos graves")
            << "SELECT 1 AS `x;y`;" << QStringList { "SELECT 1 AS `x;y`" };
        // After C++ unescaping the script holds 'it\'s;'. The backslash escapes the inner quote,
        // so the literal is still open when the semicolon arrives.
        QTest::newRow("comilla con barra")
            << "SELECT 'it\\'s;'; SELECT 2" << QStringList { "SELECT 'it\\'s;'", "SELECT 2" };
        // The opposite case: the script holds 'a\\', where the first backslash escapes the second,
        // so the next quote does close the literal and the semicolon splits.
        QTest::newRow("barra doble antes del cierre")
            << "SELECT 'a\\\\'; SELECT 2" << QStringList { "SELECT 'a\\\\'", "SELECT 2" };
        // A doubled quote stands for one quote inside the literal. Closing and reopening at that
        // point gives the same cut, because no character lies between the two.
        QTest::newRow("comilla duplicada") << "SELECT 'it''s;'; SELECT \"x\"\"y;\";"
                                           << QStringList { "SELECT 'it''s;'", "SELECT \"x\"\"y;\"" };
        // Inside backquotes a backslash is an ordinary character, so the name closes right after
        // it. Treating it as an escape would swallow the rest of the script.
        QTest::newRow("barra no escapa en acento grave")
            << "SELECT 1 AS `a\\`; SELECT 2" << QStringList { "SELECT 1 AS `a\\`", "SELECT 2" };
        QTest::newRow("comentario --") << "-- uno; dos\nSELECT 1; -- fin;\n" << QStringList { "SELECT 1" };
        // Two dashes open a comment only when a blank follows; here they are a subtraction and a
        // sign, 3 - (-1).
        QTest::newRow("-- sin blanco no es comentario") << "SELECT 3--1;" << QStringList { "SELECT 3--1" };
        QTest::newRow("comentario #") << "# x;y\nSELECT 1 # z;\n;" << QStringList { "SELECT 1" };
        // The removed comment leaves a blank behind, otherwise SELECT and 1 would join into one
        // word. The second comment spans two lines and yields no statement of its own.
        QTest::newRow("comentario de bloque")
            << "SELECT/* ; */1; /* solo\n;comentario */" << QStringList { "SELECT 1" };
        QTest::newRow("comentario ejecutable se conserva")
            << "SELECT 1 /*!100000 + 1 */;" << QStringList { "SELECT 1 /*!100000 + 1 */" };
        QTest::newRow("comentario dentro de comillas es texto")
            << "SELECT '-- a', '/* b */', '# c';" << QStringList { "SELECT '-- a', '/* b */', '# c'" };
        // DELIMITER lines steer the splitter and never appear in the output. While // is in force
        // the semicolons of the body are plain text, which keeps the routine in one piece.
        QTest::newRow("DELIMITER con cuerpo")
            << "DROP FUNCTION IF EXISTS f;\nDELIMITER //\nCREATE FUNCTION f() RETURNS INT\nBEGIN\n"
               "  DECLARE x INT;\n  SET x = 1;\n  RETURN x;\nEND //\nDELIMITER ;\nSELECT f();"
            << QStringList { "DROP FUNCTION IF EXISTS f",
                   "CREATE FUNCTION f() RETURNS INT\nBEGIN\n  DECLARE x INT;\n  SET x = 1;\n  RETURN x;\nEND",
                   "SELECT f()" };
        // The command is recognised in lower case and after leading blanks. Under $$ the first two
        // SELECTs form one piece.
        QTest::newRow("delimiter en minusculas y $$")
            << "delimiter $$\nSELECT 1; SELECT 2$$\n  DELIMITER ;\nSELECT 3;"
            << QStringList { "SELECT 1; SELECT 2", "SELECT 3" };
        // DELIMITER counts only where a statement would begin. Here SELECT 1 is still open, so the
        // line is part of its text and the semicolon remains the delimiter.
        QTest::newRow("DELIMITER dentro de sentencia no cambia")
            << "SELECT 1\nDELIMITER //\n;" << QStringList { "SELECT 1\nDELIMITER //" };
        // An unclosed quote takes everything up to the end of the script, including the semicolon,
        // and the piece is still returned.
        QTest::newRow("comilla sin cerrar llega al final")
            << "SELECT 'abc; SELECT 2" << QStringList { "SELECT 'abc; SELECT 2" };
    }

    void separa()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, esperado);
        QStringList obtenido;
        for (const SentenciaSQL& s : SepararSentencias(script))
            obtenido << s.texto;
        QCOMPARE(obtenido, esperado);
    }

    void lineasDeCadaSentencia()
    {
        const auto s = SepararSentencias(QStringLiteral("-- c\n\nSELECT 1;\n/* a\nb */ SELECT\n2;"));
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0].linea, 3);
        QCOMPARE(s[1].linea, 5);
    }

    void paraEnLaTerceraSentencia()
    {
        const QString script = QStringLiteral("CREATE TABLE t1 (a INT);\n"
                                              "INSERT INTO t1 VALUES (1);\n"
                                              "INSERT INTO tabla_que_no_existe VALUES (2);\n"
                                              "INSERT INTO t1 VALUES (3);\n");
        ResultadoScript r;
        QVERIFY(!EjecutaScriptSQL(m_db.db(), script, false, 0, &r));
        // sentencias counts those that finished, while nroSentencia is the 1-based position of the
        // one that failed, so they differ by one here.
        QCOMPARE(r.sentencias, 2);
        QCOMPARE(r.nroSentencia, 3);
        QCOMPARE(r.linea, 3);
        QCOMPARE(r.sentencia, QStringLiteral("INSERT INTO tabla_que_no_existe VALUES (2)"));
        QCOMPARE(r.nroError, 1146); // table doesn't exist
        QVERIFY(r.mensaje().contains(QStringLiteral("tabla_que_no_existe")));
        QVERIFY(r.mensaje().startsWith(QStringLiteral("Error 1146 en la sentencia 3")));
        // no transaction: what ran before the failure stays, nothing after it ran
        QCOMPARE(contar(QStringLiteral("t1")), 1);
        QVERIFY(m_db.exec(QStringLiteral("DROP TABLE t1")));
    }

    // Under a delimiter of its own a chunk may hold several statements: a failure after the first
    // one still fails the script, with the chunk and the server's error.
    void fallaDentroDeUnTrozoConDelimiter()
    {
        const QString script = QStringLiteral("CREATE TABLE t2 (a INT);\n"
                                              "DELIMITER //\n"
                                              "INSERT INTO t2 VALUES (1); INSERT INTO otra_que_no_existe VALUES (2)//\n"
                                              "DELIMITER ;\n"
                                              "INSERT INTO t2 VALUES (3);\n");
        ResultadoScript r;
        QVERIFY(!EjecutaScriptSQL(m_db.db(), script, false, 0, &r));
        QCOMPARE(r.sentencias, 1);
        QCOMPARE(r.nroSentencia, 2);
        QCOMPARE(r.nroError, 1146);
        QVERIFY(r.sentencia.contains(QStringLiteral("otra_que_no_existe")));
        // The single row comes from the first INSERT of the failed chunk. Had the script gone on
        // after the failure, the last INSERT would make it 2.
        QCOMPARE(contar(QStringLiteral("t2")), 1);
        QVERIFY(m_db.exec(QStringLiteral("DROP TABLE t2")));
    }

    void rutinaConDelimiterEsUnaSentencia()
    {
        const QString script = QStringLiteral("DROP FUNCTION IF EXISTS Doble;\n"
                                              "DELIMITER //\n"
                                              "CREATE FUNCTION Doble(v INT) RETURNS INT DETERMINISTIC\n"
                                              "BEGIN\n"
                                              "  DECLARE r INT; -- ; in a comment\n"
                                              "  SET r = v * 2; /* ; */\n"
                                              "  RETURN IF(';' = ';', r, 0);\n"
                                              "END //\n"
                                              "DELIMITER ;\n");
        ResultadoScript r;
        QVERIFY2(EjecutaScriptSQL(m_db.db(), script, false, 0, &r), qPrintable(r.mensaje()));
        QCOMPARE(r.sentencias, 2);
        QCOMPARE(m_db.valor(QStringLiteral("SELECT Doble(21)")).toInt(), 42);
    }

    // Sent together, a script still stops at its first failure and names it as one by one would:
    // its number (a CALL answers with more results than one), its line, the server's error, and
    // what ran before it stays applied.
    void enBloque_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("sentencias");
        QTest::addColumn<int>("nroSentencia"); // 0: the script runs whole
        QTest::addColumn<int>("linea");
        QTest::addColumn<int>("nroError");
        QTest::addColumn<int>("suma"); // of tb.a afterwards

        // The sum traces what ran: 1 becomes 2 with the UPDATE, then 3 is added, giving 5.
        QTest::newRow("entero") << QStringLiteral("INSERT INTO tb (a) VALUES (1);\nUPDATE tb SET a = a + 1;\n"
                                                 "SELECT 5;\nINSERT INTO tb (a) VALUES (3);")
                                << 4 << 0 << 0 << 0 << 5;
        QTest::newRow("falla la primera") << QStringLiteral("INSERT INTO no_existe VALUES (1);\nINSERT INTO tb (a) VALUES (1);")
                                          << 0 << 1 << 1 << 1146 << 0;
        QTest::newRow("falla la tercera")
            << QStringLiteral("INSERT INTO tb (a) VALUES (1);\nSELECT 2;\n\nINSERT INTO no_existe VALUES (2);\n"
                              "INSERT INTO tb (a) VALUES (4);")
            << 2 << 3 << 4 << 1146 << 1;
        // Each call returns two result sets and adds 10, so the sum is 10 + 1 + 10 = 21. Counting
        // results instead of statements would report a number beyond 4.
        QTest::newRow("una llamada en medio")
            << QStringLiteral("CALL pb_dos();\nINSERT INTO tb (a) VALUES (1);\nCALL pb_dos();\n"
                              "INSERT INTO tb (a) VALUES (x);\nINSERT INTO tb (a) VALUES (100);")
            << 3 << 4 << 4 << 1054 << 21;
        QTest::newRow("falla la llamada") << QStringLiteral("INSERT INTO tb (a) VALUES (1);\nCALL pb_no_existe();")
                                          << 1 << 2 << 2 << 1305 << 1;
        QTest::newRow("texto fuera de latin1")
            << QStringLiteral("INSERT INTO tb (a) VALUES (1);\nINSERT INTO tb (a, t) VALUES (2, 'a\u2713');\n"
                              "INSERT INTO tb (a) VALUES (4);")
            << 1 << 2 << 2 << 1366 << 1;
        QTest::newRow("con delimiter, una por una")
            << QStringLiteral("INSERT INTO tb (a) VALUES (1);\nDELIMITER //\n"
                              "INSERT INTO tb (a) VALUES (2); INSERT INTO no_existe VALUES (2)//\nDELIMITER ;\n"
                              "INSERT INTO tb (a) VALUES (4);")
            << 1 << 2 << 3 << 1146 << 3;
    }

    void enBloque()
    {
        QFETCH(QString, script);
        QFETCH(int, sentencias);
        QFETCH(int, nroSentencia);
        QFETCH(int, linea);
        QFETCH(int, nroError);
        QFETCH(int, suma);
        QVERIFY(m_db.exec(QStringLiteral("CREATE TABLE tb (a INT, t VARCHAR(10))")));
        QVERIFY(m_db.exec(QStringLiteral(
            "CREATE PROCEDURE pb_dos() BEGIN SELECT 1; SELECT 2; INSERT INTO tb (a) VALUES (10); END")));
        const ResultadoScript r = EjecutarScriptEnBloque(m_db.db(), script);
        const int hecha = m_db.valor(QStringLiteral("SELECT IFNULL(SUM(a), 0) FROM tb")).toInt();
        // The sum is read first and the objects are dropped before the comparisons. A failed
        // QCOMPARE leaves the slot at once, and the next row could not create the table again.
        QVERIFY(m_db.exec(QStringLiteral("DROP TABLE tb")));
        QVERIFY(m_db.exec(QStringLiteral("DROP PROCEDURE pb_dos")));
        QCOMPARE(r.ok, nroSentencia == 0);
        QCOMPARE(r.sentencias, sentencias);
        QCOMPARE(r.nroSentencia, nroSentencia);
        QCOMPARE(r.linea, linea);
        QCOMPARE(r.nroError, nroError);
        QCOMPARE(hecha, suma);
        if (nroSentencia != 0)
            QCOMPARE(r.sentencia, SepararSentencias(script).at(nroSentencia - 1).texto);
        // The connection answers the next statement: no result was left unread.
        QCOMPARE(m_db.valor(QStringLiteral("SELECT 7")).toInt(), 7);
    }

    void modos()
    {
        // empty text in mode 0: nothing runs, nothing fails
        ResultadoScript r;
        QVERIFY(EjecutaScriptSQL(m_db.db(), QStringLiteral("  \n"), false, 0, &r));
        QCOMPARE(r.sentencias, 0);

        const QString crear = QStringLiteral("CREATE TABLE t_modo (a INT)");
        // mode 1 without an editor, and with the editor cancelled: nothing runs
        SetEditorScriptSQL({});
        QVERIFY(EjecutaScriptSQL(m_db.db(), crear, false, 1));
        SetEditorScriptSQL([](QString&) { return false; });
        QVERIFY(EjecutaScriptSQL(m_db.db(), crear, false, 1));
        // SHOW TABLES gives no row for a missing table, hence the invalid value. Both earlier
        // calls returned true, so their result alone cannot tell that nothing ran.
        QVERIFY(!m_db.valor(QStringLiteral("SHOW TABLES LIKE 't_modo'")).isValid());

        // mode 1 with OK runs the edited text
        SetEditorScriptSQL([](QString& t) {
            // The editor changes the text through the reference. The leading semicolon is needed
            // because the CREATE has no delimiter at its end.
            t += QStringLiteral(";INSERT INTO t_modo VALUES (7)");
            return true;
        });
        QVERIFY(EjecutaScriptSQL(m_db.db(), crear, false, 1));
        QCOMPARE(m_db.valor(QStringLiteral("SELECT SUM(a) FROM t_modo")).toInt(), 7);
        SetEditorScriptSQL({});

        // debug: each statement is shown before it runs; refusing one stops the script there
        QStringList vistas;
        // The hook accepts the first statement (size 1) and refuses the second (size 2). It holds
        // a reference to the local list, so it has to be removed before the slot ends.
        SetDepuradorScriptSQL([&vistas](const QString& s) {
            vistas << s;
            return vistas.size() < 2;
        });
        QVERIFY(!EjecutaScriptSQL(m_db.db(),
            QStringLiteral("INSERT INTO t_modo VALUES (1);INSERT INTO t_modo VALUES (2)"), true, 0, &r));
        SetDepuradorScriptSQL({});
        QCOMPARE(vistas.size(), 2);
        QCOMPARE(r.nroSentencia, 2);
        // The 7 from the edited script plus the accepted 1; the refused 2 is absent.
        QCOMPARE(m_db.valor(QStringLiteral("SELECT SUM(a) FROM t_modo")).toInt(), 8);
        QVERIFY(m_db.exec(QStringLiteral("DROP TABLE t_modo")));
    }
};

QTEST_GUILESS_MAIN(TstScriptSQL)
#include "tst_ScriptSQL.moc"
