/*
 * Keeps one FTP connection for the whole program and uploads files over it, checking each by its
 * remote size. A successful connect must come first, since uploads and size queries use whatever
 * connection is current. A status value kept beside the connection follows connects and transfers,
 * and optional hooks let a screen show the progress.
 */
#include "qmkFtp.h"

#include "ClienteHTTP.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkLog.h"
#include "qmkMensajes.h"

#include <QFileInfo>
#include <memory>

namespace GanchosFtp {
std::function<void(const QString&, qint64, qint64)> progreso;
std::function<void()> ocultarProgreso;
} // namespace GanchosFtp

namespace {

struct TqmkFtp {
    ClienteFTP FTP;
    TFtpStatus FtpStatus = FtpNoConectado;
    quint8 NroServerEnCurso = 0;
    QString ArchivoEnCurso;
};

std::unique_ptr<TqmkFtp>& Actual()
{
    // Created on first use and shared by all the functions here; a null pointer means there is no
    // current connection.
    static std::unique_ptr<TqmkFtp> ftp;
    return ftp;
}

bool Conectado()
{
    return Actual() && Actual()->FTP.conectado();
}

const QString kSinConexion = QStringLiteral("No existe conexión con el servidor FTP.");

} // namespace

void LimpiaRFtp(TRFtp& r)
{
    r.Server.fill(u'\0');
    r.User.fill(u'\0');
    r.Psw.fill(u'\0');
    r.PathInic.fill(u'\0');
    r = TRFtp {};
}

bool ConectarFtp(const TRFtp& r, bool sinTLS)
{
    if (r.Server.trimmed().isEmpty())
        return false;
    // The connection it replaces is closed first.
    Actual().reset();
    // Built apart and made current only once connected, so a failed attempt leaves the pointer
    // null after the reset above.
    auto ftp = std::make_unique<TqmkFtp>();
    CuentaFTP cuenta;
    cuenta.servidor = r.Server;
    cuenta.puerto = r.Port;
    cuenta.usuario = r.User;
    cuenta.clave = r.Psw;
    cuenta.sinTLS = sinTLS;
    try {
        ftp->FTP.conectar(cuenta);
    } catch (const ErrorRed& e) {
        EscribirLog(QStringLiteral("No se ha podido conectar con el servidor FTP : ") + r.Server + QStringLiteral(" (")
            + e.texto() + u')');
    }
    cuenta.clave.fill(u'\0');
    // A network error caught above also ends here, after the local copy of the password has been
    // overwritten.
    if (!ftp->FTP.conectado())
        return false;
    ftp->FtpStatus = FtpConectado;
    EscribirLog(QStringLiteral("Inicio de conexión con el servidor FTP       : ") + r.Server);
    Actual() = std::move(ftp);
    return true;
}

bool SubirArchivoFtp(const QString& archivoLocal, const QString& carpeta, bool agregar, bool muestraProgreso)
{
    const QFileInfo info(archivoLocal);
    if (!info.isFile()) {
        MsjError(QStringLiteral("No exite el archivo : ") + archivoLocal);
        return false;
    }
    if (!Conectado()) {
        MsjError(kSinConexion);
        return false;
    }
    TqmkFtp& ftp = *Actual();
    ftp.FtpStatus = FtpSubiendo;
    ftp.ArchivoEnCurso = info.fileName();
    const qint64 local = info.size();
    QString destino = GetDirFTPIni(ftp.NroServerEnCurso);
    if (!carpeta.isEmpty())
        destino += QString(carpeta).replace(u'\\', u'/');
    QString respuesta;
    // A refused folder only shows the server's reply; the upload goes on in the folder the session
    // is already in.
    if (!ftp.FTP.entrarCarpeta(destino, respuesta))
        MsjError(respuesta);
    const QString archivo = ftp.ArchivoEnCurso;
    auto avance = [&](qint64 enviados, qint64 total) {
        if (!muestraProgreso || !GanchosFtp::progreso)
            return;
        // The caption uses whole kilobytes, so 1536 bytes reads as 1Kb, while the position and end
        // value are passed in bytes.
        GanchosFtp::progreso(QStringLiteral("Subiendo %1 : %2Kb de %3Kb").arg(archivo).arg(enviados / 1024).arg(total / 1024),
            enviados, total);
    };
    // The destructor also runs when the transfer throws, so the progress window is hidden and the
    // status leaves FtpSubiendo on every way out.
    struct AlTerminar {
        TqmkFtp& ftp;
        bool progreso;
        ~AlTerminar()
        {
            if (progreso && GanchosFtp::ocultarProgreso)
                GanchosFtp::ocultarProgreso();
            ftp.FtpStatus = FtpConectado;
        }
    } alTerminar { ftp, muestraProgreso };
    // A failed transfer reaches the caller, which reports it around the whole upload.
    ftp.FTP.subir(archivoLocal, archivo, agregar, avance);
    // Compared with the local size taken before the transfer; an unknown remote size (-1)
    // therefore counts as a failed upload.
    return GetTamanioArchivoFtp(archivo) == local;
}

qint64 GetTamanioArchivoFtp(const QString& nombre)
{
    if (!Conectado()) {
        MsjError(kSinConexion);
        return 0;
    }
    Actual()->FtpStatus = FtpConectado;
    return Actual()->FTP.tamanio(nombre);
}

TFtpStatus EstadoFtp()
{
    // Answers from the stored status without asking the server.
    return Actual() ? Actual()->FtpStatus : FtpNoConectado;
}
