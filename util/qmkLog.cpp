#include "qmkLog.h"

#include "qmkFecha.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& nombreLog()
{
    static QString nombre;
    return nombre;
}

const QString kInicio = QStringLiteral("Inició Aplicación.");
const QString kFin = QStringLiteral("Finalizó Aplicación.");

QString lineaLog(const QString& texto, const QDateTime& hora)
{
    const QDateTime h = EsFechaNula(hora) ? QDateTime::currentDateTime() : hora;
    return h.toString(QStringLiteral("yy-MM-dd HH:mm")) + QStringLiteral(" - ") + texto;
}

} // namespace

QString archivoLogPorDefecto(const QString& rutaPrograma, const QString& carpetaDatos)
{
    const QFileInfo programa(rutaPrograma);
    QString nombre = programa.fileName();
    if (nombre.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        nombre.chop(4);
    nombre += QStringLiteral(".Log");

    const QString junto = QDir(programa.absolutePath()).filePath(nombre);
    const QFileInfo existente(junto);
    const bool escribible
        = existente.exists() ? existente.isWritable() : QFileInfo(programa.absolutePath()).isWritable();
    if (escribible)
        return junto;
    QDir().mkpath(carpetaDatos);
    return QDir(carpetaDatos).filePath(nombre);
}

QString archivoLog()
{
    QString& nombre = nombreLog();
    if (nombre.isEmpty()) {
        if (!QCoreApplication::instance())
            throw ErrorArchivo("No se pudo determinar el archivo de registro: la aplicación no se inició.");
        nombre = archivoLogPorDefecto(QCoreApplication::applicationFilePath(),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    }
    return nombre;
}

void fijarArchivoLog(const QString& ruta)
{
    nombreLog() = ruta;
}

void IniciarLog()
{
    const QString archivo = archivoLog();
    CrearArchivoTexto(archivo);
    AgregarLineaArchivo(archivo, lineaLog(kInicio, QDateTime()));
}

void EscribirLog(const QString& texto, const QDateTime& hora)
{
    const QString archivo = archivoLog();
    if (!QFileInfo::exists(archivo))
        IniciarLog();
    AgregarLineaArchivo(archivo, lineaLog(texto, hora));
}

void abrirLogAplicacion()
{
    const QString archivo = archivoLog();
    if (QFileInfo::exists(archivo))
        AgregarLineaArchivo(archivo, lineaLog(kInicio, QDateTime()));
    else
        IniciarLog();
}

bool cerrarLogAplicacion() noexcept
{
    bool ok = true;
    try {
        const QString archivo = nombreLog();
        if (!archivo.isEmpty() && QFileInfo::exists(archivo))
            AgregarLineaArchivo(archivo, lineaLog(kFin, QDateTime()));
    } catch (const std::exception&) {
        ok = false;
    }
    nombreLog().clear();
    return ok;
}
