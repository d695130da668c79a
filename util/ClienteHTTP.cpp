/*
 * Runs HTTP, SMTP and FTP transfers through libcurl. DescargarHTTP blocks its thread until done,
 * while the other transfers go through transferir, a loop on the calling thread that lets pending
 * events run between short waits. Because those events may call back in here, a flag per thread
 * marks a transfer as running, and EnviarHTTP, EnviarSMTP and ClienteFTP::conectar refuse to start
 * a second one. fijarSeguridad sets the common protocol and TLS rules on each handle. SesionHTTP
 * and ClienteFTP keep a multi handle alive so that connections are reused; ClienteFTP must be
 * connected before its other operations.
 */
#include "ClienteHTTP.h"

#include "qmkAppMessage.h"

#include <QFile>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

QString& autoridades()
{
    // Read anew when a handle is set up, so a change counts for later HTTP and mail transfers,
    // while an open FTP session keeps the file it connected with.
    static QString archivo;
    return archivo;
}

size_t recibir(char* datos, size_t tamanio, size_t cantidad, void* destino)
{
    // libcurl hands over the answer in pieces, so each is appended; returning any other number
    // than the bytes received would make it stop with a write error.
    static_cast<QByteArray*>(destino)->append(datos, qsizetype(tamanio * cantidad));
    return tamanio * cantidad;
}

void iniciarCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What every transfer of ours keeps: only the protocols of the job (the web's own unless told),
// the peer's certificate checked against our authorities and its host name, TLS 1.2 at least, no
// signals for the timeouts.
void fijarSeguridad(CURL* c, const char* protocolos = "http,https")
{
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocolos);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 asks for the certificate to name the host being contacted; a valid certificate of another
    // host is refused.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // An empty path leaves libcurl's built-in authorities in place. The local bytes may go at the
    // end of the function because libcurl copies string options.
    const QByteArray ca = QFile::encodeName(autoridades());
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
}

} // namespace

void FijarAutoridadesHTTP(const QString& archivoPem)
{
    autoridades() = archivoPem;
}

QString AutoridadesHTTP()
{
    return autoridades();
}

QByteArray DescargarHTTP(const QString& url, int segundosLimite, const QString& agente)
{
    iniciarCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw ErrorRed(QStringLiteral("No se pudo iniciar el cliente HTTP."));
    QByteArray datos;
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray direccion = url.toUtf8();
    const QByteArray nombre = agente.toUtf8();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, direccion.constData());
    fijarSeguridad(c);
    // A redirection only to https: no file:// or other schemes.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // A status of 400 or more becomes an error here, so an error page is not returned as the
    // download; EnviarHTTP instead gives the status to its caller.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    // libcurl takes 0 as its no-limit value, so 0 or a negative number is raised to one second.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, segundosLimite)));
    if (!nombre.isEmpty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, nombre.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &datos);
    const CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK) {
        const QString detalle = QString::fromUtf8(error[0] ? error : curl_easy_strerror(r));
        throw ErrorRed(QStringLiteral("No se pudo descargar %1 : %2").arg(url, detalle));
    }
    return datos;
}

// ---- Posting to web services ------------------------------------------------------------------

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QUrl>

namespace {

QStringList& hostsReducidos()
{
    static QStringList hosts;
    return hosts;
}

// Per thread: a transfer another thread runs does not make this one's calls wait or fail.
bool& envioEnCurso()
{
    thread_local bool enCurso = false;
    return enCurso;
}

// Events run while waiting only on the program's main thread: another thread has no screens.
void atenderEventos()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // User input stays queued, so nobody can press a button in the middle of a transfer, while
    // timers and repaints go on for up to 5 ms a turn.
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
}

} // namespace

void FijarHostsSeguridadReducida(const QStringList& hosts)
{
    QStringList limpios;
    for (const QString& h : hosts) {
        // Kept in the form UsaSeguridadReducida compares with: " Host.Uno " is stored as
        // "host.uno". The comparison is of whole names, so "a.host.uno" does not match.
        const QString t = h.trimmed().toLower();
        if (!t.isEmpty())
            limpios << t;
    }
    hostsReducidos() = limpios;
}

QStringList HostsSeguridadReducida()
{
    return hostsReducidos();
}

