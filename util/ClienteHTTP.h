#pragma once
// The program's HTTPS client (libcurl over OpenSSL). Certificates are always checked, against the
// system's authorities or the bundle the installation names; TLS 1.2 is the oldest version spoken.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// A bundle of authorities (PEM) trusted instead of the system's; empty goes back to the system's.
void FijarAutoridadesHTTP(const QString& archivoPem);
QString AutoridadesHTTP();

// Fetches the address into datos. Throws ErrorRed (qmkAppMessage.h) with the transfer's error when
// the server cannot be reached, its certificate is not trusted or it answers with an HTTP error.
// A program that names itself to the server (some services require it) gives agente as its
// User-Agent.
QByteArray DescargarHTTP(const QString& url, int segundosLimite = 60, const QString& agente = QString());

// ---- Posting to web services ------------------------------------------------------------------

// One field of a multipart/form-data body: a file (archivo names it to the server) or plain data.
struct ParteHTTP {
    QByteArray nombre;
    QByteArray datos;
    QString archivo;
    QByteArray tipo; // "application/pdf"; empty lets the server guess
};

// A series of requests to one service that keeps its connections open between them (HTTP/1.1
// keep-alive): only the first request of the series pays for the connection and the TLS
// handshake. Named in each PedidoHTTP of the series; it must outlive them. Connections are
// reused only for the same host, port and certificate settings, and closed with the session.
class SesionHTTP {
public:
    SesionHTTP();
    ~SesionHTTP();
    SesionHTTP(const SesionHTTP&) = delete;
    SesionHTTP& operator=(const SesionHTTP&) = delete;

private:
    friend struct SesionHTTPAcceso;
    struct Estado;
    Estado* m_estado = nullptr;
};

struct PedidoHTTP {
    QString url;
    // "POST" unless told: "GET" sends no body, any other verb is sent as it stands.
    QByteArray metodo = QByteArrayLiteral("POST");
    QByteArray cuerpo;
    // When not empty, the body is multipart/form-data made of these parts and cuerpo is ignored.
    QList<ParteHTTP> partes;
    // A bundle of authorities (PEM) for this request alone, for a service whose installation names
    // its own; empty takes the program's (FijarAutoridadesHTTP).
    QString autoridades;
    // Whole header lines: "Content-Type: text/xml; charset=utf-8".
    QList<QByteArray> cabeceras;
    int segundosLimite = 60;
    int segundosConexion = 20;
    // The series this request belongs to; none: a connection of its own, closed at the end.
    SesionHTTP* sesion = nullptr;
    // When given and set while the transfer runs, the transfer stops (ErrorRed) within moments.
    const std::atomic<bool>* cancelado = nullptr;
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
// A transfer is running on the calling thread (EnviarHTTP is waiting for its answer). Each thread
// has its own transfers: another thread's do not count.
bool HayEnvioHTTPEnCurso();
// While it lives, the calling thread waits for a transfer another thread runs for it: counted as
// one of its own (a call made from an event handled meanwhile is refused). atender() lets pending
// events run as EnviarHTTP's loop does (on the main thread only).
class EsperaEnvioHTTP {
public:
    EsperaEnvioHTTP();
    ~EsperaEnvioHTTP();
    EsperaEnvioHTTP(const EsperaEnvioHTTP&) = delete;
    EsperaEnvioHTTP& operator=(const EsperaEnvioHTTP&) = delete;
    void atender();

private:
    bool m_antes;
};

// The TLS library libcurl speaks through ("OpenSSL/3.0.15") and the authorities file it trusts when
// the installation names none (empty when it has no default file).
QString BibliotecaTLSHTTP();
QString AutoridadesPorDefectoHTTP();

// ---- Sending mail (SMTP) --------------------------------------------------------------------------

struct PedidoSMTP {
    QString servidor;
    int puerto = 25;
    // TLS from the first byte (port 465); otherwise the server must offer STARTTLS, and one that
    // does not is refused before anything is said in the clear.
    bool tlsImplicito = false;
    bool autenticar = false;
    QString usuario;
    QString clave;
    // The name given in the greeting (EHLO).
    QString saludo;
    QString remitente;
    QStringList destinatarios;
    // The whole message with CR LF line ends; empty only proves the account (greeting, TLS, login
    // and NOOP) without sending anything.
    QByteArray mensaje;
    // A PEM file of authorities trusted besides the usual ones (a firm's own mail server).
    QString autoridadesExtra;
    int segundosLimite = 120;
    int segundosConexion = 20;
};

// Sends the message (or proves the account) with the same checks as every transfer, running events
// meanwhile like EnviarHTTP. Throws ErrorRed with the step that failed and the server's answer (never
// the credentials) when the server cannot be reached, its certificate is not trusted, it offers no
// TLS, the login is refused or it rejects the mail; nothing is sent then.
void EnviarSMTP(const PedidoSMTP& pedido);

// ---- Uploading files (FTP) --------------------------------------------------------------------

struct CuentaFTP {
    QString servidor;
    int puerto = 21;
    QString usuario;
    QString clave;
    // Plain FTP, for an account set so deliberately. Otherwise the session is upgraded with
    // AUTH TLS before the login (control and data protected) and a server that cannot is refused.
    bool sinTLS = false;
    int segundosConexion = 20;
    int segundosLimite = 600;
};

// One FTP session kept open between its operations (one handle, passive mode, binary transfers),
// with the same certificate checks as every transfer. Its operations run events meanwhile like
// EnviarHTTP. Errors are thrown as ErrorRed with libcurl's text and never name the password.
class ClienteFTP {
public:
    ClienteFTP();
    ~ClienteFTP();
    ClienteFTP(const ClienteFTP&) = delete;
    ClienteFTP& operator=(const ClienteFTP&) = delete;

    // Logs in (the first folder is the account's own). Throws when the server cannot be reached, its
    // certificate is not trusted, it offers no TLS where TLS is required or the login is refused.
    void conectar(const CuentaFTP& cuenta);
    bool conectado() const { return m_conectado; }
    void cerrar();

    // Enters the folder ("/" separated, from the account's own folder when relative). False when the
    // server refuses it: respuesta receives the server's reply and the folder stays the previous one.
    bool entrarCarpeta(const QString& carpeta, QString& respuesta);
    QString carpeta() const { return m_carpeta; }

    // Stores the local file under nombre in the current folder, replacing a file of that name, or
    // adding to its end with agregar (APPE). progreso receives the bytes sent and the file's size.
    void subir(const QString& archivoLocal, const QString& nombre, bool agregar,
        const std::function<void(qint64 enviados, qint64 total)>& progreso = {});
    // The size of the file in the current folder (SIZE); -1 when the server does not tell.
    qint64 tamanio(const QString& nombre);

private:
    struct Estado;
    Estado* m_estado = nullptr;
    bool m_conectado = false;
    QString m_carpeta;
};
