#include "ConsultasFE.h"

#include "CertificadosFE.h"
#include "DtMod.h"
#include "DtModWsFE.h"
#include "TicketsAcceso.h"
#include "TiposComprobantes.h"
#include "WSFEv1.h"
#include "qmkLog.h"
#include "qmkMensajes.h"
#include "qmkString.h"

namespace {

// Logs in on the shared ticket with the certificate the check left in memory; a ticket the service
// no longer takes is forgotten and one new login made by ejecutar itself.
bool conectar(wsfev1& ws, bool conLog)
{
    const bool test = CertificadoFEActual().test;
    AplicarHostsSeguridadReducidaFE();
    ws.CUIT = SoloNumeros(GetNroCUITEntidad(GetIdEntidadActiva())).toLongLong();
    ws.URL = DireccionWSFEv1(test);
    const QString urlLogin = DireccionLoginFE(test);
    if (!ws.login(ConexionDtMod(), CertificadoFEActual().certificado, CertificadoFEActual().clave, urlLogin, test ? 1 : 0)) {
        MsjError(ws.Excepcion || ws.ErrorDesc.isEmpty() ? QStringLiteral("Error al logearse en ") + urlLogin : ws.ErrorDesc);
        return false;
    }
    if (conLog) {
        EscribirLog(QStringLiteral("Conectado a WSAA:") + urlLogin);
        EscribirLog(QStringLiteral("Conectado a WSW :") + ws.URL);
    }
    return true;
}

// Runs the call; when the service refused the stored ticket itself, the ticket is forgotten, a new
// login made and the call run once more.
template <class F> bool conTicket(wsfev1& ws, F&& llamada)
{
    if (llamada())
        return true;
    if (!ws.TicketRechazado)
        return false;
    const bool test = CertificadoFEActual().test;
    OlvidarTicketRechazado(ConexionDtMod(), ClaveTicket { ws.CUIT, QStringLiteral("wsfe"), test ? 1 : 0 }, ws.ticket().token);
    ws.TicketRechazado = false;
    return conectar(ws, false) && llamada();
}

} // namespace

int ConsultarUltNroFE(int idPtoVta, quint16 nroPtoVta, quint8 tipo)
{
    if (!ChequearCertificadoFE(idPtoVta)) {
        CertificadoFEActual().limpiar();
        return 0;
    }
    MsjProcesoMostrar(3, QStringLiteral("Conectando con AFIP"));
    int ultimo = 0;
    wsfev1 ws;
    if (conectar(ws, true)) {
        qint64 n = -1;
        if (conTicket(ws, [&] { return (n = ws.RecuperaLastCMP(nroPtoVta, GetTipoAFIP(tipo))) >= 0; }))
            ultimo = int(n);
        else {
            MsjProcesoCerrar();
            MsjError(ws.ErrorDesc);
        }
    }
    // The ticket stays: it serves the next authorisation, and the service would refuse a new
    // login while it lasts.
    CertificadoFEActual().limpiar();
    MsjProcesoCerrar();
    return ultimo;
}

bool ConsultarCAEFE(quint16 idPtoVta, quint16 nroPtoVta, quint16 tipo, int numero, QString& cae, QDate& vto)
{
    if (!ChequearCertificadoFE(idPtoVta)) {
        CertificadoFEActual().limpiar();
        return false;
    }
    bool ok = false;
    wsfev1 ws;
    if (conectar(ws, true)) {
        ComprobanteConsultadoFE c;
        if (!conTicket(ws, [&] { return ws.CmpConsultar(GetTipoAFIP(tipo), nroPtoVta, numero, c); }))
            MsjError(ws.ErrorDesc);
        else if (!c.cae.isEmpty() && !c.vencimiento.isEmpty()) {
            cae = c.cae;
            vto = QDate::fromString(c.vencimiento, QStringLiteral("yyyyMMdd"));
            ok = true;
        }
    }
    CertificadoFEActual().limpiar();
    return ok;
}
