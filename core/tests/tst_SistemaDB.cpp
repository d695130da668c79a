// Maintenance switch, the draft tables' emptying and the shared print-form folders travelling
// between two workstations (two registry scopes, two folders) through _SystemsFiles.

#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "RegistroMensajes.h"
#include "SistemaDB.h"
#include "VersionDB.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>

namespace {

const QString kOrg = QStringLiteral("NorvaxaPruebas");
// Each name is a separate settings scope under kOrg, so two workstations can each remember their
// own last downloaded id within one process.
const QString kPuestoA = QStringLiteral("tst_SistemaDB_A");
const QString kPuestoB = QStringLiteral("tst_SistemaDB_B");

// Creates the parent folders first, so a test can write "sub/file" directly, and replaces whatever
// the file held.
void escribir(const QString& archivo, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing file reads as a marker text, so a comparison shows it as missing and does not confuse
// it with an empty file.
QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

// A zip with the given entries, written with libzip so that names no program of ours would make
// ("../x") can be stored.
QByteArray zipCon(const QList<QPair<QString, QByteArray>>& entradas, const QString& carpeta)
{
    const QString ruta = carpeta + QStringLiteral("/hecho.zip");
    // ZIP_CREATE opens an existing archive as it is, so entries from an earlier call would remain
    // without this removal.
    QFile::remove(ruta);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE, &error);
    if (!z)
        return {};
    // libzip does not copy these buffers and reads them only in zip_close, so the list has to live
    // until then. The final 0 in zip_source_buffer leaves their ownership here.
    QList<QByteArray> datos;
    for (const auto& e : entradas) {
        datos << e.second;
        zip_source_t* s
            = zip_source_buffer(z, datos.last().constData(), zip_uint64_t(datos.last().size()), 0);
        zip_file_add(z, e.first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    // The archive is written to disk at this point; reading the path any earlier would find no
    // file.
    zip_close(z);
    return leer(ruta);
}

} // namespace

// The slots share one database, one temporary folder and the process-wide workstation settings,
// and QtTest runs them in the order declared. Those that work with _SystemsFiles begin by emptying
// it, so the latest row is the one they put there themselves.
class TstSistemaDB : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void modoMantenimiento();
    void borraTemporales();
    void archivosDeSistemaEntrePuestos();
    void carpetaVaciaSinBackup();
    void zipsRechazadosOFiltrados_data();
    void zipsRechazadosOFiltrados();
    void iniDeLaInstalacionNoViaja();
    void archivoDanadoUnaSolaVez();

private:
    void ejecutar(const QString& sql);
    // Makes the workstation of that registry scope the program's, with its forms folder.
    void puesto(const QString& aplicacion, const QString& carpeta);

    NvTestDb m_db { QStringLiteral("tst_sisdb"), false };

    // Built from m_db, so it has to stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;
};

void TstSistemaDB::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

// The scope is set first because what follows works on the current scope: the registry object is
// created for it, and the forms paths are then stored there. Calling this again with another name
// is how a test moves from one workstation to the other.
void TstSistemaDB::puesto(const QString& aplicacion, const QString& carpeta)
{
    FijarAlcanceRegistro(kOrg, aplicacion);
    CrearZtWinReg();
    QDir().mkpath(carpeta);
    // This recorder ends with the function. Tests create their own afterwards, so a message raised
    // during set-up does not enter the lists they compare.
    RegistroMensajes registro;
    InicConfigPuesto();
    RegSetDefaultFormsPath(carpeta);
    RegSetFormsPath(1, carpeta);
}

// The order matters: the schema is created and selected, then the rows are inserted, and only then
// is the data module connected and the entity and branch activated, since those rows must exist by
// then.
void TstSistemaDB::initTestCase()
{
    QVERIFY(m_dir.isValid());
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    // Entity 5 and branch 1 are the pair activated below and the pair used in the _SystemsFiles
    // rows of the later tests, which have to match for the archives to be found.
    ejecutar("INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial, Estado) VALUES "
             "(5, '30111111115', 1, 'Sur SA', 20)");
    ejecutar("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Estado) VALUES "
             "(1, 5, 'C', 'Centro', 20)");
    ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
             "(1, 5, '0001', 'Mostrador', 20)");