bool UsaSeguridadReducida(const QString& url)
{
    const QString host = QUrl(url).host().toLower();
    return !host.isEmpty() && hostsReducidos().contains(host);
}

bool HayEnvioHTTPEnCurso()
{
    return envioEnCurso();
}

EsperaEnvioHTTP::EsperaEnvioHTTP()
    : m_antes(envioEnCurso())
{
    // While the object lives, EnviarHTTP on this thread throws; the destructor restores the
    // earlier value, so nested objects do not lower the flag of the outer one.
    envioEnCurso() = true;
}

EsperaEnvioHTTP::~EsperaEnvioHTTP()
{
    envioEnCurso() = m_antes;
}

void EsperaEnvioHTTP::atender()
{
    atenderEventos();
}

// libcurl keeps the connections that a transfer leaves open in the multi handle it ran in: the
// session's multi handle outlives its transfers, and with it their connections.
struct SesionHTTP::Estado {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi { nullptr, curl_multi_cleanup };
};

struct SesionHTTPAcceso {
    static CURLM* multi(SesionHTTP& s) { return s.m_estado->multi.get(); }
};

SesionHTTP::SesionHTTP()
    : m_estado(new Estado)
{
    iniciarCurl();
    // A failure is not reported here: the handle stays null and EnviarHTTP throws when it is given
    // this session.
    m_estado->multi.reset(curl_multi_init());
    // Left to itself the cache is sized by the transfers running, which here is one or none.
    if (m_estado->multi)
        curl_multi_setopt(m_estado->multi.get(), CURLMOPT_MAXCONNECTS, 4L);
}

SesionHTTP::~SesionHTTP()
{
    delete m_estado;
}

