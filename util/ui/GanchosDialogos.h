#pragma once
// What the shared dialogs need from the application core, which is built after them. The core
// fills these slots at start-up; until then each one behaves in the way noted beside it, so the
// dialogs and their tests run without a core.

#include <QDateTime>
#include <QString>
#include <functional>

namespace GanchosDialogos {

// The database server's clock. Empty: the workstation's clock.
extern std::function<QDateTime()> fechaHoraServidor;
// The skin of the active own company. Empty: no skin.
extern std::function<QString()> skinEntidadActiva;
// The workstation's default server and port. Empty: nothing stored, nothing read.
extern std::function<QString()> leerServidorDefecto;
extern std::function<int()> leerPuertoDefecto;
extern std::function<void(const QString&)> guardarServidorDefecto;
extern std::function<void(int)> guardarPuertoDefecto;
// The address of the public-IP echo service (https only). Empty: the built-in default.
extern std::function<QString()> direccionServicioIpPublica;
// The program's file version. Empty: the application object's version.
extern std::function<QString()> versionPrograma;

QDateTime FechaHoraServidor();
QDate FechaServidor();
QString SkinEntidadActiva();
QString DireccionServicioIpPublica();
QString VersionPrograma();

} // namespace GanchosDialogos
