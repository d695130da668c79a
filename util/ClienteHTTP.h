#pragma once
// The program's HTTPS client (libcurl over OpenSSL). Certificates are always checked, against the
// system's authorities or the bundle the installation names; TLS 1.2 is the oldest version spoken.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A bundle of authorities (PEM) trusted instead of the system's; empty goes back to the system's.
void FijarAutoridadesHTTP(const QString& archivoPem);
QString AutoridadesHTTP();

// Fetches the address into datos. Throws ErrorRed (qmkAppMessage.h) with the transfer's error when
// the server cannot be reached, its certificate is not trusted or it answers with an HTTP error.
// A program that names itself to the server (some services require it) gives agente as its
// User-Agent.
QByteArray DescargarHTTP(const QString& url, int segundosLimite = 60, const QString& agente = QString());

// ---- Posting to web services ------------------------------------------------------------------

struct PedidoHTTP {
    QString url;
    QByteArray cuerpo;
    // Whole header lines: "Content-Type: text/xml; charset=utf-8".
    QList<QByteArray> cabeceras;
    int segundosLimite = 60;
    int segundosConexion = 20;
};

struct RespuestaHTTP {
    long estado = 0; // HTTP status
    QByteArray cuerpo;
};

// Hosts whose servers only speak with short Diffie-Hellman keys, which OpenSSL 3 refuses at its
// default level: only they get the cipher list "DEFAULT@SECLEVEL=1". Names compare without case.
void FijarHostsSeguridadReducida(const QStringList& hosts);
QStringList HostsSeguridadReducida();
bool UsaSeguridadReducida(const QString& url);

// Posts the body and answers whatever the server says, HTTP errors included (a SOAP fault comes
// with status 500 and a body worth reading). The transfer runs through libcurl's multi interface
// from a local loop on the calling thread that lets pending events run, so screens repaint and
// timers fire meanwhile; user input waits. One transfer at a time: a call made from an event
// handled during another is refused. Throws ErrorRed when the server cannot be reached, its
// certificate is not trusted or the time runs out.
RespuestaHTTP EnviarHTTP(const PedidoHTTP& pedido);
// A transfer is running (EnviarHTTP is waiting for its answer).
bool HayEnvioHTTPEnCurso();

// The TLS library libcurl speaks through ("OpenSSL/3.0.15") and the authorities file it trusts when
// the installation names none (empty when it has no default file).
QString BibliotecaTLSHTTP();
QString AutoridadesPorDefectoHTTP();
