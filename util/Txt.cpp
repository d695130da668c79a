#include "Txt.h"

#include "Cp1252.h"

#include <QFile>
#include <QSaveFile>

namespace {

[[noreturn]] void fallo(const QString& accion, const QFileDevice& f)
{
    throw ErrorArchivo(QStringLiteral("No se pudo %1 el archivo \"%2\": %3")
                           .arg(accion, f.fileName(), f.errorString())
                           .toStdString());
}

// Opens, writes in one call (so copies of the program sharing a file never mix their lines) and
// closes, checking each step: a full disk shows up at the flush, not at the write.
void escribir(const QString& archivo, QIODevice::OpenMode modo, const QByteArray& bytes)
{
    QFile f(archivo);
    if (!f.open(modo))
        fallo(QStringLiteral("abrir"), f);
    if (!bytes.isEmpty() && f.write(bytes) != bytes.size())
        fallo(QStringLiteral("escribir"), f);
    if (!f.flush())
        fallo(QStringLiteral("escribir"), f);
    f.close();
    if (f.error() != QFileDevice::NoError)
        fallo(QStringLiteral("cerrar"), f);
}

} // namespace

void CrearArchivoTexto(const QString& archivo)
{
    escribir(archivo, QIODevice::WriteOnly | QIODevice::Truncate, QByteArray());
}

void AgregarLineaArchivo(const QString& archivo, const QString& linea)
{
    escribir(archivo, QIODevice::WriteOnly | QIODevice::Append, ACp1252(linea) + "\r\n");
}

namespace {

// The whole file through a temporary one beside it that then takes its name.
void escribirEntero(const QString& archivo, const QByteArray& bytes)
{
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        fallo(QStringLiteral("crear"), f);
    if (f.write(bytes) != bytes.size())
        fallo(QStringLiteral("escribir"), f);
    if (!f.commit())
        fallo(QStringLiteral("escribir"), f);
}

} // namespace

void EscribirArchivoTexto(const QString& archivo, const QString& texto)
{
    escribirEntero(archivo, ACp1252(texto) + "\r\n");
}

bool EscribirArchivoBytes(const QString& archivo, const QByteArray& bytes, bool reemplazar)
{
    if (!reemplazar && QFile::exists(archivo))
        return false;
    escribirEntero(archivo, bytes);
    return true;
}
