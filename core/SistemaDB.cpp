#include "SistemaDB.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "RegistroEntidad.h"
#include "ScriptSQL.h"
#include "ZtWinReg.h"
#include "qmkCompress.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QString kPropietario = QStringLiteral("DtModSistemaDB");

bool ejecutaScript(const QString& script)
{
    ResultadoScript r;
    if (EjecutaScriptSQL(DtMod->MyConnection(), script, false, 0, &r))
        return true;
    ReportaErrorSQL(kPropietario, r.nroError, r.error);
    return false;
}

QString fechaHoraArchivo()
{
    return GetFechaHoraServidor().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
}

// Whether the folder (or one below it) holds a system file.
bool hayArchivosSistema(const QString& carpeta)
{
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        return false;
    QDirIterator it(
        carpeta, MascarasArchivosSistema, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext();
}

// The installation's INI file holds its key: it never travels in, nor is replaced from, an archive,
// whatever folder the forms live in (often the program's own).
QStringList nombresExcluidos()
{
    const QString ini = QFileInfo(ArchivoIni()).fileName();
    return ini.isEmpty() ? QStringList() : QStringList { ini };
}

bool esExcluido(const QString& archivo)
{
    return nombresExcluidos().contains(QFileInfo(archivo).fileName(), Qt::CaseInsensitive);
}

QStringList patrones(const QString& carpeta)
{
    QStringList lista;
    for (const QString& mascara : MascarasArchivosSistema)
        lista << IncluirBarra(carpeta) + mascara;
    return lista;
}

bool dentroDe(const QString& ruta, const QString& base)
{
    return !ruta.isEmpty() && (ruta == base || ruta.startsWith(IncluirBarra(base)));
}

// The folder the archive's files are taken from: the one holding its first settings file (the
// shallowest, so that the forms folder's own "Forms.ini" wins over one of a subfolder), else the
// top of the archive.
QString carpetaOrigen(const QString& desempaque)
{
    QStringList inis;
    QDirIterator it(
        desempaque, { QStringLiteral("*.ini") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ini = it.next();
        if (!esExcluido(ini))
            inis << ini;
    }
    if (inis.isEmpty())
        return desempaque;
    std::sort(inis.begin(), inis.end(), [](const QString& a, const QString& b) {
        const auto na = a.count(u'/');
        const auto nb = b.count(u'/');
        return na != nb ? na < nb : a < b;
    });
    return QFileInfo(inis.first()).absolutePath();
}

// Copies the system files below origen into destino, keeping their folders. Nothing is written
// outside destino (a folder of destino that links elsewhere, or a file that is a link, stops the
// copy) and nothing but system files is taken from the archive.
bool copiaArchivosSistema(const QString& origen, const QString& destino)
{
    const QString base = QFileInfo(destino).canonicalFilePath();
    if (base.isEmpty() || !QFileInfo(origen).isDir())
        return false;
    const QDir dirOrigen(origen);
    QDirIterator it(
        origen, MascarasArchivosSistema, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        if (esExcluido(archivo))
            continue;
        if (QFileInfo(archivo).isSymLink())
            return false;
        const QString salida = base + u'/' + dirOrigen.relativeFilePath(archivo);
        const QString carpeta = QFileInfo(salida).absolutePath();
        if (!QDir().mkpath(carpeta) || !dentroDe(QFileInfo(carpeta).canonicalFilePath(), base))
            return false;
        const QFileInfo existente(salida);
        if (existente.isSymLink() || existente.isDir())
            return false;
        if (existente.exists() && !QFile::remove(salida))
            return false;
        if (!QFile::copy(archivo, salida))
            return false;
    }
    return true;
}

// The name a downloaded zip is saved under: the stored name without any folder part.
QString nombreZipSeguro(const QString& guardado)
{
    const QString nombre = QFileInfo(QString(guardado).replace(u'\\', u'/')).fileName();
    return nombre.isEmpty() || nombre == QStringLiteral("..") ? QStringLiteral("qmkSysFiles.zip") : nombre;
}

} // namespace

bool SetModoMantenimiento(bool activo)
{
    if (!HayConexionDtMod())
        return false;
    const qint64 id
        = DtMod->MyQInt(QStringLiteral("SELECT MAX(Id_DBInfo)AS Result FROM DBInfo WHERE NOT(Estado = 22);"));
    if (id == 0)
        return false;
    return ejecutaScript(QStringLiteral("UPDATE DBInfo\n"
                                        "  SET ModoMantenimiento:= %1\n"
                                        "WHERE (Id_DBInfo = %2);")
                             .arg(activo ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                             .arg(id));
}

bool BorraTemporalesSistema()
{
    if (!HayConexionDtMod())
        return false;
    if (!ConfirmaSiNo(QStringLiteral(
            "Esta operación eliminará todos los registros de la tablas temporales del Sistema,\r"
            "asegúrese de cerrar el Sistema en todos los puestos de trabajo\rProcede?")))
        return false;
    return ejecutaScript(QStringLiteral("DELETE FROM tmp_comprobante;\n"
                                        "DELETE FROM tmp_comprobantedetalle;\n"
                                        "DELETE FROM tmp_compotrostributos;\n"
                                        "DELETE FROM tmp_compexpimp;"));
}

bool ActualizaSistema()
{
    return false;
}

int GetUltIdSystemFiles()
{
    if (!HayConexionDtMod())
        return 0;
    return int(DtMod->MyQInt(QStringLiteral("SELECT MAX(Id_SystemFiles)AS Result FROM _SystemsFiles\n"
                                            "WHERE (Id_Entidad = %1)AND NOT(Estado = 22);")
                                 .arg(GetIdEntidadActiva())));
}

bool HayArchivosSistemaNuevos()
{
    return RegGetLstIdSystemFiles() != GetUltIdSystemFiles();
}

bool ComprimeArchivosSistema(const QString& carpeta, const QString& archivoZip)
{
    if (carpeta.isEmpty() || archivoZip.isEmpty())
        return false;
    // Backups stay in the forms folder, which others may read: the zip is its owner's only.
    ComprimirArchivos(QStringLiteral("Comprimiendo Archivos"), kMetodoCompresionZip, archivoZip,
        patrones(carpeta), nombresExcluidos(), true);
    if (HayConexionDtMod()) {
        ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQPtosVta"));
        if (q.ejecutar(QStringLiteral(
                "SELECT Id_PtoVta, NroPtoVta FROM PuntosDeVentas\nWHERE %1\nORDER BY Id_PtoVta;")
                           .arg(GetFiltroSis(0x21, QString())))) {
            while (q.siguiente()) {
                const QString forms = RegGetFormsPath(q.valor(0).toInt());
                if (forms.isEmpty())
                    continue;
                ComprimirArchivos(
                    QStringLiteral("Comprimiendo archivos de sistema del ") + q.valor(1).toString(),
                    kMetodoCompresionZip, archivoZip, patrones(forms), nombresExcluidos(), true);
            }
        }
    }
    return QFileInfo::exists(archivoZip);
}

bool SubeArchivosSistema()
{
    if (!HayConexionDtMod())
        return false;
    const QString carpeta = RegGetDefaultFormsPath();
    if (!ConfirmaSiNo(QStringLiteral("Subir los archivos *.FRM|*.JPG,\ry la estructura de directorios de \"")
            + carpeta
            + QStringLiteral(
                "\", a la Base de Datos..?\r"
                "Este nuevo registro se tomara de modelo para las demas computadoras que accedan al "
                "sistema")))
        return false;

    // A folder of our own inside the shared temporary folder, so nobody can put a file of that
    // name there first.
    QTemporaryDir temporal(GetDirTemporal() + QStringLiteral("qmk_XXXXXX"));
    if (!temporal.isValid())
        return false;
    const QString nombre = QStringLiteral("qmkSysFiles_") + fechaHoraArchivo() + QStringLiteral(".zip");
    const QString zip = temporal.filePath(nombre);
    if (!ComprimeArchivosSistema(carpeta, zip))
        return false;
    QFile archivo(zip);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = archivo.readAll();
    archivo.close();

    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQSystemsFiles"));
    if (!q.preparar(QStringLiteral("INSERT INTO _SystemsFiles (Id_Entidad, Id_Sucursal, FileName, FileBin)\n"
                                   "VALUES (?, ?, ?, ?);")))
        return false;
    q.enlazar(0, GetIdEntidadActiva());
    q.enlazar(1, GetIdSucursalActiva());
    q.enlazar(2, nombre.left(80));
    q.enlazar(3, bytes);
    return q.ejecutarPreparada();
}

bool ActualizaArchivosSistema()
{
    if (!HayConexionDtMod())
        return false;
    const QString carpeta = RegGetDefaultFormsPath();
    if (!ConfirmaSiNo(QStringLiteral("Se encontraron nuevas versiones de los archivos del sistema.\r"
                                     "Procede a actualizar los archivos en ")
            + carpeta + QStringLiteral(" ?")))
        return false;

    if (carpeta.isEmpty()) {
        MsjError(QStringLiteral("Imposible hacer Backup de los archivos de sistema existentes"));
        return false;
    }
    const int id = GetUltIdSystemFiles();
    if (id == 0)
        return false;
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQSystemsFiles"));
    if (!q.ejecutar(QStringLiteral("SELECT FileName, FileBin FROM _SystemsFiles WHERE (Id_SystemFiles = %1);")
                        .arg(id))
        || !q.primero())
        return false;

    QTemporaryDir descarga(GetDirTemporal() + QStringLiteral("qmk_XXXXXX"));
    QTemporaryDir desempaque(GetDirTemporal() + QStringLiteral("qmk_XXXXXX"));
    if (!descarga.isValid() || !desempaque.isValid())
        return false;
    const QString zip = descarga.filePath(nombreZipSeguro(q.valor(0).toString()));
    {
        QFile archivo(zip);
        if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            archivo.write(q.valor(1).toByteArray());
    }
    if (!QFileInfo::exists(zip)) {
        MsjError(QStringLiteral("Imposible descargar el zip.  \r") + QDir::toNativeSeparators(zip));
        return false;
    }

    // The archive is opened before anything of the folder is touched. A damaged or refused one
    // has been reported by the extraction; it is noted as taken so that it is neither offered nor
    // backed up again at every activation, until a newer one is uploaded.
    if (!DescomprimirArchivo(QStringLiteral("Descargando archivos de sistema"), kMetodoCompresionZip, zip,
            QString(), desempaque.path())) {
        RegSetLstIdSystemFiles(id);
        return false;
    }

    // A folder with nothing to keep needs no backup; one that has files must get it.
    if (hayArchivosSistema(carpeta)
        && !ComprimeArchivosSistema(carpeta,
            IncluirBarra(carpeta) + QStringLiteral("Backup_qmkSysFiles_") + fechaHoraArchivo()
                + QStringLiteral(".zip"))) {
        MsjError(QStringLiteral("Imposible hacer Backup de los archivos de sistema existentes"));
        return false;
    }
    if (!copiaArchivosSistema(carpetaOrigen(desempaque.path()), carpeta)) {
        MsjError(QStringLiteral("Incorrect source path or destination path"));
        return false;
    }
    RegSetLstIdSystemFiles(id);
    MsjInfo(QStringLiteral("Archivos de Sistema actualizados"));
    return true;
}
