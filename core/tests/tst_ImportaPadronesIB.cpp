#include "BasesYTablas.h"
#include "ImportaPadronesIB.h"
#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "qmkCompress.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The registries go to a schema of this test's own: ztarba belongs to every test of the run.
class TstImportaPadronesIB : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_padronesib"), false };
    QTemporaryDir m_dir;
    QString m_base;

    QString archivo(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = m_dir.filePath(nombre);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(contenido);
        return ruta;
    }

    // Every row of the table, ordered, one text per row.
    QStringList filas(const QString& tabla)
    {
        QStringList r;
        QSqlQuery q(m_db.db());
        q.exec(QStringLiteral("SELECT CONCAT_WS('|', Publicacion, Desde, Hasta, CUIT, Clase, Alta_Baja, "
                              "CambioUltPer, IFNULL(Percepcion, '-'), IFNULL(Retencion, '-'), "
                              "IFNULL(GrupoPercepcion, '-'), IFNULL(GrupoRetencion, '-')) FROM %1.%2 "
                              "ORDER BY Desde, CUIT")
                   .arg(m_base, tabla));
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    QList<TResultadoPadronIB> importar(const QStringList& archivos)
    {
        return ImportarPadronesIB(m_db.db(), archivos, m_base);
    }

    // A month of ARBA: the perception file with the given lines (CUIT;rate) and an empty
    // withholding half.
    QString arbaMes(const QString& nombre, const QByteArray& mmaaaa, const QList<QByteArray>& filas)
    {
        const int mes = mmaaaa.left(2).toInt();
        const int anio = mmaaaa.mid(2).toInt();
        const QByteArray desde = "01" + mmaaaa;
        const QByteArray hasta = QDate(anio, mes, 1).addMonths(1).addDays(-1).toString("ddMMyyyy").toLatin1();
        QByteArray c;
        for (const QByteArray& f : filas)
            c += "P;25" + QDate(anio, mes, 1).addMonths(-1).toString("MMyyyy").toLatin1() + ';' + desde + ';'
                + hasta + ';' + f + ";C;N;N;1,00;00;\r\n";
        return archivo(nombre, c);
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY(m_dir.isValid());
        m_base = m_db.nombre() + QStringLiteral("_ib");
        QVERIFY(CrearZtArba(m_db.db(), m_base));
    }
    void cleanupTestCase()
    {
        if (!m_base.isEmpty())
            m_db.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_base);
    }
    void init()
    {
        QVERIFY(m_db.exec(QStringLiteral("DELETE FROM %1.ArbaIB").arg(m_base)));
        QVERIFY(m_db.exec(QStringLiteral("DELETE FROM %1.AgipIB").arg(m_base)));
    }

    // ARBA's two halves meet by CUIT; a CUIT in one half only keeps the other's columns empty.
    // Dates come as DDMMAAAA and rates with a decimal comma; blank lines are passed over.
    void arbaParFusionado()
    {
        RegistroMensajes registro;
        const QString per = archivo(QStringLiteral("PadronRGSPer032025.txt"),
            "P;25022025;01032025;31032025;20111111112;C;N;S;1,50;03;\r\n"
            "P;25022025;01032025;31032025;20222222223;D;B;N;0,00;00;\r\n\r\n");
        const QString ret = archivo(QStringLiteral("PadronRGSRet032025.txt"),
            "R;25022025;01032025;31032025;20111111112;C;N;S;0,75;12;\r\n"
            "R;25022025;01032025;31032025;30333333334;C;N;N;2,5;07;\r\n");
        const QList<TResultadoPadronIB> r = importar({ per, ret });
        QVERIFY2(registro.vacio(), qPrintable(registro.textos().join(u'\n')));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().padron, TPadronIB::Arba);
        QCOMPARE(r.first().desde, QDate(2025, 3, 1));
        QCOMPARE(r.first().lineas, qint64(4));
        QCOMPARE(filas(QStringLiteral("ArbaIB")),
            QStringList({ "2025-02-25|2025-03-01|2025-03-31|20111111112|C|N|S|1.500|0.750|3|12",
                "2025-02-25|2025-03-01|2025-03-31|20222222223|D|B|N|0.000|-|0|-",
                "2025-02-25|2025-03-01|2025-03-31|30333333334|C|N|N|-|2.500|-|7" }));
        QVERIFY(filas(QStringLiteral("AgipIB")).isEmpty());
    }

    // AGIP's file (Latin-1, the company's name last) goes to AgipIB with both rates of each line;
    // inside a .zip it is read the same way, next to an ARBA file of the same archive.
    void agipYZip()
    {
        RegistroMensajes registro;
        const QString agip = archivo(QStringLiteral("ARDJU008042025.txt"),
            "28032025;01042025;30042025;20111111112;D;S;N;3,00;1,50;01;02;PE\xd1"
            "A HNOS SA;\r\n"
            "28032025;01042025;30042025;27444444445;C;N;S;0,10;0,00;00;00;GOMEZ ANA\r\n");
        const QString per = archivo(QStringLiteral("PadronRGSPer042025.txt"),
            "P;25032025;01042025;30042025;20111111112;C;N;S;1,25;03;\n");
        const QString zip = m_dir.filePath(QStringLiteral("padrones.zip"));
        QVERIFY(ComprimirArchivos(QString(), kMetodoCompresionZip, zip, { agip, per }));
        const QList<TResultadoPadronIB> r = importar({ zip });
        QVERIFY2(registro.vacio(), qPrintable(registro.textos().join(u'\n')));
        QCOMPARE(r.size(), 2);
        QCOMPARE(filas(QStringLiteral("AgipIB")),
            QStringList({ "2025-03-28|2025-04-01|2025-04-30|20111111112|D|S|N|3.000|1.500|1|2",
                "2025-03-28|2025-04-01|2025-04-30|27444444445|C|N|S|0.100|0.000|0|0" }));
        QCOMPARE(filas(QStringLiteral("ArbaIB")),
            QStringList({ "2025-03-25|2025-04-01|2025-04-30|20111111112|C|N|S|1.250|-|3|-" }));
    }

    // A bad line anywhere stops the import with its file and line number, and nothing of the
    // registry is written (the good lines before it included).
    void lineaErronea_data()
    {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("campos de menos") << QByteArray("P;25022025;01032025;31032025;20111111112;C;N;S;1,50;")
                                         << "se esperaban 10 campos";
        QTest::newRow("régimen") << QByteArray("X;25022025;01032025;31032025;20111111112;C;N;S;1,50;03;")
                                 << "el régimen debe ser";
        QTest::newRow("otro régimen en el archivo")
            << QByteArray("R;25022025;01032025;31032025;20111111112;C;N;S;1,50;03;") << "el régimen no es el";
        QTest::newRow("fecha inválida") << QByteArray("P;31022025;01032025;31032025;20111111112;C;N;S;1,50;03;")
                                        << "la fecha de publicación";
        QTest::newRow("desde no es día 1") << QByteArray("P;25022025;02032025;31032025;20111111112;C;N;S;1,50;03;")
                                           << "la vigencia desde";
        QTest::newRow("otro período") << QByteArray("P;25032025;01042025;30042025;20111111112;C;N;S;1,50;03;")
                                      << "no es la del resto del padrón (01/03/2025)";
        QTest::newRow("CUIT corto") << QByteArray("P;25022025;01032025;31032025;2011111111;C;N;S;1,50;03;")
                                    << "el CUIT debe tener 11 dígitos";
        QTest::newRow("punto decimal") << QByteArray("P;25022025;01032025;31032025;20111111112;C;N;S;1.50;03;")
                                       << "la alícuota no es un número";
        QTest::newRow("marca vacía") << QByteArray("P;25022025;01032025;31032025;20111111112;C;;S;1,50;03;")
                                     << "las marcas de alta/baja";
    }
    void lineaErronea()
    {
        QFETCH(QByteArray, linea);
        QFETCH(QString, motivo);
        RegistroMensajes registro;
        const QString per = archivo(QStringLiteral("PadronRGSPer032025.txt"),
            "P;25022025;01032025;31032025;20999999996;C;N;S;1,50;03;\r\n\r\n" + linea + "\r\n");
        QVERIFY(importar({ per }).isEmpty());
        QCOMPARE(registro.entradas().size(), 1);
        const QString texto = registro.ultimo().texto;
        QVERIFY2(texto.startsWith(QStringLiteral("Archivo PadronRGSPer032025.txt, línea 3: ")), qPrintable(texto));
        QVERIFY2(texto.contains(motivo), qPrintable(texto));
        QVERIFY(filas(QStringLiteral("ArbaIB")).isEmpty());
    }

    // Importing a month again replaces it; a failed import of the next month keeps the last good
    // one, which goes away only once the next month has been loaded.
    void periodos()
    {
        RegistroMensajes registro;
        QCOMPARE(importar({ arbaMes("m1.txt", "032025", { "20111111112", "20222222223" }) }).size(), 1);
        QCOMPARE(importar({ arbaMes("m1b.txt", "032025", { "20222222223" }) }).size(), 1);
        QCOMPARE(filas(QStringLiteral("ArbaIB")).size(), 1);
        QVERIFY(filas(QStringLiteral("ArbaIB")).first().contains(QLatin1String("|20222222223|")));

        const QString malo = arbaMes("m2.txt", "042025", { "20111111112", "2011111111" });
        QVERIFY(importar({ malo }).isEmpty());
        QCOMPARE(registro.entradas().size(), 1);
        QCOMPARE(filas(QStringLiteral("ArbaIB")).size(), 1);
        QVERIFY(filas(QStringLiteral("ArbaIB")).first().contains(QLatin1String("|2025-03-01|")));

        registro.limpiar();
        QCOMPARE(importar({ arbaMes("m2b.txt", "042025", { "20111111112", "30333333334" }) }).size(), 1);
        QVERIFY2(registro.vacio(), qPrintable(registro.textos().join(u'\n')));
        const QStringList abril = filas(QStringLiteral("ArbaIB"));
        QCOMPARE(abril.size(), 2);
        for (const QString& f : abril)
            QVERIFY2(f.contains(QLatin1String("|2025-04-01|2025-04-30|")), qPrintable(f));
    }

    // A bad line after several batches have reached the server: the month already loaded stays
    // whole and nothing of the refused file remains.
    void lineaErroneaTrasVariosLotes()
    {
        RegistroMensajes registro;
        QCOMPARE(importar({ arbaMes("m5.txt", "052025", { "20111111112" }) }).size(), 1);
        QList<QByteArray> cuits;
        for (int i = 0; i < 9000; ++i)
            cuits << QByteArray::number(20000000000LL + i);
        cuits << "2011111111";
        QVERIFY(importar({ arbaMes("m6.txt", "062025", cuits) }).isEmpty());
        QCOMPARE(registro.textos(), QStringList { QStringLiteral("Archivo m6.txt, línea 9001: el CUIT debe tener 11 dígitos. No se importó el padrón.") });
        const QStringList quedan = filas(QStringLiteral("ArbaIB"));
        QCOMPARE(quedan.size(), 1);
        QVERIFY(quedan.first().contains(QLatin1String("|2025-05-01|")));
    }

    // A .rar cannot be read here: the user is told to extract it first; a file of neither
    // registry is named.
    void archivosNoLeidos()
    {
        RegistroMensajes registro;
        QVERIFY(importar({ archivo(QStringLiteral("ARDJU008042025.rar"), "Rar!\x1a\x07\x00") }).isEmpty());
        QVERIFY(registro.ultimo().texto.contains(QStringLiteral("extráigalo primero")));
        QVERIFY(importar({ archivo(QStringLiteral("otro.txt"), "hola;mundo;\n") }).isEmpty());
        QCOMPARE(registro.ultimo().texto, QStringLiteral("El archivo otro.txt no es un padrón de ARBA ni de AGIP."));
        QVERIFY(filas(QStringLiteral("ArbaIB")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstImportaPadronesIB)
#include "tst_ImportaPadronesIB.moc"
