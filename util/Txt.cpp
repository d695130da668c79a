#include "Txt.h"

#include "Cp1252.h"
#include "qmkMensajes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>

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

bool CrearArchivoTxt(const QString& archivo)
{
    // exists() follows a link; a link whose target is missing is refused too, so the writer never
    // creates a file where the link points.
    const QFileInfo info(archivo);
    if (info.exists() || info.isSymLink())
        return false;
    CrearArchivoTexto(archivo);
    return true;
}

bool ExportarCampoATxt(QSqlQuery& query, const QString& campo, const QString& archivo)
{
    if (!CrearArchivoTxt(archivo)) {
        MsjError(QStringLiteral("No se pudo crear el archivo, o ya existe."));
        return false;
    }
    if (!query.isActive() || !query.isSelect()) {
        MsjError(QStringLiteral("La query no fue ejecutada."));
        return false;
    }
    const int indice = query.record().indexOf(campo);
    QByteArray bytes;
    if (indice >= 0 && query.first()) {
        do
            bytes += ACp1252(query.isNull(indice) ? QString() : query.value(indice).toString()) + "\r\n";
        while (query.next());
    } else if (indice < 0) {
        MsjError(QStringLiteral("La query no tiene el campo %1.").arg(campo));
        return false;
    }
    if (!bytes.isEmpty())
        escribirEntero(archivo, bytes);
    return QFile::exists(archivo);
}
