#include "MercadoLibreCliente.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "IniFile.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkGanchos.h"
#include "qmkString.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

const QString kPropietario = QStringLiteral("ServicioML");
const QString kSeccion = QStringLiteral("MercadoLibre");
// A token that ends within this margin is renewed before it is used.
constexpr int kMargenVencimiento = 120;

QString conBarra(const QString& url)
{
    return url.isEmpty() || url.endsWith(u'/') ? url : url + u'/';
}

QByteArray formulario(const QList<std::pair<QString, QString>>& campos)
{
    QUrlQuery q;
    for (const auto& [k, v] : campos)
        q.addQueryItem(k, QString::fromLatin1(QUrl::toPercentEncoding(v)));
    return q.query(QUrl::FullyEncoded).toUtf8();
}

// The server's own words for a refusal, never its whole body (which could echo what was sent).
QString motivo(const QByteArray& cuerpo)
{
    const QJsonObject o = QJsonDocument::fromJson(cuerpo).object();
    for (const char* clave : { "message", "error_description", "error" }) {
        const QString t = o.value(QLatin1String(clave)).toString().trimmed();
        if (!t.isEmpty())
            return t.left(200);
    }
    return QString();
}

} // namespace

TConfigServicioML LeerConfigServicioML()
{
    TConfigServicioML c;
    c.urlApi = conBarra(LeerIniString(kSeccion, QStringLiteral("UrlApi")));
    c.urlAutorizacion = LeerIniString(kSeccion, QStringLiteral("UrlAutorizacion"));
    c.idAplicacion = LeerIniString(kSeccion, QStringLiteral("IdAplicacion"));
    const QString clave = LeerIniString(kSeccion, QStringLiteral("ClaveAplicacion"));
    const QString plana = DesencriptarTexto(clave);
    c.claveAplicacion = plana == EncrypException ? QString() : plana;
    c.urlRedireccion = LeerIniString(kSeccion, QStringLiteral("UrlRedireccion"));
    // A path may hold blanks, which LeerIniString would remove.
    c.autoridades = TIniArchivo::leer(ArchivoIni()).valor(kSeccion, QStringLiteral("ArchivoCA"));
    c.urlTutoriales = LeerIniString(kSeccion, QStringLiteral("UrlTutoriales"));
    const int limite = LeerIniInteger(kSeccion, QStringLiteral("SegundosLimite"));
    if (limite > 0)
        c.segundosLimite = limite;
    return c;
}

bool EsDireccionWebML(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    return u.isValid() && (esquema == u"http" || esquema == u"https") && !u.host().isEmpty();
}

QString DireccionAutorizacionML(const TConfigServicioML& cfg)
{
    if (cfg.idAplicacion.isEmpty() || cfg.urlRedireccion.isEmpty() || !EsDireccionWebML(cfg.urlAutorizacion))
        return QString();
    QUrl u(cfg.urlAutorizacion);
    QUrlQuery q(u);
    q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    q.addQueryItem(
        QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(cfg.idAplicacion)));
    q.addQueryItem(
        QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(cfg.urlRedireccion)));
    u.setQuery(q);
    return u.toString(QUrl::FullyEncoded);
}

QString TextoJSON(const QJsonObject& o, const QString& clave)
{
    const QJsonValue v = o.value(clave);
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

// The calls made ahead: GETs run one after another on a thread of their own, over a connection of
// its own, each answer kept under its address until the call that needs it takes it. Nothing here
// reads or writes the database, and nothing is logged.
class TServicioML::Anticipos {
public:
    Anticipos(const QString& autoridades, int segundosLimite)
        : m_autoridades(autoridades)
        , m_segundosLimite(segundosLimite)
    {
    }
    ~Anticipos()
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_fin = true;
        }
        m_cancelado = true;
        m_cambio.notify_all();
        if (m_hilo.joinable())
            m_hilo.join();
    }
    Anticipos(const Anticipos&) = delete;
    Anticipos& operator=(const Anticipos&) = delete;

    // Queues the address with the token to send; an address already queued or answered and not
    // taken yet is not asked twice.
    void encolar(const QString& url, const QString& token)
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            if (m_items.contains(url))
                return;
            Item item;
            item.token = token;
            m_items.insert(url, item);
            m_cola.push_back(url);
            if (!m_hilo.joinable())
                m_hilo = std::thread([this] { correr(); });
        }
        m_cambio.notify_all();
    }
    // The answer to the address, waiting for it when it is still on its way. False (nothing taken
    // but the entry) when the address was not queued, its transfer failed, or it went with another
    // token than the one the caller holds now.
    bool tomar(const QString& url, const QString& token, RespuestaHTTP& respuesta)
    {
        std::unique_lock<std::mutex> l(m_mutex);
        auto it = m_items.find(url);
        if (it == m_items.end())
            return false;
        if (!it->listo) {
            EsperaEnvioHTTP espera;
            while (!it->listo) {
                m_cambio.wait_for(l, std::chrono::milliseconds(20));
                l.unlock();
                espera.atender();
                l.lock();
                it = m_items.find(url);
                if (it == m_items.end())
                    return false;
            }
        }
        const Item item = *it;
        m_items.erase(it);
        if (!item.ok || item.token != token)
            return false;
        respuesta = item.respuesta;
        return true;
    }
    // Drops every answer not taken and every address not sent yet.
    void olvidar()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_cola.clear();
        m_items.clear();
    }

