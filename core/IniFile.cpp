/*
 * Parses INI text into sections kept in file order and finds sections and keys by a linear search
 * that ignores case, so the first match wins when a name is repeated. leer decodes the bytes and
 * hands them to desdeTexto, and valor then answers from that copy. EscribirLineasIni replaces the
 * file and raises the counter that EscriturasIni reports.
 */
#include "IniFile.h"

#include "Cp1252.h"
#include "Txt.h"

#include <QFile>
#include <atomic>

namespace {

std::atomic<int> g_escriturasIni { 0 };

bool mismoNombre(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniArchivo TIniArchivo::leer(const QString& ruta)
{
    // Before the program has set its INI file (tests, tools) every switch reads as missing; Qt
    // would warn on opening an empty name.
    if (ruta.isEmpty())
        return TIniArchivo();
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return TIniArchivo();
    return desdeTexto(DesdeCp1252(archivo.readAll()));
}

TIniArchivo TIniArchivo::desdeTexto(const QString& texto)
{
    TIniArchivo ini;
    Seccion* actual = nullptr;
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString linea : lineas) {
        // The split is at LF only, so this trim also removes the CR of a CR LF line end.
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')))
            continue;
        if (linea.startsWith(QLatin1Char('['))) {
            const int cierre = linea.indexOf(QLatin1Char(']'));
            if (cierre < 0)
                continue;
            ini.m_secciones.append(Seccion { linea.mid(1, cierre - 1).trimmed(), {} });
            // An append may move the list's elements, so the pointer is taken again after each
            // one; adding keys to the section does not disturb it.
            actual = &ini.m_secciones.last();
            continue;
        }
        const int igual = linea.indexOf(QLatin1Char('='));
        // Drops keys that come before the first section, lines without "=" and lines whose key is
        // empty.
        if (!actual || igual <= 0)
            continue;
        // Only the first "=" separates: "a = b=c" gives key "a" and value "b=c".
        actual->claves.append({ linea.left(igual).trimmed(), linea.mid(igual + 1).trimmed() });
    }
    return ini;
}

const TIniArchivo::Seccion* TIniArchivo::buscarSeccion(const QString& seccion) const
{
    for (const Seccion& s : m_secciones)
        if (mismoNombre(s.nombre, seccion.trimmed()))
            return &s;
    return nullptr;
}

bool TIniArchivo::existeSeccion(const QString& seccion) const
{
    return buscarSeccion(seccion) != nullptr;
}

QString TIniArchivo::valor(const QString& seccion, const QString& clave, bool* hallado) const
{
    if (hallado)
        *hallado = false;
    const Seccion* s = buscarSeccion(seccion);
    if (!s)
        return QString();
    for (const auto& [nombre, valor] : s->claves) {
        if (mismoNombre(nombre, clave.trimmed())) {
            if (hallado)
                *hallado = true;
            return valor;
        }
    }
    return QString();
}

int EscriturasIni()
{
    return g_escriturasIni.load();
}

void EscribirLineasIni(const QString& ruta, const QStringList& lineas, bool privado)
{
    // Counted before the file is opened, so a write that fails after truncating it also makes
    // earlier reads stale.
    ++g_escriturasIni;
    QByteArray datos;
    for (const QString& linea : lineas)
        datos += ACp1252(linea) + "\r\n";
    // Created with the owner's permissions only: the file holds the installation's key.
    QFile archivo(ruta);
    const QFile::Permissions permisos = privado
        ? QFile::ReadOwner | QFile::WriteOwner
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate, permisos))
        throw ErrorArchivo(QStringLiteral("No se pudo crear el archivo %1: %2")
                               .arg(ruta, archivo.errorString())
                               .toStdString());
    // QFile buffers its writes, so a full disk may show only at the flush.
    if (archivo.write(datos) != datos.size() || !archivo.flush())
        throw ErrorArchivo(QStringLiteral("No se pudo escribir el archivo %1: %2")
                               .arg(ruta, archivo.errorString())
                               .toStdString());
}
