#pragma once
// The installation of a fiscal test pointed at the fake agency: the fake started, its authority
// trusted, and the settings file with the installation key and the services' addresses.

#include "ClienteHTTP.h"
#include "NvFirmaPrueba.h"
#include "NvServidorAgencia.h"
#include "TicketsAcceso.h"
#include "ZtWinReg.h"

#include <QFile>

// The reason when a step failed; empty when the fake answers and the settings point at it.
inline QString ApuntarAgenciaFalsa(NvFirmaPrueba& firma, NvServidorAgencia& agencia)
{
    if (!agencia.iniciar())
        return agencia.error();
    FijarAutoridadesHTTP(agencia.autoridad().archivoCA());
    FijarPausaYaAutenticado(200);
    QFile ini(firma.archivo(QStringLiteral("norvaxa.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return ini.errorString();
    // Homologation answers on the same fake under its own path, so a test sees which set was used.
    ini.write(QStringLiteral("[Norvaxa]\nClaveCifrado=clave-de-prueba-123\nURLWSAA=%1\nURLWSFEv1=%2\n"
                             "URLWSAAHomologacion=%3homo/ws/services/LoginCms\n"
                             "URLWSFEv1Homologacion=%3homo/wsfev1/service.asmx\n"
                             "URLWSFEXv1=%3wsfexv1/service.asmx\nURLWSFEXv1Homologacion=%3homo/wsfexv1/service.asmx\n"
                             "URLPadron=%3sr-padron/webservices/personaServiceA5\n"
                             "URLPadronHomologacion=%3homo/sr-padron/webservices/personaServiceA5\n"
                             "URLWSCDC=%3wscdc/service.asmx\nURLWSCDCHomologacion=%3homo/wscdc/service.asmx\n")
                  .arg(agencia.urlLogin(), agencia.urlFEv1(), agencia.base())
                  .toUtf8());
    ini.close();
    FijarArchivoIni(ini.fileName(), QStringLiteral("Norvaxa"));
    return QString();
}
