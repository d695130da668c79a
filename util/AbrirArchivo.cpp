#include "AbrirArchivo.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

namespace {

struct Abridor {
    QString programa = QStringLiteral("xdg-open");
    QStringList argumentos;
};

Abridor& abridor()
{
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
        if (tipo.inherits(e))
            return true;
    }
    return false;
}

} // namespace

void FijarAbridorArchivos(const QString& programa, const QStringList& argumentos)
{
    abridor() = { programa.isEmpty() ? QStringLiteral("xdg-open") : programa, argumentos };
}

bool EsArchivoParaAbrir(const QString& archivo)
{
    const QFileInfo info(archivo);
    if (archivo.isEmpty() || !info.exists() || !info.isFile())
        return false;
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
    argumentos << QFileInfo(archivo).absoluteFilePath();
    return QProcess::startDetached(abridor().programa, argumentos);
}
