/*
 * Hands files to the desktop's opener and keeps the copies that are made only to be looked at. An
 * attachment goes through fixed steps: NombreArchivoSeguro cleans its name,
 * EscribirArchivoTemporalPrivado writes it into the private folder, EsDocumentoOImagen judges the
 * written file, and AbrirConProgramaAsociado starts the opener. The checks need a file on disk
 * because they look at its permissions and content as well as its name. The opener's program and
 * arguments are shared state that FijarAbridorArchivos replaces.
 */
#include "AbrirArchivo.h"

#include "qmkMensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <utility>

namespace {

struct Abridor {
    QString programa = QStringLiteral("xdg-open");
    QStringList argumentos;
};

Abridor& abridor()
{
    // One instance for the whole run, built at the first call, so start-up order does not matter.
    static Abridor a;
    return a;
}

// Kinds the desktop would run instead of showing.
bool esEjecutable(const QMimeType& tipo)
{
    static const QStringList ejecutables = {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),
        QStringLiteral("application/x-ruby"),
        QStringLiteral("application/vnd.microsoft.portable-executable"),
    };
    for (const QString& e : ejecutables) {
        // inherits also matches descendants, so a more specific kind of a listed type is refused
        // without its own entry.
        if (tipo.inherits(e))
            return true;
    }
    return false;
}

} // namespace

void FijarAbridorArchivos(const QString& programa, const QStringList& argumentos)
{
    // Both fields are replaced together; an empty program name brings back xdg-open.
    abridor() = { programa.isEmpty() ? QStringLiteral("xdg-open") : programa, argumentos };
}

bool EsArchivoParaAbrir(const QString& archivo)
{
    const QFileInfo info(archivo);
    if (archivo.isEmpty() || !info.exists() || !info.isFile())
        return false;
    // On Unix this is the permission bit, so even a text file marked executable is refused.
    if (info.isExecutable())
        return false;
    QMimeDatabase tipos;
    // By name and by content: a renamed program is still a program.
    return !esEjecutable(tipos.mimeTypeForFile(info, QMimeDatabase::MatchExtension))
        && !esEjecutable(tipos.mimeTypeForFile(info, QMimeDatabase::MatchContent));
}

bool AbrirConProgramaAsociado(const QString& archivo)
{
    if (!EsArchivoParaAbrir(archivo))
        return false;
    QStringList argumentos = abridor().argumentos;
    // An absolute path starts with a slash, so a file called "-x.pdf" is not read as an option,
    // and the opener's working folder does not matter.
    argumentos << QFileInfo(archivo).absoluteFilePath();
    return QProcess::startDetached(abridor().programa, argumentos);
}

QString CarpetaTemporalPrivada()
{
    // QTemporaryDir makes the folder with mode 0700 and removes it with its files at exit.
    static QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/norvaxa-XXXXXX"));
    return carpeta.isValid() ? carpeta.path() : QString();
}

QString NombreArchivoSeguro(const QString& nombre)
{
    // Worked through: "C:\docs\in:forme?.pdf" becomes "C:/docs/in:forme?.pdf", its last part is
    // "in:forme?.pdf", and without the barred characters "informe.pdf" is left.
    QString base = nombre;
    base.replace(u'\\', u'/');
    base = base.section(u'/', -1);
    QString limpio;
    for (const QChar c : std::as_const(base)) {
        if (c.unicode() < 32 || QStringLiteral("\"*:?<>|").contains(c))
            continue;
        limpio += c;
    }
    limpio = limpio.trimmed();
    // Stays true for an empty text as well, so "docs/" (last part empty) and ".." both give
    // "Archivo".
    bool soloPuntos = true;
    for (const QChar c : std::as_const(limpio))
        soloPuntos = soloPuntos && c == u'.';
    return soloPuntos ? QStringLiteral("Archivo") : limpio;
}

QString EscribirArchivoTemporalPrivado(const QString& nombre, const QByteArray& bytes)
{
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        return QString();
    const QString ruta = QDir(carpeta).filePath(NombreArchivoSeguro(nombre));
    QFile f(ruta);
    // Truncate replaces an earlier file of the same name; a short write counts as failure, while
    // empty content succeeds with 0 bytes of 0.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    f.close();
    // Whatever the name says, nothing written here is handed over as a program.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ruta;
}

bool EsDocumentoOImagen(const QString& archivo)
{
    if (!EsArchivoParaAbrir(archivo))
        return false;
    static const QStringList documentos = {
        QStringLiteral("application/pdf"),
        QStringLiteral("text/plain"),
        QStringLiteral("application/msword"),
        QStringLiteral("application/vnd.ms-excel"),
        QStringLiteral("application/vnd.ms-powerpoint"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
        QStringLiteral("application/vnd.oasis.opendocument.text"),
        QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
        QStringLiteral("application/rtf"),
    };
    const auto admitido = [](const QMimeType& t) {
        if (t.name().startsWith(QLatin1String("image/")))
            return true;
        // inherits lets descendants of text/plain through, such as CSV. Shell scripts descend from
        // it too, hence the explicit exclusion.
        for (const QString& d : documentos)
            if (t.inherits(d) && !t.inherits(QStringLiteral("application/x-shellscript")))
                return true;
        return false;
    };
    QMimeDatabase tipos;
    const QFileInfo info(archivo);
    // Name and content must both be of an admitted kind: a program renamed "informe.pdf" is not
    // taken for a document.
    return admitido(tipos.mimeTypeForFile(info, QMimeDatabase::MatchExtension))
        && admitido(tipos.mimeTypeForFile(info, QMimeDatabase::MatchContent));
}

bool AbrirArchivoAdjunto(const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = EscribirArchivoTemporalPrivado(nombre, bytes);
    if (ruta.isEmpty()) {
        MsjError(QStringLiteral("No se pudo escribir el archivo \"") + NombreArchivoSeguro(nombre) + QStringLiteral("\"."));
        return false;
    }
    // Judged only after writing, since the content is read from the disk.
    if (!EsDocumentoOImagen(ruta)) {
        MsjInfo(QStringLiteral("El archivo \"") + NombreArchivoSeguro(nombre)
            + QStringLiteral("\" no es un documento ni una imagen; utilice Descargar para guardarlo."));
        return false;
    }
    return AbrirConProgramaAsociado(ruta);
}