    // Sends the standard paths to Qt's test locations, so the run does not touch the user's own
    // configuration or data folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(DtMod->AbrirEntidades());
    QVERIFY(SetEntidadActiva(5));
    QVERIFY(SetSucursalActiva(1));
}

void TstSistemaDB::cleanupTestCase()
{
    for (const QString& app : { kPuestoA, kPuestoB, QStringLiteral("tst_SistemaDB_C") }) {
        QSettings s(kOrg, app);
        s.clear();
        // The emptied settings are written out before the file is removed, so no pending change is
        // left that would create it again when s is destroyed. A remembered id left over from one
        // run could hide the new archives of the next.
        s.sync();
        QFile::remove(s.fileName());
    }
    LiberarZtWinReg();
    LiberaDtMod();
    Ganchos::conexion = nullptr;
}

void TstSistemaDB::modoMantenimiento()
{
    // With no row in DBInfo there is nowhere to store the switch, so setting it fails and the mode
    // reads as off.
    ejecutar("DELETE FROM DBInfo");
    QVERIFY(!SetModoMantenimiento(true));
    QVERIFY(!EnModoMantenimiento());

    // Three rows tell the possible choices apart. Marking the first would give "1,0,0" and marking
    // the latest regardless of its state "0,0,1"; the expected "0,1,0" skips the last row because
    // of its Estado 22.
    ejecutar("INSERT INTO DBInfo (Version, Estado) VALUES ('1.0.0.0', 20), ('1.0.0.1', 20), ('1.0.0.2', 22)");
    QVERIFY(SetModoMantenimiento(true));
    QVERIFY(EnModoMantenimiento());
    // Only the newest row that is not deleted carries the switch.
    QCOMPARE(m_db.valor("SELECT GROUP_CONCAT(ModoMantenimiento ORDER BY Id_DBInfo) FROM DBInfo").toString(),
        QStringLiteral("0,1,0"));
    QVERIFY(SetModoMantenimiento(false));
    QVERIFY(!EnModoMantenimiento());
}

void TstSistemaDB::borraTemporales()
{
    ejecutar("INSERT INTO TMP_CompExpImp (Id_TmpComp) VALUES (1), (2)");
    {
        // The first recorder lives in its own block so that it is gone before the one answering
        // yes is created. Declining has to return false and leave both rows in place.
        RegistroMensajes registro;
        registro.responder(mrNo);
        QVERIFY(!BorraTemporalesSistema());
        QCOMPARE(registro.textos(),
            QStringList { QStringLiteral(
                "Esta operación eliminará todos los registros de la tablas temporales del Sistema,\r"
                "asegúrese de cerrar el Sistema en todos los puestos de trabajo\rProcede?") });
        QCOMPARE(m_db.valor("SELECT COUNT(*) FROM TMP_CompExpImp").toInt(), 2);
    }
    RegistroMensajes registro;
    registro.responder(mrYes);
    QVERIFY(BorraTemporalesSistema());
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM TMP_CompExpImp").toInt(), 0);
}