namespace {

// Runs the transfer from a local loop on the calling thread that lets pending events run (user
// input waits), and answers libcurl's result.
CURLcode transferir(CURLM* multi, CURL* c, const std::atomic<bool>* cancelado = nullptr)
{
    curl_multi_add_handle(multi, c);
    // Raised for as long as events may run: a slot called from atenderEventos that tries to send
    // gets ErrorRed instead of a nested transfer. The destructor lowers it on every exit,
    // exceptions included.
    struct EnCurso {
        EnCurso() { envioEnCurso() = true; }
        ~EnCurso() { envioEnCurso() = false; }
    } enCurso;
    CURLcode resultado = CURLE_OK;
    bool terminado = false;
    while (!terminado) {
        int activos = 0;
        if (curl_multi_perform(multi, &activos) != CURLM_OK) {
            resultado = CURLE_FAILED_INIT;
            break;
        }
        int pendientes = 0;
        // The result is copied at once because the message is not valid after the handle is
        // removed.
        while (CURLMsg* m = curl_multi_info_read(multi, &pendientes)) {
            if (m->msg == CURLMSG_DONE) {
                resultado = m->data.result;
                terminado = true;
            }
        }
        if (terminado || activos == 0)
            break;
        // Looked at once per turn, so a cancellation takes effect after the current wait and the
        // events that follow it; callers get it as an error, like a failed connection.
        if (cancelado && cancelado->load()) {
            resultado = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Wakes as soon as a socket has work and otherwise after 20 ms, so the loop neither spins
        // nor keeps events waiting.
        curl_multi_poll(multi, nullptr, 0, 20, nullptr);
        atenderEventos();
    }
    // Has to happen before the easy handle is freed; an open connection stays with the multi
    // handle, ready for the next transfer in it.
    curl_multi_remove_handle(multi, c);
    return resultado;
}

} // namespace

RespuestaHTTP EnviarHTTP(const PedidoHTTP& pedido)
{
    if (envioEnCurso())
        throw ErrorRed(QStringLiteral("Hay otra consulta en curso a %1.").arg(pedido.url));
    iniciarCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> propio(nullptr, curl_multi_cleanup);
    CURLM* multi = pedido.sesion ? SesionHTTPAcceso::multi(*pedido.sesion) : nullptr;
    // Without a session the multi handle lives only for this call, and its connection closes with
    // it.
    if (!pedido.sesion) {
        propio.reset(curl_multi_init());
        multi = propio.get();
    }
    if (!curl || !multi)
        throw ErrorRed(QStringLiteral("No se pudo iniciar el cliente HTTP."));
    RespuestaHTTP respuesta;
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray direccion = pedido.url.toUtf8();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, direccion.constData());
    fijarSeguridad(c);
    // A redirection is returned as it came, with its 3xx status, and the body is not sent on to
    // another address.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Level 1 lets OpenSSL take weaker keys and ciphers, only for the listed hosts. The
    // certificate and host name checks set above stay on.
    if (UsaSeguridadReducida(pedido.url))
        curl_easy_setopt(c, CURLOPT_SSL_CIPHER_LIST, "DEFAULT@SECLEVEL=1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, pedido.segundosConexion)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, pedido.segundosLimite)));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &respuesta.cuerpo);
    const QByteArray autoridadesPropias = QFile::encodeName(pedido.autoridades);
    // Set after fijarSeguridad because the last CAINFO given counts: the request's own file
    // replaces the general one.
    if (!autoridadesPropias.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, autoridadesPropias.constData());
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(nullptr, curl_mime_free);
    // GET goes first and ignores parts and body. Otherwise parts give a multipart form, and with
    // none the raw body is sent, even when it is empty.
    if (pedido.metodo == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (!pedido.partes.isEmpty()) {
        mime.reset(curl_mime_init(c));
        for (const ParteHTTP& p : pedido.partes) {
            curl_mimepart* parte = curl_mime_addpart(mime.get());
            curl_mime_name(parte, p.nombre.constData());
            curl_mime_data(parte, p.datos.constData(), size_t(p.datos.size()));
            if (!p.archivo.isEmpty())
                curl_mime_filename(parte, p.archivo.toUtf8().constData());
            if (!p.tipo.isEmpty())
                curl_mime_type(parte, p.tipo.constData());
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    } else {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer: pedido.cuerpo must stay unchanged until the transfer
        // ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, pedido.cuerpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(pedido.cuerpo.size()));
    }
    // Changes just the verb: a "PUT" with a body is prepared as a POST above and sent with PUT in
    // its request line.
    if (pedido.metodo != "GET" && pedido.metodo != "POST")
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, pedido.metodo.constData());
    curl_slist* lista = nullptr;
    for (const QByteArray& h : pedido.cabeceras)
        lista = curl_slist_append(lista, h.constData());
    // No "Expect: 100-continue" round trip before the body.
    lista = curl_slist_append(lista, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabeceras(lista, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);

    const CURLcode resultado = transferir(multi, c, pedido.cancelado);
    if (resultado != CURLE_OK) {
        const QString detalle = QString::fromUtf8(error[0] ? error : curl_easy_strerror(resultado));
        throw ErrorRed(QStringLiteral("No se pudo conectar con %1 : %2").arg(pedido.url, detalle));
    }
    // Reached for 404 or 500 as well: the transfer itself succeeded, and the caller has to look at
    // estado.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta.estado);
    return respuesta;
}

QString BibliotecaTLSHTTP()
{
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    return v && v->ssl_version ? QString::fromLatin1(v->ssl_version) : QString();
}

QString AutoridadesPorDefectoHTTP()
{
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    if (v && v->cainfo)
        return QFile::decodeName(v->cainfo);
    return v && v->capath ? QFile::decodeName(v->capath) : QString();
}

// ---- Sending mail ---------------------------------------------------------------------------------

namespace {

struct Lectura {
    const QByteArray* datos;
    qsizetype posicion = 0;
};

size_t leer(char* destino, size_t tamanio, size_t cantidad, void* origen)
{
    auto* l = static_cast<Lectura*>(origen);
    // A 20000-byte message read through 16384-byte buffers gives 16384, then 3616, then 0, which
    // tells libcurl that the upload is complete.
    const qsizetype n = qMin(qsizetype(tamanio * cantidad), l->datos->size() - l->posicion);
    if (n <= 0)
        return 0;
    memcpy(destino, l->datos->constData() + l->posicion, size_t(n));
    l->posicion += n;
    return size_t(n);
}

size_t descartar(char*, size_t tamanio, size_t cantidad, void*)
{
    // Claims the whole piece as handled; without a callback libcurl would print it to standard
    // output.
    return tamanio * cantidad;
}

QByteArray leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void EnviarSMTP(const PedidoSMTP& pedido)
{
    const QString destino = QStringLiteral("%1:%2").arg(pedido.servidor).arg(pedido.puerto);
    if (envioEnCurso())
        throw ErrorRed(QStringLiteral("Hay otra consulta en curso a %1.").arg(destino));
    // A line break would end a mail command early and turn the rest into another command, so such
    // values are refused before anything is sent.
    const auto conSaltos = [](const QString& t) { return t.contains(u'\r') || t.contains(u'\n'); };
    bool saltos = conSaltos(pedido.servidor) || conSaltos(pedido.saludo) || conSaltos(pedido.remitente);
    for (const QString& d : pedido.destinatarios)
        saltos = saltos || conSaltos(d) || d.trimmed().isEmpty();
    if (pedido.servidor.trimmed().isEmpty() || saltos)
        throw ErrorRed(QStringLiteral("Dirección o servidor de correo no válido."));
    iniciarCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!curl || !multi)
        throw ErrorRed(QStringLiteral("No se pudo iniciar el cliente de correo."));
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    const bool tlsImplicito = pedido.tlsImplicito;
    const QString host = pedido.servidor.contains(u':') ? u'[' + pedido.servidor.trimmed() + u']'
                                                        : pedido.servidor.trimmed();
    const QByteArray url = QStringLiteral("%1://%2:%3/%4")
                               .arg(tlsImplicito ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                               .arg(pedido.puerto)
                               .arg(QString::fromLatin1(QUrl::toPercentEncoding(pedido.saludo)))
                               .toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    fijarSeguridad(c, "smtp,smtps");
    // Without implicit TLS the session must be upgraded with STARTTLS before the login.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // A firm's own mail server may carry a certificate of its own authority: it is trusted besides
    // the usual ones, never instead of checking.
    QByteArray autoridadesBlob;
    if (!pedido.autoridadesExtra.isEmpty()) {
        const QString base = autoridades().isEmpty() ? AutoridadesPorDefectoHTTP() : autoridades();
        // The line break keeps the first bundle's last line apart from the next certificate when
        // the file does not end in one. The blob replaces CAINFO, so the usual authorities have to
        // be in it too.
        autoridadesBlob = leerArchivo(base) + "\n" + leerArchivo(pedido.autoridadesExtra);
        // NOCOPY makes libcurl read our bytes during the transfer, which is why autoridadesBlob is
        // declared outside this block.
        curl_blob blob { autoridadesBlob.data(), size_t(autoridadesBlob.size()), CURL_BLOB_NOCOPY };
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    const QByteArray usuario = pedido.usuario.toUtf8();
    const QByteArray clave = pedido.clave.toUtf8();
    if (pedido.autenticar) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, pedido.segundosConexion)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, pedido.segundosLimite)));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, descartar);
    const QByteArray remitente = pedido.remitente.trimmed().toUtf8();
    curl_slist* lista = nullptr;
    for (const QString& d : pedido.destinatarios)
        lista = curl_slist_append(lista, d.trimmed().toUtf8().constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> destinatarios(lista, curl_slist_free_all);
    Lectura lectura { &pedido.mensaje };
    if (pedido.mensaje.isEmpty()) {
        // Only proving the account: greeting, TLS, login and a NOOP, no mail.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    } else {
        if (!lista)
            throw ErrorRed(QStringLiteral("El correo no tiene destinatarios."));
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, remitente.constData());
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, lista);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, leer);
        curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(pedido.mensaje.size()));
    }
    const CURLcode resultado = transferir(multi.get(), c);
    if (resultado != CURLE_OK) {
        // libcurl's text names the step and the server's answer, never the credentials.
        const QString detalle = QString::fromUtf8(error[0] ? error : curl_easy_strerror(resultado));
        throw ErrorRed(QStringLiteral("No se pudo enviar el correo por %1 : %2").arg(destino, detalle));
    }
}

