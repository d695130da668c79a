#include "ClienteSoap.h"

#include "ClienteHTTP.h"
#include "TicketsAcceso.h"
#include "qmkAppMessage.h"

bool LlamarSoap(const QString& url, const QString& accion, const QByteArray& sobre, int segundosLimite, LlamadaSoap& r)
{
    r = LlamadaSoap();
    r.excepcion = true;
    PedidoHTTP p;
    p.url = url;
    p.cuerpo = sobre;
    p.segundosLimite = segundosLimite;
    p.cabeceras = { QByteArrayLiteral("Content-Type: text/xml; charset=utf-8"),
        QByteArrayLiteral("SOAPAction: \"") + accion.toUtf8() + '"' };
    RespuestaHTTP h;
    try {
        h = EnviarHTTP(p);
    } catch (const ErrorRed& e) {
        r.error = e.texto();
        r.sinRespuesta = true;
        return false;
    }
    r.respuesta = h.cuerpo;
    if (!LeerXml(h.cuerpo, r.raiz)) {
        r.error = QStringLiteral("Respuesta ilegible de %1 (HTTP %2).").arg(url).arg(h.estado);
        r.sinRespuesta = true;
        return false;
    }
    const QString fault = FaultSoap(r.raiz);
    if (!fault.isEmpty()) {
        r.error = fault;
        return false;
    }
    if (h.estado != 200) {
        r.error = QStringLiteral("HTTP %1 de %2").arg(h.estado).arg(url);
        return false;
    }
    r.excepcion = false;
    return true;
}

bool LoginServicioAFIP(QSqlDatabase db, qint64 cuit, const QString& servicio, int entorno,
    const QByteArray& certificadoPem, const QByteArray& clavePem, const QString& urlLogin, int segundosLimite,
    TicketAcceso& ticket, QString& error, bool& excepcion)
{
    error.clear();
    excepcion = false;
    try {
        ticket = ObtenerTicketAcceso(db, ClaveTicket { cuit, servicio, entorno },
            [&] { return PedirTicketWSAA(urlLogin, servicio, certificadoPem, clavePem, segundosLimite); });
        return true;
    } catch (const ErrorWSAA& e) {
        error = e.texto();
    } catch (const ErrorRed& e) {
        error = e.texto();
        excepcion = true;
    }
    return false;
}

bool ClienteSoapAFIP::login(QSqlDatabase db, const QByteArray& certificadoPem, const QByteArray& clavePem,
    const QString& urlLogin, int entorno)
{
    return LoginServicioAFIP(
        db, CUIT, m_servicio, entorno, certificadoPem, clavePem, urlLogin, SegundosLimite, m_ticket, ErrorDesc, Excepcion);
}

bool ClienteSoapAFIP::llamar(const QString& operacion, const QByteArray& sobre, NodoXml& raiz)
{
    LlamadaSoap r;
    const bool ok = LlamarSoap(URL, m_espacioNombres + operacion, sobre, SegundosLimite, r);
    ErrorDesc = r.error;
    SinRespuesta = r.sinRespuesta;
    Excepcion = r.excepcion;
    XMLResponse = r.respuesta;
    raiz = std::move(r.raiz);
    return ok;
}
