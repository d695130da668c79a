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
    return direccionServicioIpPublica ? direccionServicioIpPublica()
                                      : QStringLiteral("https://api.ipify.org");
}

QString VersionPrograma()
{
    return versionPrograma ? versionPrograma() : QCoreApplication::applicationVersion();
}

} // namespace GanchosDialogos