void TstSistemaDB::archivosDeSistemaEntrePuestos()
{
    ejecutar("DELETE FROM _SystemsFiles");
    const QString a = m_dir.filePath(QStringLiteral("puestoA"));
    const QString b = m_dir.filePath(QStringLiteral("puestoB"));
    escribir(a + QStringLiteral("/Forms.ini"), "[Formularios]\r\n");
    // Factura.frm exists on both workstations with different content, which later shows whether
    // the copy in B was replaced.
    escribir(a + QStringLiteral("/Factura.frm"), "nuevo");
    // Covers a subfolder and an extension in upper case together: both have to survive the trip
    // unchanged.
    escribir(a + QStringLiteral("/Remitos/Remito.FRM"), "remito");
    escribir(a + QStringLiteral("/logo.png"), "png");
    // The counterexample: its extension is not among those taken, and its absence from B is
    // checked at the end.
    escribir(a + QStringLiteral("/notas.txt"), "no viaja");

    // Workstation A uploads its folder.
    puesto(kPuestoA, a);
    {
        RegistroMensajes registro;
        registro.responder(mrYes);
        QVERIFY(SubeArchivosSistema());
        QCOMPARE(registro.textos(),
            QStringList {
                QStringLiteral("Subir los archivos *.FRM|*.JPG,\ry la estructura de directorios de \"") + a
                + QStringLiteral(
                    "/\", a la Base de Datos..?\rEste nuevo registro se tomara de modelo para las "
                    "demas computadoras que accedan al sistema") });
    }
    QCOMPARE(
        m_db.valor("SELECT COUNT(*) FROM _SystemsFiles WHERE Id_Entidad = 5 AND Id_Sucursal = 1").toInt(), 1);
    QVERIFY(m_db.valor("SELECT FileName FROM _SystemsFiles")
                .toString()
                .startsWith(QStringLiteral("qmkSysFiles_")));
    const int id = GetUltIdSystemFiles();
    QVERIFY(id > 0);
    // Uploading is followed here by storing the new id by hand, as the last one known to
    // workstation A. With the latest id already known, nothing is offered to it.
    RegSetLstIdSystemFiles(id);
    QVERIFY(!HayArchivosSistemaNuevos());

    // Workstation B has older forms and one of its own.
    escribir(b + QStringLiteral("/Factura.frm"), "viejo");
    escribir(b + QStringLiteral("/Propio.frm"), "propio");
    puesto(kPuestoB, b);
    // The same row counts as new here because B has its own scope, where that id has not been
    // stored.
    QVERIFY(HayArchivosSistemaNuevos());
    {
        RegistroMensajes registro;
        registro.responder(mrNo);
        // Declining changes neither the forms nor the remembered id, so the same archive is
        // offered again.
        QVERIFY(!ActualizaArchivosSistema());
        QCOMPARE(registro.textos(),
            QStringList { QStringLiteral("Se encontraron nuevas versiones de los archivos del sistema.\r"
                                         "Procede a actualizar los archivos en ")
                + b + QStringLiteral("/ ?") });
        QCOMPARE(leer(b + QStringLiteral("/Factura.frm")), QByteArray("viejo"));
        QVERIFY(HayArchivosSistemaNuevos());
    }
    RegistroMensajes registro;
    registro.responder(mrYes);
    QVERIFY(ActualizaArchivosSistema());
    QCOMPARE(registro.ultimo().texto, QStringLiteral("Archivos de Sistema actualizados"));
    QCOMPARE(leer(b + QStringLiteral("/Factura.frm")), QByteArray("nuevo"));
    QCOMPARE(leer(b + QStringLiteral("/Remitos/Remito.FRM")), QByteArray("remito"));
    QCOMPARE(leer(b + QStringLiteral("/Forms.ini")), QByteArray("[Formularios]\r\n"));
    QCOMPARE(leer(b + QStringLiteral("/logo.png")), QByteArray("png"));
    // Unpacking adds and replaces files but does not delete those the archive lacks.
    QCOMPARE(leer(b + QStringLiteral("/Propio.frm")), QByteArray("propio"));
    QVERIFY(!QFile::exists(b + QStringLiteral("/notas.txt")));
    QCOMPARE(RegGetLstIdSystemFiles(), id);
    QVERIFY(!HayArchivosSistemaNuevos());

    // The files B had before are in its backup.
    const QStringList backups = QDir(b).entryList({ QStringLiteral("Backup_qmkSysFiles_*.zip") });
    // A single backup also shows that the declined attempt above made none.
    QCOMPARE(backups.size(), 1);
    QTemporaryDir control;
    zip_t* z = zip_open(QFile::encodeName(b + u'/' + backups.first()).constData(), ZIP_RDONLY, nullptr);
    QVERIFY(z);
    // Two entries, the files B held before the update. Anything more would mean the backup was
    // taken after unpacking.
    QCOMPARE(zip_get_num_entries(z, 0), zip_int64_t(2));
    QVERIFY(zip_name_locate(z, "Factura.frm", 0) >= 0);
    QVERIFY(zip_name_locate(z, "Propio.frm", 0) >= 0);
    // Closes the archive without writing anything back, which suits one opened for reading.
    zip_discard(z);
}

