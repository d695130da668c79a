/*
 * Checks the application log and the text-file helpers under it, by writing to a temporary folder
 * and reading the raw bytes back. The log functions work on one current file name, set with
 * fijarArchivoLog, so it is pointed at a fresh path before each test. Lines are Windows-1252, end
 * in CR LF and begin with a time to the minute; most comparisons strip that time because it comes
 * from the clock. Further tests cover write failures and the choice of the default log name.
 */
#include "Cp1252.h"
#include "Txt.h"
#include "qmkLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that can't be opened gives a marker text instead of empty bytes, so a comparison with an
// empty log can't pass for a missing one.
QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<sin archivo>");
    return f.readAll();
}

// Replaces the whole content; the file is flushed and closed when f goes out of scope, before the
// code under test opens it. A failed QVERIFY here returns from this helper only: the test is
// marked failed but its caller goes on.
void escribirBytes(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// "yy-mm-dd HH:MM - " of the current time, read back from a line.
const QRegularExpression kPrefijo(QStringLiteral("^(\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d) - "));

} // namespace

class TstQmkLog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the log under test, the same for each test; the folder lasts for the whole run.
    QString m_log;

    // Lines of the log without their times, which come from the clock.
    QStringList lineasSinHora()
    {
        QStringList lineas;
        const QString texto = DesdeCp1252(leer(m_log));
        for (const QString& linea : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const auto m = kPrefijo.match(linea);
            // A line without the time prefix is kept and marked, so it breaks the comparison
            // instead of slipping by. "24-03-14 18:00 - anterior" loses its first 17 characters
            // and becomes "anterior".
            lineas << (m.hasMatch() ? linea.mid(m.capturedLength())
                                    : QStringLiteral("<mal formada> ") + linea);
        }
        return lineas;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Runs before each test. The file is removed so that tests start without a log, and the name
    // is set again because closing the log clears it and one test points it elsewhere.
    void init()
    {
        m_log = m_dir.filePath(QStringLiteral("norvaxa.Log"));
        QFile::remove(m_log);
        fijarArchivoLog(m_log);
    }

    void lineaConHoraDada()
    {
        // The seconds are dropped, not rounded: 9:07:59 is written as 09:07. The euro sign checks
        // the encoding, being the single byte 0x80 in Windows-1252.
        EscribirLog(QStringLiteral("Cobro 15 €"), QDateTime(QDate(2024, 3, 15), QTime(9, 7, 59)));
        const QByteArray bytes = leer(m_log);
        // The missing log is created first, beginning with the start line; Windows-1252 and CR LF.
        QVERIFY2(bytes.endsWith("\r\n24-03-15 09:07 - Cobro 15 \x80\r\n"), bytes.constData());
        QCOMPARE(lineasSinHora(),
            QStringList({ QStringLiteral("Inici\u00f3 Aplicaci\u00f3n."), QStringLiteral("Cobro 15 €") }));
        QVERIFY(bytes.contains("Inici\xf3 Aplicaci\xf3n.\r\n"));
    }

    void horaVaciaEsLaActual_data()
    {
        QTest::addColumn<QDateTime>("hora");
        // Both rows count as "no time given": an invalid QDateTime and midnight of 1899-12-30, the
        // zero of OLE Automation dates.
        QTest::newRow("nula") << QDateTime();
        QTest::newRow("1899-12-30") << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    }

    void horaVaciaEsLaActual()
    {
        QFETCH(QDateTime, hora);
        // The clock is read before and after the write, so the logged time must lie between the
        // two even if the minute changes meanwhile.
        const QDateTime antes = QDateTime::currentDateTime();
        EscribirLog(QStringLiteral("evento"), hora);
        const QDateTime despues = QDateTime::currentDateTime();
        const QString ultima
            = QString::fromLatin1(leer(m_log)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).last();
        const auto m = kPrefijo.match(ultima);
        QVERIFY2(m.hasMatch(), qPrintable(ultima));
        QCOMPARE(ultima.mid(m.capturedLength()), QStringLiteral("evento"));
        // The century is put back before parsing because the log keeps only two digits of the
        // year.
        const QDateTime escrita
            = QDateTime::fromString(QStringLiteral("20") + m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm"));
        QVERIFY(escrita.isValid());
        // The log has no seconds, so the lower bound is cut to the minute: a write at 10:15:42
        // reads back as 10:15:00, which is earlier than the moment taken before it.
        const QDateTime minutoAntes(antes.date(), QTime(antes.time().hour(), antes.time().minute()));
        QVERIFY2(escrita >= minutoAntes && escrita <= despues, qPrintable(ultima));
    }

    void iniciarVaciaElLog()
    {
        escribirBytes(m_log, "restos de otra vez\r\n");
        // Starting the log this way discards what was there, whereas abrirLogAplicacion, tested
        // below, adds to it.
        IniciarLog();
        QCOMPARE(lineasSinHora(), QStringList({ QStringLiteral("Inici\u00f3 Aplicaci\u00f3n.") }));
    }

    void logBorradoSeRecrea()
    {
        abrirLogAplicacion();
        EscribirLog(QStringLiteral("uno"));
        // Removed between two writes: the second one must make the file again, start line
        // included, and "uno" is lost with the old file.
        QVERIFY(QFile::remove(m_log));
        EscribirLog(QStringLiteral("dos"));
        QCOMPARE(lineasSinHora(),
            QStringList({ QStringLiteral("Inici\u00f3 Aplicaci\u00f3n."), QStringLiteral("dos") }));
    }

    void sesionesSeAcumulan()
    {
        escribirBytes(m_log, "24-03-14 18:00 - anterior\r\n");
        abrirLogAplicacion();
        EscribirLog(QStringLiteral("en curso"));
        QVERIFY(cerrarLogAplicacion());
        QCOMPARE(lineasSinHora(),
            QStringList({ QStringLiteral("anterior"), QStringLiteral("Inici\u00f3 Aplicaci\u00f3n."),
                QStringLiteral("en curso"), QStringLiteral("Finaliz\u00f3 Aplicaci\u00f3n.") }));

        // The end clears the name; with no log there, the end writes nothing.
        fijarArchivoLog(m_log);
        QVERIFY(QFile::remove(m_log));
        QVERIFY(cerrarLogAplicacion());
        QVERIFY(!QFile::exists(m_log));
    }

    void fallosDeEscritura()
    {
        const QString sinCarpeta = m_dir.filePath(QStringLiteral("no-existe/norvaxa.Log"));
        fijarArchivoLog(sinCarpeta);
        QVERIFY_THROWS_EXCEPTION(ErrorArchivo, IniciarLog());
        QVERIFY_THROWS_EXCEPTION(ErrorArchivo, EscribirLog(QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(ErrorArchivo, abrirLogAplicacion());
        // A directory where the file should be.
        fijarArchivoLog(m_dir.path());
        // Closing reports failure through its result, unlike the calls above, which throw.
        QVERIFY(!cerrarLogAplicacion());
        // Caught by hand because the message is checked too: it has to name the file that failed.
        try {
            AgregarLineaArchivo(sinCarpeta, QStringLiteral("x"));
            QFAIL("sin error");
        } catch (const ErrorArchivo& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(sinCarpeta), e.what());
        }
        QVERIFY_THROWS_EXCEPTION(ErrorArchivo, CrearArchivoTexto(sinCarpeta));
    }

    void nombrePorDefecto_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("log");
        QTest::newRow("linux") << "Sistema/norvaxa"
                               << "Sistema/norvaxa.Log";
        QTest::newRow("exe") << "Sistema/Norvaxa.EXE"
                             << "Sistema/Norvaxa.Log";
        // Only the ending of the program's name is replaced; ".exe" inside the folder name stays.
        QTest::newRow("exe en la carpeta") << "Sistema.exe.d/prog.exe"
                                           << "Sistema.exe.d/prog.Log";
        // The folder "falta" is never created, so the log goes to the data folder under the
        // program's name.
        QTest::newRow("carpeta inexistente") << "falta/norvaxa"
                                             << "datos/norvaxa.Log";
    }

    void nombrePorDefecto()
    {
        QFETCH(QString, programa);
        QFETCH(QString, log);
        QDir raiz(m_dir.filePath(QStringLiteral("por-defecto")));
        QVERIFY(raiz.mkpath(QStringLiteral("Sistema")));
        QVERIFY(raiz.mkpath(QStringLiteral("Sistema.exe.d")));
        const QString datos = raiz.filePath(QStringLiteral("datos"));
        QCOMPARE(archivoLogPorDefecto(raiz.filePath(programa), datos), raiz.filePath(log));
    }

    void archivosDeTexto()
    {
        const QString archivo = m_dir.filePath(QStringLiteral("export.txt"));
        QFile::remove(archivo);
        AgregarLineaArchivo(archivo, QStringLiteral("Año;Pérez"));
        QCOMPARE(leer(archivo), QByteArray("A\xf1o;P\xe9rez\r\n"));
        // An empty text still writes its line end, hence the two CR LF pairs in a row below.
        AgregarLineaArchivo(archivo, QString());
        AgregarLineaArchivo(archivo, QStringLiteral("fin"));
        QCOMPARE(leer(archivo), QByteArray("A\xf1o;P\xe9rez\r\n\r\nfin\r\n"));
        // On an existing file this empties it.
        CrearArchivoTexto(archivo);
        QVERIFY(QFile::exists(archivo));
        QCOMPARE(leer(archivo), QByteArray());
    }

    // Clears the shared name so that it doesn't go on pointing into the temporary folder, which is
    // deleted with this object.
    void cleanupTestCase() { fijarArchivoLog(QString()); }
};

QTEST_GUILESS_MAIN(TstQmkLog)
#include "tst_qmkLog.moc"
