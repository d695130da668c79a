#pragma once
// The program's HTTPS client (libcurl over OpenSSL). Certificates are always checked, against the
// system's authorities or the bundle the installation names; TLS 1.2 is the oldest version spoken.

#include <QByteArray>
#include <QString>

// A bundle of authorities (PEM) trusted instead of the system's; empty goes back to the system's.
void FijarAutoridadesHTTP(const QString& archivoPem);
QString AutoridadesHTTP();

// Fetches the address into datos. Throws ErrorRed (qmkAppMessage.h) with the transfer's error when
// the server cannot be reached, its certificate is not trusted or it answers with an HTTP error.
// A program that names itself to the server (some services require it) gives agente as its
// User-Agent.
QByteArray DescargarHTTP(const QString& url, int segundosLimite = 60, const QString& agente = QString());