void TstSistemaDB::carpetaVaciaSinBackup()
{
    ejecutar("DELETE FROM _SystemsFiles");
    const QString c = m_dir.filePath(QStringLiteral("puestoC"));
    puesto(QStringLiteral("tst_SistemaDB_C"), c);
    // The archive travels inside the statement text as a hexadecimal literal, so its binary bytes
    // need no escaping.
    ejecutar(QStringLiteral("INSERT INTO _SystemsFiles (Id_Entidad, Id_Sucursal, FileName, FileBin) VALUES "
                            "(5, 1, 'qmkSysFiles_x.zip', x'%1')")
                 .arg(QString::fromLatin1(
                     zipCon({ { "Forms.ini", "ini" }, { "F.frm", "f" } }, m_dir.path()).toHex())));
    // A new workstation has nothing to keep: it takes the shared forms without a backup.
    RegistroMensajes registro;
    registro.responder(mrYes);
    QVERIFY(ActualizaArchivosSistema());
    QCOMPARE(leer(c + QStringLiteral("/F.frm")), QByteArray("f"));
    QVERIFY(QDir(c).entryList({ QStringLiteral("Backup_*") }).isEmpty());
}

void TstSistemaDB::zipsRechazadosOFiltrados_data()
{
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<bool>("actualiza");
    QTest::addColumn<QStringList>("escritos");

    // One bad entry refuses the whole archive: even the two acceptable files before it are not
    // written.
    QTest::newRow("entrada que sale de la carpeta")
        << QStringList { "Forms.ini", "Nuevo.frm", "../fuera.frm" } << false << QStringList {};
    QTest::newRow("ruta absoluta") << QStringList { "Forms.ini", "/tmp/abs.frm" } << false << QStringList {};
    // An unwanted extension is treated more mildly than a bad path: the script and the program are
    // left out and the rest is unpacked, subfolder included.
    QTest::newRow("solo archivos de formularios") << QStringList { "Forms.ini", "Nuevo.frm", "instalar.sh",
        "sub/otro.exe", "sub/foto.jpg" } << true << QStringList { "Forms.ini", "Nuevo.frm", "sub/foto.jpg" };
    // The folder of the first INI becomes the root and its prefix is removed, so
    // raiz/sub/Forms.ini lands in sub/Forms.ini. otro.frm lies outside that root and is skipped.
    QTest::newRow("desde la carpeta del primer ini")
        << QStringList { "raiz/Forms.ini", "raiz/Nuevo.frm", "raiz/sub/Forms.ini", "otro.frm" } << true
        << QStringList { "Forms.ini", "Nuevo.frm", "sub/Forms.ini" };
}

