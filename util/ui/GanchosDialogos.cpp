#include "GanchosDialogos.h"

#include <QCoreApplication>

namespace GanchosDialogos {

std::function<QDateTime()> fechaHoraServidor;
std::function<QString()> skinEntidadActiva;
std::function<QString()> leerServidorDefecto;
std::function<int()> leerPuertoDefecto;
std::function<void(const QString&)> guardarServidorDefecto;
std::function<void(int)> guardarPuertoDefecto;
std::function<QString()> direccionServicioIpPublica;
std::function<QString()> versionPrograma;

QDateTime FechaHoraServidor()
{
    return fechaHoraServidor ? fechaHoraServidor() : QDateTime::currentDateTime();
}

QDate FechaServidor()
{
    return FechaHoraServidor().date();
}

QString SkinEntidadActiva()
{
    return skinEntidadActiva ? skinEntidadActiva() : QString();
}

QString DireccionServicioIpPublica()
{
    // An installation that names no service of its own uses the built-in one.
    const QString propia = direccionServicioIpPublica ? direccionServicioIpPublica() : QString();
    return propia.isEmpty() ? QStringLiteral("https://api.ipify.org") : propia;
}

QString VersionPrograma()
{
    return versionPrograma ? versionPrograma() : QCoreApplication::applicationVersion();
}

} // namespace GanchosDialogos
