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
    const QByteArray ca = QFile::encodeName(autoridades());
    const QByteArray nombre = agente.toUtf8();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, direccion.constData());
    // Only the web's own protocols, also after a redirection: no file:// or other schemes.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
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