void TstSistemaDB::zipsRechazadosOFiltrados()
{
    QFETCH(QStringList, nombres);
    QFETCH(bool, actualiza);
    QFETCH(QStringList, escritos);

    ejecutar("DELETE FROM _SystemsFiles");
    QTemporaryDir raiz;
    // The forms folder sits two levels below the temporary root, so an entry that climbs out of
    // it, such as ../fuera.frm, would still land where the walk below finds it.
    const QString forms = raiz.filePath(QStringLiteral("forms/puesto"));
    escribir(forms + QStringLiteral("/Viejo.frm"), "viejo");
    puesto(kPuestoB, forms);
    // This scope already remembers an id from an earlier test; 0 makes any stored archive count as
    // new.
    RegSetLstIdSystemFiles(0);

    QList<QPair<QString, QByteArray>> entradas;
    for (const QString& n : nombres)
        entradas.append({ n, n.toUtf8() });
    // The stored file name climbs two levels as well. If it were used as a path, the zip would
    // appear in the temporary root and show up in the list below.
    ejecutar(QStringLiteral("INSERT INTO _SystemsFiles (Id_Entidad, Id_Sucursal, FileName, FileBin) VALUES "
                            "(5, 1, '../../qmkSysFiles_x.zip', x'%1')")
                 .arg(QString::fromLatin1(zipCon(entradas, raiz.path()).toHex())));
    QVERIFY(HayArchivosSistemaNuevos());

    RegistroMensajes registro;
    registro.responder(mrYes);
    QCOMPARE(ActualizaArchivosSistema(), actualiza);
    // A refused archive is reported once and not offered again.
    QVERIFY(!HayArchivosSistemaNuevos());
    if (!actualiza) {
        QVERIFY(registro.ultimo().texto.startsWith(QStringLiteral("No se descomprime")));
        QVERIFY(QDir(forms).entryList({ QStringLiteral("Backup_*") }).isEmpty());
    }

    QStringList hay;
    // Walks the whole temporary root, not just the forms folder, and names each file relative to
    // the forms folder, so a stray one appears with a leading "../". The old form, its backup and
    // the zip built by the test are left out.
    QDirIterator it(raiz.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = QDir(forms).relativeFilePath(it.next());
        if (ruta != QStringLiteral("Viejo.frm") && !ruta.contains(QStringLiteral("Backup_qmkSysFiles_"))
            && !ruta.endsWith(QStringLiteral("hecho.zip")))
            hay << ruta;
    }
    // Directory order is not defined, so both lists are sorted before they are compared.
    hay.sort();
    escritos.sort();
    QCOMPARE(hay, escritos);
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/abs.frm")));
    QVERIFY(!QFile::exists(QStringLiteral("/qmkSysFiles_x.zip")));
    QCOMPARE(leer(forms + QStringLiteral("/Viejo.frm")), QByteArray("viejo"));
}


// The installation's INI file (it holds the installation key) may sit in the forms folder: it never
// goes into a system-files zip or a backup, and an archive that brings one never replaces it.
// Backups are their owner's only.
void TstSistemaDB::iniDeLaInstalacionNoViaja()
{
    // The INI location is process-wide, so it is kept here and put back at the end.
    const QString iniAnterior = ArchivoIni();
    const QString seccionAnterior = SeccionIni();
    ejecutar("DELETE FROM _SystemsFiles");
    const QString d = m_dir.filePath(QStringLiteral("puestoIni"));
    escribir(d + QStringLiteral("/Forms.ini"), "[Formularios]\r\n");
    escribir(d + QStringLiteral("/Factura.frm"), "factura");
    escribir(d + QStringLiteral("/Norvaxa.ini"), "[Norvaxa]\r\nClaveCifrado=secreta\r\n");
    // The same name in other letters and in a subfolder: the exclusion has to ignore case and
    // apply below the top folder too.
    escribir(d + QStringLiteral("/sub/NORVAXA.INI"), "copia");
    FijarArchivoIni(d + QStringLiteral("/Norvaxa.ini"), QStringLiteral("Norvaxa"));
    puesto(QStringLiteral("tst_SistemaDB_C"), d);

    const QString zip = m_dir.filePath(QStringLiteral("sistema.zip"));
    // Called directly, without the upload, so that the entries and the permissions of the zip can
    // be examined on disk.
    QVERIFY(ComprimeArchivosSistema(d, zip));
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, nullptr);
    QVERIFY(z);
    QStringList nombres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        nombres << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    nombres.sort();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(nombres, (QStringList { "Factura.frm", "Forms.ini" }));
    // Keeps just the group and others bits; an empty result means that the owner alone can read or
    // write the file.
    QCOMPARE(QFile::permissions(zip) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());

    // An archive from elsewhere carrying an INI of that name: the forms are taken, the INI is not.
    ejecutar(QStringLiteral("INSERT INTO _SystemsFiles (Id_Entidad, Id_Sucursal, FileName, FileBin) VALUES "
                            "(5, 1, 'qmkSysFiles_x.zip', x'%1')")
                 .arg(QString::fromLatin1(zipCon({ { "Forms.ini", "ini" }, { "Factura.frm", "nueva" },
                                                     { "Norvaxa.ini", "[Norvaxa]\r\nClaveCifrado=ajena\r\n" } },
                     m_dir.path())
                                              .toHex())));
    {
        RegistroMensajes registro;
        registro.responder(mrYes);
        QVERIFY(ActualizaArchivosSistema());
    }
    QCOMPARE(leer(d + QStringLiteral("/Factura.frm")), QByteArray("nueva"));
    // Byte for byte the file written at the start, although the archive brought another with the
    // same name.
    QCOMPARE(leer(d + QStringLiteral("/Norvaxa.ini")), QByteArray("[Norvaxa]\r\nClaveCifrado=secreta\r\n"));
    const QStringList backups = QDir(d).entryList({ QStringLiteral("Backup_qmkSysFiles_*.zip") });
    QCOMPARE(backups.size(), 1);
    const QString backup = d + u'/' + backups.first();
    QCOMPARE(QFile::permissions(backup) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    z = zip_open(QFile::encodeName(backup).constData(), ZIP_RDONLY, nullptr);
    QVERIFY(z);
    // zip_name_locate returns a negative index when the name is absent. Ignoring case also catches
    // an entry stored with different letters.
    QVERIFY(zip_name_locate(z, "Norvaxa.ini", ZIP_FL_NOCASE) < 0);
    QVERIFY(zip_name_locate(z, "sub/NORVAXA.INI", ZIP_FL_NOCASE) < 0);
    QVERIFY(zip_name_locate(z, "Factura.frm", 0) >= 0);
    zip_discard(z);
    FijarArchivoIni(iniAnterior, seccionAnterior);
}

