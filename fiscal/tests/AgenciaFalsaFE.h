#pragma once
// The installation of a fiscal test pointed at the fake agency: the fake started, its authority
// trusted, and the settings file with the installation key and the services' addresses.

#include "CertificadosFE.h"
#include "ClienteHTTP.h"
#include "NvFirmaPrueba.h"
#include "NvServidorAgencia.h"
#include "TicketsAcceso.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"

#include <QFile>

// The texts of the message boxes shown since the registry was last cleared (questions left out).
inline QStringList CajasMensajes(NvFirmaPrueba& firma)
{
    QStringList r;
    for (const RegistroMensajes::Entrada& e : firma.mensajes().entradas())
        if (e.clase == RegistroMensajes::Clase::Mensaje)
            r << e.texto;
    return r;
}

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

// A firm database of the test's own, company 1 and branch 1 active, its settings pointed at the
// fake agency; the reason when a step failed.
inline QString FirmaConAgenciaFalsa(NvFirmaPrueba& firma, NvServidorAgencia& agencia)
{
    firma.mensajes();
    if (!firma.crear() || !firma.insertarFirma(1))
        return firma.error();
    if (!firma.conectarDtMod() || !firma.activar(1, 1))
        return QStringLiteral("la firma de prueba no se pudo activar");
    InicTiposComprobantes(2);
    return ApuntarAgenciaFalsa(firma, agencia);
}

// The fake's client certificate and key stored for the point of sale, as from its files.
inline bool CertificadoAgenciaFalsa(NvFirmaPrueba& firma, NvServidorAgencia& agencia, int idPtoVta)
{
    const QString crt = firma.archivo(QStringLiteral("empresa.crt"));
    const QString key = firma.archivo(QStringLiteral("empresa.Key"));
    QFile::remove(crt);
    QFile::remove(key);
    return QFile::copy(agencia.autoridad().carpeta() + QStringLiteral("/cliente.pem"), crt)
        && QFile::copy(agencia.autoridad().carpeta() + QStringLiteral("/cliente.key"), key) && CargarCertificadoFE(idPtoVta, crt);
}
