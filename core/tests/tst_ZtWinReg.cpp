/*
 * Exercises the INI helpers, the per-user store behind TZTWinReg and a few system routines against
 * real files in a temporary folder and a store scope of its own. Qt Test calls init() before each
 * case, which removes the INI, empties the store and sets a fixed encryption key, so no case
 * depends on what an earlier one left. Cases write an INI with iniCon(), call the library and
 * compare results. Stored values are also checked through a separate QSettings on the same scope,
 * to see what was really saved. Process-wide hooks replace dialogs, program exit and beeps with
 * lambdas that record the calls.
 */
#include "Cp1252.h"
#include "LecturasEnCache.h"
#include "RegistroMensajes.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"
#include "qmkString.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// This pair must be the same in FijarAlcanceRegistro() and in each QSettings opened here,
// otherwise the cases would inspect a different store from the one TZTWinReg writes.
const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_ZtWinReg");

QByteArray leer(const QString& archivo)
{
    // A file that cannot be opened yields a marker text instead of empty bytes, so a failed
    // comparison shows the cause.
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

void escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    // QVERIFY returns from this helper only; the calling case is marked as failed but keeps
    // running. Truncate drops the previous content, so each call replaces the whole file.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TstZtWinReg : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_ini;

    // An INI file of the program section "Norvaxa" with the given lines (CR LF, Windows-1252).
    void iniCon(const QStringList& lineas)
    {
        escribir(m_ini, ACp1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    static void borrarRegistro()
    {
        // The sync comes before the file is removed: with no pending change left, the destructor
        // of s has nothing to write and does not bring the file back. rmdir() removes the folder
        // only if it is empty.
        QSettings s(kOrg, kApp);
        s.clear();
        s.sync();
        QFile::remove(s.fileName());
        QDir().rmdir(QFileInfo(s.fileName()).absolutePath());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The values of a real user are never touched: Qt's test locations plus a scope of our own.
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        m_ini = m_dir.filePath(QStringLiteral("norvaxa.ini"));
    }

    void init()
    {
        QFile::remove(m_ini);
        FijarArchivoIni(m_ini, QStringLiteral("Norvaxa"));
        borrarRegistro();
        // The key is global to the process and some cases clear or replace it, so it is set again
        // for each one.
        EstablecerClaveEncriptacion(QStringLiteral("clave-de-prueba"));
    }

    void cleanupTestCase()
    {
        // init() cleans before a case, not after, so what the last case stored is removed here.
        borrarRegistro();
        EstablecerClaveEncriptacion(QString());
    }

    void iniNuevoConLineasPorDefecto()
    {
        CreaArchivoIni(true);
        const QByteArray bytes = leer(m_ini);
        // Pins the new file byte for byte: CR LF endings, line order, the blank before the sign in
        // "Dir1 =" and a key of 48 lowercase hex digits, that is 24 bytes. The digits are captured
        // for the comparison with a second file.
        const QRegularExpression forma(QStringLiteral("^\\[Norvaxa\\]\r\nDefaultDB=0\r\nSoundsMute=NO\r\n"
                                                      "ClaveCifrado=([0-9a-f]{48})\r\n\r\n\\[FTPServer\\]\r\n"
                                                      "Host1=\r\nPort1=\r\nUser1=\r\nPass1=\r\nDir1 =\r\n$"));
        const auto m = forma.match(QString::fromLatin1(bytes));
        QVERIFY2(m.hasMatch(), bytes.constData());
        // 0x0077 covers the group and other bits of QFileDevice::Permissions, so only the owner
        // may have access to the file that holds the key. For example 0x6644 leaves 0x0044 and
        // fails, while 0x6600 leaves 0 and passes.
        QCOMPARE(QFile::permissions(m_ini) & 0x0077, QFileDevice::Permissions());

        // DefaultDB=0 is padded to two digits, "00", and then placed in the prefix.
        QCOMPARE(ArmaPrefijoDB(), QStringLiteral("dvx00_"));
        QCOMPARE(GetDefaultDBIni(), QStringLiteral("00"));
        QVERIFY(!EsSoundsMute());
        QVERIFY(AplicarClaveCifradoIni());

        // Every installation draws its own key.
        QFile::remove(m_ini);
        CreaArchivoIni(true);
        QVERIFY(forma.match(QString::fromLatin1(leer(m_ini))).captured(1) != m.captured(1));
    }

    void rutaYSeccionDelIni_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("seccion");
        QTest::newRow("linux") << "/opt/Norvaxa/norvaxa"
                               << "/opt/Norvaxa/norvaxa.ini"
                               << "Norvaxa";
        QTest::newRow("exe") << "/opt/Norvaxa/norvaxa.exe"
                             << "/opt/Norvaxa/norvaxa.ini"
                             << "Norvaxa";
        // The extension is dropped whatever its case, while the rest of the path and the section
        // keep theirs.
        QTest::newRow("mayusculas se conservan") << "/Opt/Mi Sistema/Norvaxa.EXE"
                                                 << "/Opt/Mi Sistema/Norvaxa.ini"
                                                 << "Norvaxa";
    }

    void rutaYSeccionDelIni()
    {
        QFETCH(QString, programa);
        QFETCH(QString, ini);
        QFETCH(QString, seccion);
        QCOMPARE(SeccionIniDePrograma(programa), seccion);
        // A folder that cannot be written sends the file to the data folder; a writable one keeps
        // it next to the program.
        const QString datos = m_dir.filePath(QStringLiteral("datos"));
        // Relies on /opt/Norvaxa and /Opt/Mi Sistema not being writable for the user running the
        // tests. For the "exe" row the result is datos/norvaxa.ini.
        QCOMPARE(ArchivoIniPorDefecto(programa, datos), QDir(datos).filePath(QFileInfo(ini).fileName()));
        // The same program name placed in the temporary folder, which is writable: norvaxa.exe
        // there gives norvaxa.ini beside it.
        const QString aqui = m_dir.filePath(QFileInfo(programa).fileName());
        QCOMPARE(ArchivoIniPorDefecto(aqui, datos), m_dir.filePath(QFileInfo(ini).fileName()));
    }

    void interruptores_data()
    {
        // Only "si" turns a switch on, after blanks are removed and case is ignored: " S I "
        // becomes "SI" and counts, while "S" and "YES" do not.
        QTest::addColumn<QString>("linea");
        QTest::addColumn<bool>("activo");
        QTest::newRow("si") << "DEBUG=si" << true;
        QTest::newRow("SI") << "DEBUG=SI" << true;
        QTest::newRow("blancos dentro") << "DEBUG= S I " << true;
        QTest::newRow("clave en otra caja") << "debug=Si" << true;
        QTest::newRow("no") << "DEBUG=no" << false;
        QTest::newRow("S") << "DEBUG=S" << false;
        QTest::newRow("YES") << "DEBUG=YES" << false;
        QTest::newRow("vacio") << "DEBUG=" << false;
        QTest::newRow("falta") << "OTRO=SI" << false;
    }

    void interruptores()
    {
        QFETCH(QString, linea);
        QFETCH(bool, activo);
        // The second section always has DEBUG=SI, so a reader that ran past the end of [Norvaxa]
        // would fail the "falta" row.
        iniCon({ QStringLiteral("[Norvaxa]"), linea, QStringLiteral("[Otra]"), QStringLiteral("DEBUG=SI") });
        QCOMPARE(EsDebug(), activo);
        QCOMPARE(LeerIniSI(QStringLiteral("NORVAXA"), QStringLiteral("DEBUG")), activo);
    }

    // Inside a reading scope the file is read once: a change made by hand shows after the scope,
    // one the program writes (a new file) at once.
    void iniLeidoUnaVezPorAlcance()
    {
        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("DEBUG=SI") });
        {
            // The first EsDebug() fills the cache, so the NO written by iniCon() behind its back
            // is not seen. CreaArchivoIni(false) must drop the cached content, and the file it
            // leaves has no [Norvaxa] section.
            TLecturasEnCache alcance;
            QVERIFY(EsDebug());
            iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("DEBUG=NO") });
            QVERIFY(EsDebug());
            QVERIFY(ExisteSeccionIni(QStringLiteral("Norvaxa")));
            CreaArchivoIni(false);
            QVERIFY(!EsDebug());
            QVERIFY(!ExisteSeccionIni(QStringLiteral("Norvaxa")));
        }
        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("DEBUG=SI") });
        QVERIFY(EsDebug());
        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("DEBUG=NO") });
        QVERIFY(!EsDebug());
    }

    void valoresDelIni()
    {
        // Mixes the awkward forms in one file: a blank before the sign, a commented-out line, a
        // section name in lower case, a character outside ASCII and a last section with no lines.
        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("DefaultDB=7"),
            QStringLiteral("ExpedicionImgDir=Mis Fotos"), QStringLiteral("Lista = 1,3,5-9"),
            QStringLiteral("Nombre=Año"), QStringLiteral("Numero=x1"), QStringLiteral("; DEBUG=SI"),
            QString(), QStringLiteral("[ftpserver]"), QStringLiteral("Dir1 =C:\\ftp\\in"),
            QStringLiteral("Dir2=Mis Fotos"), QStringLiteral("[Reportes]") });
        // LeerIniString() removes blanks inside the value, whereas GetDirFTPIni() below keeps
        // them, since a folder name may contain them.
        QCOMPARE(LeerIniString(QStringLiteral("Norvaxa"), QStringLiteral("ExpedicionImgDir")),
            QStringLiteral("MisFotos"));
        QCOMPARE(
            LeerIniString(QStringLiteral("Norvaxa"), QStringLiteral("lista")), QStringLiteral("1,3,5-9"));
        QCOMPARE(LeerIniString(QStringLiteral("Norvaxa"), QStringLiteral("Nombre")), QStringLiteral("Año"));
        QCOMPARE(LeerIniString(QStringLiteral("Norvaxa"), QStringLiteral("Falta")), QString());
        // A value that is not a number and a missing one both give 0, so a caller cannot tell them
        // apart.
        QCOMPARE(LeerIniInteger(QStringLiteral("Norvaxa"), QStringLiteral("Numero")), 0);
        QCOMPARE(LeerIniInteger(QStringLiteral("Norvaxa"), QStringLiteral("Falta")), 0);
        QVERIFY(!EsDebug());
        QCOMPARE(GetDefaultDBIni(), QStringLiteral("07"));
        QCOMPARE(ArmaPrefijoDB(), QStringLiteral("dvx07_"));
        QCOMPARE(GetPrefijoDB(QStringLiteral("dvx07_empresa")), QStringLiteral("dvx07_"));
        // Backslashes become slashes and a closing slash is added: C:\ftp\in turns into
        // C:/ftp/in/.
        QCOMPARE(GetDirFTPIni(1), QStringLiteral("C:/ftp/in/"));
        QCOMPARE(GetDirFTPIni(2), QStringLiteral("Mis Fotos/"));
        QVERIFY(ExisteSeccionIni(QStringLiteral("REPORTES")));
        QVERIFY(!ExisteSeccionIni(QStringLiteral("Facturador")));

        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("DefaultDB=15") });
        QCOMPARE(ArmaPrefijoDB(), QStringLiteral("dvx15_"));
    }

    void claveDeInstalacion()
    {
        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("DefaultDB=0") });
        // init() had set a key. An INI without ClaveCifrado must discard it along with the seed,
        // rather than leave the old one in force.
        QVERIFY(!AplicarClaveCifradoIni());
        QVERIFY(!HayClaveEncriptacion());
        QVERIFY(!HaySemillaEncriptacion());

        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("ClaveCifrado=0a1b2c") });
        QVERIFY(AplicarClaveCifradoIni());
        // Encrypted under the first file and decrypted after the second is applied, so the result
        // may depend only on the key, not on the lines around it.
        const QString cifrado = EncriptarTexto(QStringLiteral("servidor"));
        // The same key from another file gives the same scramble: values stay readable.
        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("SoundsMute=SI"),
            QStringLiteral("ClaveCifrado=0a1b2c") });
        QVERIFY(AplicarClaveCifradoIni());
        QCOMPARE(DesencriptarTexto(cifrado), QStringLiteral("servidor"));
        QVERIFY(HaySemillaEncriptacion());
        QCOMPARE(SemillaDeClave(QStringLiteral("0a1b2c")), SemillaDeClave(QStringLiteral("0a1b2c")));
    }

    void valoresPorEmpresaSucursalYPuntoDeVenta()
    {
        const TZTWinReg reg;
        QCOMPARE(reg.LocalRegKeyStr,
            QStringLiteral("Software\\") + kOrg + QLatin1Char('\\') + kApp + QLatin1Char('\\'));
        // The company is the last argument but the first level of the path: (2, 5) is branch 2 of
        // company 5. A point of sale hangs directly from the company, except in the path of
        // ClavePtoVtaAnterior().
        const QString suc = TZTWinReg::ClaveSucursal(2, 5);
        const QString pv = TZTWinReg::ClavePtoVta(3, 5);
        QCOMPARE(suc, QStringLiteral("Ent_5/Suc_2"));
        QCOMPARE(pv, QStringLiteral("Ent_5/PtoVta_3"));
        QCOMPARE(TZTWinReg::ClavePtoVtaAnterior(3, 2, 5), QStringLiteral("Ent_5/Suc_2/PtoVta_3"));

        QVERIFY(!reg.ExisteClave(TZTWinReg::ClaveEntidad(5)));
        // Reading a missing value returns the default and also stores it, which brings the branch
        // key and its parent Ent_5 into being.
        QCOMPARE(reg.LeerValor(suc, QStringLiteral("DefaultIdPtoVta"), 1).toInt(), 1);
        QVERIFY(reg.ExisteValor(suc, QStringLiteral("DefaultIdPtoVta")));
        QVERIFY(reg.ExisteClave(TZTWinReg::ClaveEntidad(5)));
        reg.EscribirValor(suc, QStringLiteral("DefaultIdPtoVta"), 4);
        // CreaValor() writes only when the value is missing, so the 4 stays and is read back
        // below.
        reg.CreaValor(suc, QStringLiteral("DefaultIdPtoVta"), 1);
        reg.EscribirValor(pv, QStringLiteral("PDFPath"), QStringLiteral("/srv/pdf/"));
        reg.EscribirValor(pv, QStringLiteral("TestFE"), true);
        // Another company's keys are its own.
        reg.EscribirValor(TZTWinReg::ClaveSucursal(2, 6), QStringLiteral("DefaultIdPtoVta"), 9);

        const TZTWinReg otro; // values are read from the store, not from a copy in the object
        QCOMPARE(otro.LeerValor(suc, QStringLiteral("DefaultIdPtoVta"), 1).toInt(), 4);
        QCOMPARE(
            otro.LeerValor(pv, QStringLiteral("PDFPath"), QString()).toString(), QStringLiteral("/srv/pdf/"));
        QVERIFY(otro.LeerValor(pv, QStringLiteral("TestFE"), false).toBool());
        QCOMPARE(otro.LeerValorSinCrear(TZTWinReg::ClaveSucursal(2, 6), QStringLiteral("DefaultIdPtoVta"), 0)
                     .toInt(),
            9);
        // Gives the names of the direct children only, without the parent path; Ent_6 does not
        // appear.
        QCOMPARE(otro.SubClaves(TZTWinReg::ClaveEntidad(5)),
            QStringList({ QStringLiteral("PtoVta_3"), QStringLiteral("Suc_2") }));

        otro.BorrarClave(pv);
        QVERIFY(!otro.ExisteClave(pv));
        QVERIFY(otro.ExisteClave(suc));
    }

    void ranurasDeImpresora()
    {
        const TZTWinReg reg;
        QSettings s(kOrg, kApp);
        // The constructor of reg has already created the nine slots; QSettings objects on the same
        // store within a process see each other's changes at once.
        for (int slot = 1; slot <= 9; ++slot)
            QVERIFY(s.contains(QStringLiteral("PrnIndex") + QString::number(slot)));
        QVERIFY(!s.contains(QStringLiteral("PrnIndex10")));
        reg.WRegSetPrinterIndex(3, 2);
        const TZTWinReg otro; // creating it again keeps what is there
        QCOMPARE(otro.WRegGetPrinterIndex(3), quint8(2));
        // A slot never set reads as index 0 with one copy.
        QCOMPARE(otro.WRegGetPrinterIndex(1), quint8(0));
        QCOMPARE(otro.WRegGetPrinterCopies(3), quint8(1));
        otro.WRegSetPrinterCopies(3, 2);
        QCOMPARE(otro.WRegGetPrinterCopies(3), quint8(2));
        otro.WRegSetLstUsuario(QStringLiteral("ana"));
        QCOMPARE(otro.WRegGetLstUsuario(), QStringLiteral("ana"));
        QCOMPARE(otro.WRegGetLstConection(), QString());
    }

    void servidorYPuertoGuardadosCifrados()
    {
        const TZTWinReg reg;
        // The first read finds nothing and returns an empty string, but leaves an empty value
        // behind. That is why the second read of the port, below, gives "0" instead.
        QCOMPARE(reg.WRegGetDefServer(), QString());
        QCOMPARE(reg.WRegGetDefPort(), QString());
        QSettings s(kOrg, kApp);
        QVERIFY(s.contains(QStringLiteral("DefServer")));
        QVERIFY(s.contains(QStringLiteral("DefPort")));
        QCOMPARE(reg.WRegGetDefPort(), QStringLiteral("0")); // present but empty

        reg.WRegSetDefServer(QStringLiteral("srv-central"));
        reg.WRegSetDefPort(3307);
        s.sync();
        QVERIFY(!s.value(QStringLiteral("DefServer")).toString().contains(QStringLiteral("srv")));
        QVERIFY(s.value(QStringLiteral("DefPort")).toString() != QStringLiteral("3307"));
        QCOMPARE(reg.WRegGetDefServer(), QStringLiteral("srv-central"));
        QCOMPARE(reg.WRegGetDefPort(), QStringLiteral("3307"));

        // Without the installation's key the stored values cannot be read back: they count as
        // missing rather than as a server called "EncrypException".
        EstablecerClaveEncriptacion(QString());
        QCOMPARE(reg.WRegGetDefServer(), QString());
        QCOMPARE(reg.WRegGetDefPort(), QStringLiteral("0"));
    }

    void verificaServidorYPuerto()
    {
        const TZTWinReg reg;
        int dialogos = 0;
        // -1 means the stop hook was not called, which keeps that case apart from a stop with code
        // 0.
        int detenido = -1;
        bool respuesta = false;
        // Both hooks refer to locals of this function, so they must be detached before it returns.
        TZTWinReg::abrirServerPort = [&] {
            ++dialogos;
            return respuesta;
        };
        Ganchos::detenerPrograma = [&](int codigo) { detenido = codigo; };

        reg.WRegSetDefServer(QStringLiteral("srv"));
        QVERIFY(!reg.VerificaDefServerPort()); // port missing: asked, cancelled, stopped
        QCOMPARE(dialogos, 1);
        QCOMPARE(detenido, 0);

        respuesta = true;
        detenido = -1;
        // Accepting the dialog is enough for a true result: the lambda stores no port, and the
        // check still passes without stopping the program.
        QVERIFY(reg.VerificaDefServerPort()); // port present but empty: asked again
        QCOMPARE(dialogos, 2);
        QCOMPARE(detenido, -1);

        reg.WRegSetDefPort(3306);
        QVERIFY(reg.VerificaDefServerPort());
        QCOMPARE(dialogos, 2);

        TZTWinReg::abrirServerPort = nullptr;
        Ganchos::detenerPrograma = nullptr;
    }

    void laClaveNuncaSeEscribe()
    {
        CreaArchivoIni(true);
        const QByteArray antes = leer(m_ini);
        QVERIFY(AplicarClaveCifradoIni());
        const QString clave = LeerIniString(QStringLiteral("Norvaxa"), QStringLiteral("ClaveCifrado"));
        const TZTWinReg reg;
        reg.WRegSetDefServer(QStringLiteral("srv"));
        reg.WRegSetDefPort(3306);
        reg.WRegGetDefServer();
        QVERIFY(!EsDebug() && !EsSoundsMute() && ArmaPrefijoDB() == QStringLiteral("dvx00_"));

        QCOMPARE(leer(m_ini), antes);
        QSettings s(kOrg, kApp);
        // Pending writes must reach the file before its bytes are searched for the key.
        s.sync();
        QVERIFY(!leer(s.fileName()).contains(clave.toLatin1()));
    }

    void rutinasDeSistema()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 300; ++i) {
            // Padding to three digits makes name order equal to number order: 7 becomes f007.txt.
            QFile f(dir.filePath(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        escribir(dir.filePath(QStringLiteral("otro.dat")), "abc");
        QDir(dir.path()).mkdir(QStringLiteral("sub.txt"));

        TAListaArchivos lista;
        // Old entries must not survive a call: the list holds 255 names, so f000 to f254 fill it
        // and the other 45 files are left out. With a single match the remaining slots are
        // blanked.
        lista.fill(QStringLiteral("viejo"));
        // The last argument chooses between the bare name without extension (false) and the full
        // path (true).
        ListaArchivos(dir.path(), QStringLiteral("*.txt"), lista, false);
        QCOMPARE(lista.front(), QStringLiteral("f000"));
        QCOMPARE(lista.back(), QStringLiteral("f254"));
        ListaArchivos(dir.path(), QStringLiteral("*.dat"), lista, true);
        QCOMPARE(lista[0], dir.filePath(QStringLiteral("otro.dat")));
        QCOMPARE(lista[1], QString());

        QStringList nombres;
        ListaArchivosStrings(dir.path(), QStringLiteral("*.txt"), nombres);
        QCOMPARE(nombres.size(), 300); // the folder sub.txt is not a file

        // The digest of the text "abc", expected in upper case.
        QCOMPARE(MD5Archivo(dir.filePath(QStringLiteral("otro.dat"))),
            QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));

        BorraArchivos(dir.path(), QStringLiteral("*.txt"));
        // nombres still holds the 300 earlier names, so this also shows that the list is replaced,
        // not extended.
        ListaArchivosStrings(dir.path(), QStringLiteral("*"), nombres);
        QCOMPARE(nombres, QStringList { QStringLiteral("otro.dat") });
        BorraCarpeta(QString());
        // Removes the folder although otro.dat is still inside it.
        BorraCarpeta(dir.path());
        QVERIFY(!QFileInfo::exists(dir.path()));
    }

    void beepSilenciado()
    {
        QList<quint8> beeps;
        beepSistema = [&](quint8 tipo) { beeps << tipo; };
        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("SoundsMute=si") });
        EmiteBeep(1);
        QVERIFY(beeps.isEmpty());
        iniCon({ QStringLiteral("[Norvaxa]"), QStringLiteral("SoundsMute=NO") });
        EmiteBeep(1);
        // A type of 9 arrives at the hook as 4, while 1 passes unchanged. The rewritten INI takes
        // effect on the next call.
        EmiteBeep(9);
        QCOMPARE(beeps, (QList<quint8> { 1, 4 }));
        beepSistema = nullptr;
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include after it is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstZtWinReg)
#include "tst_ZtWinReg.moc"