private:
    struct Item {
        QString token;
        bool listo = false;
        bool ok = false;
        RespuestaHTTP respuesta;
    };

    void correr()
    {
        SesionHTTP sesion;
        std::unique_lock<std::mutex> l(m_mutex);
        for (;;) {
            m_cambio.wait(l, [this] { return m_fin || !m_cola.empty(); });
            if (m_fin)
                return;
            const QString url = m_cola.front();
            m_cola.pop_front();
            const auto it = m_items.constFind(url);
            if (it == m_items.cend())
                continue;
            PedidoHTTP p;
            p.metodo = "GET";
            p.url = url;
            p.sesion = &sesion;
            p.autoridades = m_autoridades;
            p.segundosLimite = m_segundosLimite;
            p.cancelado = &m_cancelado;
            p.cabeceras = { "Authorization: Bearer " + it->token.toUtf8(),
                QByteArrayLiteral("Accept: application/json") };
            l.unlock();
            RespuestaHTTP r;
            bool ok = true;
            try {
                r = EnviarHTTP(p);
            } catch (const ErrorRed&) {
                ok = false;
            }
            l.lock();
            // Forgotten meanwhile: the answer goes nowhere.
            auto item = m_items.find(url);
            if (item != m_items.end() && !item->listo) {
                item->listo = true;
                item->ok = ok;
                item->respuesta = r;
            }
            m_cambio.notify_all();
        }
    }

    const QString m_autoridades;
    const int m_segundosLimite;
    std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::deque<QString> m_cola;
    QHash<QString, Item> m_items;
    bool m_fin = false;
    std::atomic<bool> m_cancelado { false };
    std::thread m_hilo;
};

TServicioML::TServicioML(qint64 idEntidad)
    : TServicioML(LeerConfigServicioML(), idEntidad)
{
}

TServicioML::TServicioML(const TConfigServicioML& cfg, qint64 idEntidad)
    : m_cfg(cfg)
    , m_idEntidad(idEntidad != 0 ? idEntidad : GetIdEntidadActiva())
{
}

bool TServicioML::fallar(const QString& texto)
{
    m_error = texto;
    return false;
}

bool TServicioML::HaySesion() const
{
    return !ValorSQL(Ganchos::Conexion(),
        QStringLiteral("SELECT RefreshToken FROM ML_Sesiones WHERE (Id_Entidad = ?)"), { m_idEntidad },
        kPropietario, QStringLiteral("MyQSesion"))
                .toString()
                .isEmpty();
}

bool TServicioML::pedirTokens(const QByteArray& cuerpo, QJsonObject& respuesta)
{
    if (!EsDireccionWebML(m_cfg.urlApi))
        return fallar(
            QStringLiteral("Falta la dirección del servicio de Mercado Libre en la configuración."));
    PedidoHTTP p;
    p.url = m_cfg.urlApi + QStringLiteral("oauth/token");
    p.sesion = m_http.get();
    p.cuerpo = cuerpo;
    p.autoridades = m_cfg.autoridades;
    p.segundosLimite = m_cfg.segundosLimite;
    p.cabeceras = { QByteArrayLiteral("Content-Type: application/x-www-form-urlencoded"),
        QByteArrayLiteral("Accept: application/json") };
    RespuestaHTTP r;
    try {
        r = EnviarHTTP(p);
    } catch (const ErrorRed& e) {
        return fallar(e.texto());
    }
    respuesta = QJsonDocument::fromJson(r.cuerpo).object();
    if (r.estado != 200 || respuesta.value(QStringLiteral("access_token")).toString().isEmpty()) {
        const QString m = motivo(r.cuerpo);
        return fallar(QStringLiteral("Mercado Libre rechazó la sesión (%1)%2")
                          .arg(r.estado)
                          .arg(m.isEmpty() ? QString() : QStringLiteral(" : ") + m));
    }
    return true;
}

