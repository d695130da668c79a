#include "qmkResource.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

QString RutaRecurso(const QString& nombre)
{
    if (nombre.startsWith(QStringLiteral(":/")))
        return nombre;
    return QStringLiteral(":/recursos/") + nombre;
}

bool GuardarRecursoEnArchivo(const QString& recurso, const QString& archivo)
{
    if (archivo.isEmpty())
        return false;
    QFile origen(RutaRecurso(recurso));
    if (!origen.open(QIODevice::ReadOnly))
        throw std::runtime_error(("No se encuentra el recurso " + recurso).toStdString());
    // Written aside and renamed at the end, so a failure never leaves half a file in place.
    QSaveFile destino(archivo);
    if (!destino.open(QIODevice::WriteOnly) || destino.write(origen.readAll()) < 0 || !destino.commit())
        throw std::runtime_error(
            ("No se puede crear el archivo " + archivo + " : " + destino.errorString()).toStdString());
    return QFileInfo::exists(archivo);
}
