#pragma once
// Login to the agency's authentication service (WSAA): a login ticket request signed as CMS with
// the point of sale's certificate and key, both held in memory only, answered with an access
// ticket (token and sign) valid for some hours. Token, sign and key are never logged.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <stdexcept>

struct TicketAcceso {
    QString token;
    QString sign;
    QDateTime vence;
    // Usable now and for at least margenSegundos more.
    bool vigente(const QDateTime& ahora, int margenSegundos) const;
};

// The authentication service refused the login or answered something unreadable.
class ErrorWSAA : public std::runtime_error {
public:
    ErrorWSAA(const QString& texto, bool yaAutenticado = false);
    QString texto() const { return m_texto; }
    // The service already gave a ticket for this certificate and service that is still valid.
    bool yaAutenticado() const { return m_yaAutenticado; }

private:
    QString m_texto;
    bool m_yaAutenticado;
};

// The ticket request: generation a few minutes back (clocks drift), expiry some hours ahead.
QByteArray ArmarPedidoTicket(const QString& servicio, const QDateTime& ahora, quint32 uniqueId);
// The content signed as CMS SignedData with the content attached, in DER. Throws ErrorWSAA when the
// certificate or the key cannot be read or do not belong together.
QByteArray FirmarCMS(const QByteArray& contenido, const QByteArray& certificadoPem, const QByteArray& clavePem);
// The loginCms envelope carrying the signed request in Base64.
QByteArray SobreLoginCms(const QByteArray& cmsDer);
// The ticket in the service's answer; throws ErrorWSAA with the service's text otherwise.
TicketAcceso LeerRespuestaLoginCms(long estadoHttp, const QByteArray& cuerpo);

// The whole login against the address. Throws ErrorWSAA, or ErrorRed when it cannot be reached.
TicketAcceso PedirTicketWSAA(const QString& url, const QString& servicio, const QByteArray& certificadoPem,
    const QByteArray& clavePem, int segundosLimite = 60);