// Inside the caller's transaction when renewing, on its own otherwise.
bool TServicioML::guardarTokens(const QJsonObject& respuesta)
{
    const QString acceso = EncriptarTexto(respuesta.value(QStringLiteral("access_token")).toString());
    const QString nuevoRefresco = respuesta.value(QStringLiteral("refresh_token")).toString();
    const QString refresco = nuevoRefresco.isEmpty() ? QString() : EncriptarTexto(nuevoRefresco);
    if (acceso == EncrypException || refresco == EncrypException)
        return fallar(
            QStringLiteral("La instalación no tiene clave para guardar la sesión de Mercado Libre."));
    const int vida = qMax(60, respuesta.value(QStringLiteral("expires_in")).toInt(21600));
    // A renewal that returns no refresh token keeps the one stored.
    return EjecutaSQLConValores(Ganchos::Conexion(),
               QStringLiteral(
                   "INSERT INTO ML_Sesiones (Id_Entidad, AccessToken, RefreshToken, Vence, Renovaciones) "
                   "VALUES (?, ?, ?, NOW() + INTERVAL ? SECOND, 0) ON DUPLICATE KEY UPDATE "
                   "AccessToken = VALUES(AccessToken), RefreshToken = IFNULL(VALUES(RefreshToken), "
                   "RefreshToken), "
                   "Vence = VALUES(Vence)"),
               { m_idEntidad, acceso,
                   refresco.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(refresco), vida },
               kPropietario, QStringLiteral("MyQSesion"))
        || fallar(QStringLiteral("No se pudo guardar la sesión de Mercado Libre."));
}

