#pragma once
// Uploading the files the system produces to an outside party's FTP server: one current
// connection, replaced (and closed) by the next ConectarFtp, over which any number of uploads and
// size queries run. Explicit TLS (AUTH TLS) with the certificate and host checked is required,
// unless the account is set deliberately to plain FTP. The password is never written to the log.

#include "Registros.h"

#include <QString>
#include <functional>

namespace GanchosFtp {
// The progress window of an upload: shown with its caption, position and end value, hidden at the
// end. Empty: nothing is shown.
extern std::function<void(const QString& texto, qint64 posicion, qint64 fin)> progreso;
extern std::function<void()> ocultarProgreso;
} // namespace GanchosFtp

enum TFtpStatus { FtpNoConectado, FtpConectado, FtpSubiendo, FtpBajando };

// Zero-fills the account (the password does not stay in memory).
void LimpiaRFtp(TRFtp& r);

// Connects the current connection to the account (PathInic is not used); sinTLS allows plain FTP.
// False at once for an empty server; a failure writes one log line, leaves no current connection
// and answers false.
bool ConectarFtp(const TRFtp& r, bool sinTLS = false);
// Uploads the local file under its own name into the folder (the INI's base folder followed by
// carpeta) over the current connection; a folder the server refuses shows its reply and the file
// goes to the current folder. True when the server then reports the local file's size.
bool SubirArchivoFtp(const QString& archivoLocal, const QString& carpeta, bool agregar, bool muestraProgreso);
// The remote size of the file (-1 when the server does not tell); 0 without a connection.
qint64 GetTamanioArchivoFtp(const QString& nombre);
TFtpStatus EstadoFtp();
