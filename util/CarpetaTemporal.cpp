/*
 * Gives out one private folder per run and reduces foreign file names to bare ones that can be
 * joined to it.
 */
#include "CarpetaTemporal.h"

#include "qmkString.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

QString CarpetaTemporalPrivada()
{
    // Made once per run; the object's end at exit removes it.
    static std::unique_ptr<QTemporaryDir> carpeta;
    // A failed attempt is not kept, so the next call tries again.
    if (!carpeta || !carpeta->isValid())
        carpeta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/norvaxa-XXXXXX"));
    if (!carpeta->isValid())
        return QString();
    return IncluirBarra(carpeta->path());
}

QString NombreArchivoSeguro(const QString& nombre)
{
    QString simple = nombre;
    simple.replace(u'\\', u'/');
    simple = simple.mid(simple.lastIndexOf(u'/') + 1).trimmed();
    bool soloPuntos = true;
    for (QChar c : simple)
        soloPuntos = soloPuntos && c == u'.';
    // True for an empty text too: "docs/" leaves nothing after the slash.
    if (soloPuntos)
        return QString();
    try {
        return NombreArchivoValido(simple);
    } catch (const std::runtime_error&) {
        return QString();
    }
}