bool TServicioML::CanjearCodigo(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return fallar(QStringLiteral("Falta el código de autorización."));
    if (m_cfg.idAplicacion.isEmpty() || m_cfg.claveAplicacion.isEmpty() || m_cfg.urlRedireccion.isEmpty())
        return fallar(
            QStringLiteral("Faltan los datos de la aplicación de Mercado Libre en la configuración."));
    QJsonObject r;
    if (!pedirTokens(
            formulario({ { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
                { QStringLiteral("client_id"), m_cfg.idAplicacion },
                { QStringLiteral("client_secret"), m_cfg.claveAplicacion }, { QStringLiteral("code"), c },
                { QStringLiteral("redirect_uri"), m_cfg.urlRedireccion } }),
            r))
        return false;
    m_token.clear();
    return EjecutaTransaccion(kPropietario, [&] { return guardarTokens(r); });
}

bool TServicioML::CerrarSesion()
{
    m_idVendedor.clear();
    m_token.clear();
    return EjecutaSQLConValores(Ganchos::Conexion(),
        QStringLiteral("DELETE FROM ML_Sesiones WHERE (Id_Entidad = ?)"), { m_idEntidad }, kPropietario,
        QStringLiteral("MyQSesion"));
}

bool TServicioML::tokenVigente(QString& token)
{
    if (!m_token.isEmpty() && !m_tokenHasta.hasExpired()) {
        token = m_token;
        return true;
    }
    m_token.clear();
    // Numbers only in the text: one round trip where a bound statement takes three.
    ConsultaSQL q(kPropietario, QStringLiteral("MyQSesion"));
    if (!q.ejecutar(QStringLiteral("SELECT AccessToken, (Vence > NOW() + INTERVAL %1 SECOND) AS Vigente, "
                                   "TIMESTAMPDIFF(SECOND, NOW(), Vence) - %1 AS Resta "
                                   "FROM ML_Sesiones WHERE (Id_Entidad = %2)")
                        .arg(kMargenVencimiento)
                        .arg(m_idEntidad)))
        return fallar(QStringLiteral("No se pudo leer la sesión de Mercado Libre."));
    if (!q.siguiente())
        return fallar(QStringLiteral("No hay sesión iniciada con Mercado Libre."));
    const QString guardado = DesencriptarTexto(q.valor(0).toString());
    if (guardado == EncrypException)
        return fallar(QStringLiteral("La sesión de Mercado Libre guardada no se puede leer."));
    if (q.valor(1).toInt() == 1 && !guardado.isEmpty()) {
        token = guardado;
        m_token = guardado;
        m_tokenHasta.setRemainingTime(1000 * qBound(0LL, q.valor(2).toLongLong(), 60LL));
        return true;
    }
    return renovar(guardado, token);
}

// visto: the access token this workstation last held. Under the session row's lock, a token that
// another workstation renewed meanwhile is taken as it is; otherwise the refresh token is spent
// here and the new tokens are written before the lock is released.
bool TServicioML::renovar(const QString& visto, QString& token)
{
    m_token.clear();
    TransaccionSQL t(Ganchos::Conexion(), kPropietario);
    if (!t.ok())
        return fallar(QStringLiteral("No se pudo renovar la sesión de Mercado Libre."));
    int filas = 0;
    // Writing the row is what makes the lock hold across the nodes of a cluster.
    if (!EjecutaSQLConValores(Ganchos::Conexion(),
            QStringLiteral("UPDATE ML_Sesiones SET Renovaciones = Renovaciones + 1 WHERE (Id_Entidad = ?)"),
            { m_idEntidad }, kPropietario, QStringLiteral("MyQSesion"), &filas))
        return fallar(QStringLiteral("No se pudo renovar la sesión de Mercado Libre."));
    ConsultaSQL q(kPropietario, QStringLiteral("MyQSesion"));
    if (!q.preparar(
            QStringLiteral("SELECT AccessToken, RefreshToken, (Vence > NOW() + INTERVAL ? SECOND) AS Vigente "
                           "FROM ML_Sesiones WHERE (Id_Entidad = ?) FOR UPDATE")))
        return fallar(QStringLiteral("No se pudo renovar la sesión de Mercado Libre."));
    q.enlazar(0, kMargenVencimiento);
    q.enlazar(1, m_idEntidad);
    if (!q.ejecutarPreparada())
        return fallar(QStringLiteral("No se pudo renovar la sesión de Mercado Libre."));
    if (!q.siguiente())
        return fallar(QStringLiteral("No hay sesión iniciada con Mercado Libre."));
    const QString acceso = DesencriptarTexto(q.valor(0).toString());
    const QString refresco = DesencriptarTexto(q.valor(1).toString());
    const bool vigente = q.valor(2).toInt() == 1;
    if (acceso == EncrypException || refresco == EncrypException || refresco.isEmpty())
        return fallar(QStringLiteral("La sesión de Mercado Libre guardada no se puede leer."));
    if (vigente && !acceso.isEmpty() && acceso != visto) {
        token = acceso;
        return t.confirmar() || fallar(QStringLiteral("No se pudo renovar la sesión de Mercado Libre."));
    }
    QJsonObject r;
    if (!pedirTokens(formulario({ { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
                         { QStringLiteral("client_id"), m_cfg.idAplicacion },
                         { QStringLiteral("client_secret"), m_cfg.claveAplicacion },
                         { QStringLiteral("refresh_token"), refresco } }),
            r))
        return false;
    if (!guardarTokens(r) || !t.confirmar())
        return fallar(QStringLiteral("No se pudo guardar la sesión de Mercado Libre."));
    token = r.value(QStringLiteral("access_token")).toString();
    return true;
}

bool TServicioML::llamar(const QByteArray& metodo, const QString& ruta, const QString& consulta,
    const QList<ParteHTTP>* partes, QJsonObject& salida)
{
    m_error.clear();
    salida = QJsonObject();
    if (!EsDireccionWebML(m_cfg.urlApi))
        return fallar(
            QStringLiteral("Falta la dirección del servicio de Mercado Libre en la configuración."));
    QString token;
    if (!tokenVigente(token))
        return false;
    for (int intento = 0; intento < 2; ++intento) {
        PedidoHTTP p;
        p.metodo = metodo;
        p.url = m_cfg.urlApi + ruta + (consulta.isEmpty() ? QString() : u'?' + consulta);
        p.sesion = m_http.get();
        p.autoridades = m_cfg.autoridades;
        p.segundosLimite = m_cfg.segundosLimite;
        p.cabeceras
            = { "Authorization: Bearer " + token.toUtf8(), QByteArrayLiteral("Accept: application/json") };
        if (partes)
            p.partes = *partes;
        RespuestaHTTP r;
        // A GET made ahead with this token answers the first attempt; the second is always sent.
        const bool anticipada = intento == 0 && metodo == "GET" && !partes && m_anticipos
            && m_anticipos->tomar(p.url, token, r);
        if (!anticipada) {
            try {
                r = EnviarHTTP(p);
            } catch (const ErrorRed& e) {
                return fallar(e.texto());
            }
        }
        if (r.estado == 401 && intento == 0) {
            // Revoked or expired before its time: renewed once, then the call again.
            if (!renovar(token, token))
                return false;
            continue;
        }
        if (r.estado < 200 || r.estado > 299) {
            const QString m = motivo(r.cuerpo);
            return fallar(
                QStringLiteral("Mercado Libre respondió %1 a %2%3")
                    .arg(r.estado)
                    .arg(ruta.section(u'/', 0, 0), m.isEmpty() ? QString() : QStringLiteral(" : ") + m));
        }
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(r.cuerpo, &e);
        if (e.error != QJsonParseError::NoError || !d.isObject())
            return fallar(QStringLiteral("Mercado Libre dio una respuesta que no se puede leer."));
        salida = d.object();
        return true;
    }
    return fallar(QStringLiteral("Mercado Libre rechazó la sesión."));
}

QString TServicioML::IdVendedor()
{
    if (m_idVendedor.isEmpty()) {
        QJsonObject yo;
        if (llamar("GET", QStringLiteral("users/me"), QString(), nullptr, yo))
            m_idVendedor = TextoJSON(yo, QStringLiteral("id"));
    }
    return m_idVendedor;
}

namespace {

QString consultaBusqueda(const QJsonObject& filtro)
{
    QUrlQuery q;
    for (auto it = filtro.begin(); it != filtro.end(); ++it)
        q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
            QString::fromLatin1(QUrl::toPercentEncoding(TextoJSON(filtro, it.key()))));
    return q.query(QUrl::FullyEncoded);
}

} // namespace

bool TServicioML::BuscarOrdenes(const QJsonObject& filtro)
{
    return llamar("GET", QStringLiteral("orders/search"), consultaBusqueda(filtro), nullptr, m_busqueda);
}

void TServicioML::anticipar(const QString& ruta, const QString& consulta)
{
    if (!EsDireccionWebML(m_cfg.urlApi))
        return;
    // Only a token at hand: a failure here is the later call's to report.
    const QString error = m_error;
    QString token;
    const bool vigente = tokenVigente(token);
    m_error = error;
    if (!vigente)
        return;
    if (!m_anticipos)
        m_anticipos = std::make_shared<Anticipos>(m_cfg.autoridades, m_cfg.segundosLimite);
    m_anticipos->encolar(m_cfg.urlApi + ruta + (consulta.isEmpty() ? QString() : u'?' + consulta), token);
}

void TServicioML::AnticiparBusqueda(const QJsonObject& filtro)
{
    anticipar(QStringLiteral("orders/search"), consultaBusqueda(filtro));
}

void TServicioML::AnticiparOrden(const QString& idOrden)
{
    const QString id = SoloNumeros(idOrden);
    if (!id.isEmpty())
        anticipar(QStringLiteral("orders/") + id, QString());
}

void TServicioML::AnticiparFacturacion(const QString& idOrden)
{
    const QString id = SoloNumeros(idOrden);
    if (!id.isEmpty())
        anticipar(QStringLiteral("orders/%1/billing_info").arg(id), QString());
}

void TServicioML::OlvidarAnticipos()
{
    if (m_anticipos)
        m_anticipos->olvidar();
}

bool TServicioML::CargarOrden(const QString& idOrden)
{
    // Only digits reach the path.
    const QString id = SoloNumeros(idOrden);
    if (id.isEmpty())
        return fallar(QStringLiteral("Número de orden vacío."));
    return llamar("GET", QStringLiteral("orders/") + id, QString(), nullptr, m_orden);
}

bool TServicioML::CargarFacturacion(const QString& idOrden)
{
    const QString id = SoloNumeros(idOrden);
    if (id.isEmpty())
        return fallar(QStringLiteral("Número de orden vacío."));
    return llamar("GET", QStringLiteral("orders/%1/billing_info").arg(id), QString(), nullptr, m_facturacion);
}

bool TServicioML::SubirFactura(const QString& packOOrden, const QString& archivoPdf)
{
    m_subida = QJsonObject();
    const QString destino = SoloNumeros(packOOrden);
    if (destino.isEmpty())
        return fallar(QStringLiteral("Número de orden vacío."));
    const QFileInfo info(archivoPdf);
    if (!info.isFile())
        return fallar(QStringLiteral("No se encuentra el PDF %1").arg(archivoPdf));
    if (info.size() > kMaxBytesFactura)
        return fallar(QStringLiteral("El PDF de la factura supera 1 MB."));
    QFile f(archivoPdf);
    if (!f.open(QIODevice::ReadOnly))
        return fallar(QStringLiteral("No se puede leer el PDF %1").arg(archivoPdf));
    const QList<ParteHTTP> partes { ParteHTTP { QByteArrayLiteral("fiscal_document"), f.readAll(),
        info.fileName(), QByteArrayLiteral("application/pdf") } };
    return llamar(
        "POST", QStringLiteral("packs/%1/fiscal_documents").arg(destino), QString(), &partes, m_subida);
}