// ---- FTP --------------------------------------------------------------------------------------

struct ClienteFTP::Estado {
    // Both handles live as long as the session, so login and control connection carry over from
    // one operation to the next. Members are destroyed in reverse order, the easy handle before
    // the multi.
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi { curl_multi_init(), curl_multi_cleanup };
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl { curl_easy_init(), curl_easy_cleanup };
    QByteArray base; // ftp://host:port/
    // libcurl holds pointers to this buffer and to respuestas, so the object must not move while
    // the session lives.
    char error[CURL_ERROR_SIZE] = {};
    // The server's reply lines of the operation running (the control connection's answers).
    QStringList respuestas;
};

namespace {

int anotarRespuesta(CURL*, curl_infotype tipo, char* datos, size_t tamanio, void* estado)
{
    // Commands sent arrive under another type and are dropped, so the password line is not
    // recorded.
    if (tipo == CURLINFO_HEADER_IN) {
        const QString linea = QString::fromUtf8(datos, qsizetype(tamanio)).trimmed();
        if (!linea.isEmpty())
            static_cast<QStringList*>(estado)->append(linea);
    }
    return 0;
}

struct LecturaArchivo {
    QFile* archivo;
};

size_t leerArchivoFTP(char* destino, size_t tamanio, size_t cantidad, void* origen)
{
    const qint64 n = static_cast<LecturaArchivo*>(origen)->archivo->read(destino, qint64(tamanio * cantidad));
    // A read error aborts the upload; passed on as 0 it would look like the end of the file.
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

struct Avance {
    const std::function<void(qint64, qint64)>* progreso;
    qint64 total;
};

int avisarAvance(void* datos, curl_off_t, curl_off_t, curl_off_t, curl_off_t enviados)
{
    auto* a = static_cast<Avance*>(datos);
    // The callback is optional. libcurl may report the same amount several times, and a value
    // other than 0 returned here would abort the transfer.
    if (*a->progreso)
        (*a->progreso)(qint64(enviados), a->total);
    return 0;
}

// The path of a folder or file under the session's base, each part percent-encoded so that a name
// never becomes a command or another folder.
QByteArray rutaFTP(const QString& carpeta, const QString& nombre = QString())
{
    QByteArray r;
    // Example: folder "/fotos//año 1" and name "x#1.jpg" give "fotos/a%C3%B1o%201/x%231.jpg".
    // Empty parts vanish, so a leading slash still means the folder the login starts in.
    for (const QString& parte : carpeta.split(u'/', Qt::SkipEmptyParts))
        r += QUrl::toPercentEncoding(parte) + '/';
    if (!nombre.isEmpty())
        r += QUrl::toPercentEncoding(nombre);
    return r;
}

} // namespace

ClienteFTP::ClienteFTP() = default;

ClienteFTP::~ClienteFTP()
{
    cerrar();
}

void ClienteFTP::cerrar()
{
    // Deleting null does nothing, so this may be called repeatedly, as conectar and the destructor
    // do. The folder is cleared because it belongs to the session that ends.
    delete m_estado;
    m_estado = nullptr;
    m_conectado = false;
    m_carpeta.clear();
}

void ClienteFTP::conectar(const CuentaFTP& cuenta)
{
    cerrar();
    const QString destino = QStringLiteral("%1:%2").arg(cuenta.servidor).arg(cuenta.puerto);
    const auto conSaltos = [](const QString& t) { return t.contains(u'\r') || t.contains(u'\n'); };
    if (cuenta.servidor.trimmed().isEmpty() || conSaltos(cuenta.servidor) || conSaltos(cuenta.usuario)
        || conSaltos(cuenta.clave))
        throw ErrorRed(QStringLiteral("Servidor FTP no válido."));
    if (envioEnCurso())
        throw ErrorRed(QStringLiteral("Hay otra consulta en curso a %1.").arg(destino));
    iniciarCurl();
    // Held locally until the login has worked; each throw below frees it and leaves the members as
    // cerrar left them.
    auto estado = std::make_unique<Estado>();
    if (!estado->multi || !estado->curl)
        throw ErrorRed(QStringLiteral("No se pudo iniciar el cliente FTP."));
    CURL* c = estado->curl.get();
    const QString host = cuenta.servidor.contains(u':') ? u'[' + cuenta.servidor.trimmed() + u']'
                                                        : cuenta.servidor.trimmed();
    estado->base = QStringLiteral("ftp://%1:%2/").arg(host).arg(cuenta.puerto).toUtf8();
    fijarSeguridad(c, "ftp");
    // Unless sinTLS is set, a server that does not offer TLS fails the connection rather than
    // falling back to plain text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(cuenta.sinTLS ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    QByteArray usuario = cuenta.usuario.toUtf8();
    QByteArray clave = cuenta.clave.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
    // libcurl keeps its own copy; ours does not stay in memory.
    clave.fill('\0');
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, cuenta.segundosConexion)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, cuenta.segundosLimite)));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, estado->error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, descartar);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, anotarRespuesta);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &estado->respuestas);
    // The debug function that collects the replies is called only in verbose mode.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_URL, estado->base.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    estado->error[0] = 0;
    const CURLcode resultado = transferir(estado->multi.get(), c);
    if (resultado != CURLE_OK) {
        const QString detalle
            = QString::fromUtf8(estado->error[0] ? estado->error : curl_easy_strerror(resultado));
        throw ErrorRed(QStringLiteral("No se pudo conectar por FTP con %1 : %2").arg(destino, detalle));
    }
    m_estado = estado.release();
    m_conectado = true;
}

