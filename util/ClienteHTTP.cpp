#include "ClienteHTTP.h"

#include "qmkAppMessage.h"

#include <QFile>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

QString& autoridades()
{
    static QString archivo;
    return archivo;
}

size_t recibir(char* datos, size_t tamanio, size_t cantidad, void* destino)
{
    static_cast<QByteArray*>(destino)->append(datos, qsizetype(tamanio * cantidad));
    return tamanio * cantidad;
}

void iniciarCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What every transfer of ours keeps: only the web's own protocols, the peer's certificate checked
// against our authorities and its host name, TLS 1.2 at least, no signals for the timeouts.
void fijarSeguridad(CURL* c)
{
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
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
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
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
#include <QUrl>

namespace {

QStringList& hostsReducidos()
{
    static QStringList hosts;
    return hosts;
}

bool& envioEnCurso()
{
    static bool enCurso = false;
    return enCurso;
}

} // namespace

void FijarHostsSeguridadReducida(const QStringList& hosts)
{
    QStringList limpios;
    for (const QString& h : hosts) {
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

RespuestaHTTP EnviarHTTP(const PedidoHTTP& pedido)
{
    if (envioEnCurso())
        throw ErrorRed(QStringLiteral("Hay otra consulta en curso a %1.").arg(pedido.url));
    iniciarCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!curl || !multi)
        throw ErrorRed(QStringLiteral("No se pudo iniciar el cliente HTTP."));
    RespuestaHTTP respuesta;
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray direccion = pedido.url.toUtf8();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, direccion.constData());
    fijarSeguridad(c);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    if (UsaSeguridadReducida(pedido.url))
        curl_easy_setopt(c, CURLOPT_SSL_CIPHER_LIST, "DEFAULT@SECLEVEL=1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, pedido.segundosConexion)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, pedido.segundosLimite)));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &respuesta.cuerpo);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, pedido.cuerpo.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(pedido.cuerpo.size()));
    curl_slist* lista = nullptr;
    for (const QByteArray& h : pedido.cabeceras)
        lista = curl_slist_append(lista, h.constData());
    // No "Expect: 100-continue" round trip before the body.
    lista = curl_slist_append(lista, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabeceras(lista, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);

    curl_multi_add_handle(multi.get(), c);
    struct EnCurso {
        EnCurso() { envioEnCurso() = true; }
        ~EnCurso() { envioEnCurso() = false; }
    } enCurso;
    CURLcode resultado = CURLE_OK;
    bool terminado = false;
    while (!terminado) {
        int activos = 0;
        if (curl_multi_perform(multi.get(), &activos) != CURLM_OK) {
            resultado = CURLE_FAILED_INIT;
            break;
        }
        int pendientes = 0;
        while (CURLMsg* m = curl_multi_info_read(multi.get(), &pendientes)) {
            if (m->msg == CURLMSG_DONE) {
                resultado = m->data.result;
                terminado = true;
            }
        }
        if (terminado || activos == 0)
            break;
        curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    }
    curl_multi_remove_handle(multi.get(), c);
    if (resultado != CURLE_OK) {
        const QString detalle = QString::fromUtf8(error[0] ? error : curl_easy_strerror(resultado));
        throw ErrorRed(QStringLiteral("No se pudo conectar con %1 : %2").arg(pedido.url, detalle));
    }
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