// A damaged archive in the database: one message, no backup of the forms, and it is not offered
// again at the next activation.
void TstSistemaDB::archivoDanadoUnaSolaVez()
{
    ejecutar("DELETE FROM _SystemsFiles");
    const QString d = m_dir.filePath(QStringLiteral("puestoDanado"));
    escribir(d + QStringLiteral("/Factura.frm"), "mia");
    puesto(QStringLiteral("tst_SistemaDB_C"), d);
    RegSetLstIdSystemFiles(0);
    QByteArray danado = zipCon({ { "Forms.ini", "ini" }, { "Factura.frm", QByteArray(5000, 'x') } }, m_dir.path());
    // A zip keeps its directory at the end of the file, so cutting off the second half removes it
    // and the archive can no longer be opened.
    danado.truncate(danado.size() / 2);
    ejecutar(QStringLiteral("INSERT INTO _SystemsFiles (Id_Entidad, Id_Sucursal, FileName, FileBin) VALUES "
                            "(5, 1, 'qmkSysFiles_x.zip', x'%1')")
                 .arg(QString::fromLatin1(danado.toHex())));
    // Damaged or not, the row is offered: the trouble comes out when the update is attempted.
    QVERIFY(HayArchivosSistemaNuevos());
    RegistroMensajes registro;
    registro.responder(mrYes);
    QVERIFY(!ActualizaArchivosSistema());
    const QStringList textos = registro.textos();
    QCOMPARE(textos.size(), 2); // the question and the one error
    QVERIFY2(textos.last().startsWith(QStringLiteral("No se descomprime")), qPrintable(textos.last()));
    QVERIFY(textos.last().contains(QStringLiteral("dañado")));
    // No backup means that the archive was found unusable before the forms folder was touched.
    QVERIFY(QDir(d).entryList({ QStringLiteral("Backup_*") }).isEmpty());
    QCOMPARE(leer(d + QStringLiteral("/Factura.frm")), QByteArray("mia"));
    QVERIFY(!HayArchivosSistemaNuevos());
}

// Runs without a graphical interface; the questions get their answers from RegistroMensajes. The
// moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstSistemaDB)
#include "tst_SistemaDB.moc"