bool ClienteFTP::entrarCarpeta(const QString& carpeta, QString& respuesta)
{
    respuesta.clear();
    if (!m_conectado)
        return false;
    CURL* c = m_estado->curl.get();
    // Built from the base, not from the current folder, so carpeta is a path from the login folder
    // each time.
    const QByteArray url = m_estado->base + rutaFTP(carpeta);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // The easy handle keeps its options between operations, so NOBODY and UPLOAD are set anew each
    // time.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    m_estado->respuestas.clear();
    m_estado->error[0] = 0;
    if (transferir(m_estado->multi.get(), c) != CURLE_OK) {
        // The refusal is the server's last answer (550 …).
        QStringList fallidas;
        // FTP refusals start with 4 or 5: "550 ..." is kept and "250 ..." is not. With none, as
        // when the connection drops, libcurl's text is used.
        for (const QString& r : std::as_const(m_estado->respuestas))
            if (!r.isEmpty() && (r.at(0) == u'4' || r.at(0) == u'5'))
                fallidas << r;
        respuesta = fallidas.isEmpty() ? QString::fromUtf8(m_estado->error) : fallidas.join(u'\n');
        return false;
    }
    // Changed only on success, so after a refusal subir and tamanio still work in the previous
    // folder.
    m_carpeta = carpeta;
    return true;
}

void ClienteFTP::subir(const QString& archivoLocal, const QString& nombre, bool agregar,
    const std::function<void(qint64, qint64)>& progreso)
{
    if (!m_conectado)
        throw ErrorRed(QStringLiteral("No existe conexión con el servidor FTP."));
    QFile archivo(archivoLocal);
    if (!archivo.open(QIODevice::ReadOnly))
        throw ErrorRed(QStringLiteral("No se pudo leer el archivo %1").arg(archivoLocal));
    CURL* c = m_estado->curl.get();
    const QByteArray url = m_estado->base + rutaFTP(m_carpeta, nombre);
    LecturaArchivo lectura { &archivo };
    Avance avance { &progreso, archivo.size() };
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_APPEND, agregar ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, leerArchivoFTP);
    curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(archivo.size()));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, avisarAvance);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &avance);
    m_estado->error[0] = 0;
    const CURLcode resultado = transferir(m_estado->multi.get(), c);
    // Undone before the error check, since lectura, avance and archivo are locals: the handle must
    // not keep using them in the next operation, whether this one worked or not.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_APPEND, 0L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    if (resultado != CURLE_OK) {
        const QString detalle
            = QString::fromUtf8(m_estado->error[0] ? m_estado->error : curl_easy_strerror(resultado));
        throw ErrorRed(QStringLiteral("No se pudo subir %1 : %2").arg(nombre, detalle));
    }
}

qint64 ClienteFTP::tamanio(const QString& nombre)
{
    if (!m_conectado)
        return -1;
    CURL* c = m_estado->curl.get();
    const QByteArray url = m_estado->base + rutaFTP(m_carpeta, nombre);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    m_estado->error[0] = 0;
    if (transferir(m_estado->multi.get(), c) != CURLE_OK)
        return -1;
    // libcurl also gives -1 for a length the server did not tell, so -1 covers no session, failure
    // and unknown size, while an empty file gives 0.
    curl_off_t tam = -1;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tam) != CURLE_OK)
        return -1;
    return qint64(tam);
}
