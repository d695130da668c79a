#include "qmkGoogleMapsDatos.h"

#include "ClienteHTTP.h"
#include "qmkAppMessage.h"
#include "qmkString.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUrl>

namespace GanchosMapas {
std::function<TRConfigMapas()> configuracion;
} // namespace GanchosMapas

namespace {

TFabricaGeocodificador& fabrica()
{
    static TFabricaGeocodificador f;
    return f;
}

// When this program last asked the search service: the provider's rule counts per client, not per
// map.
QElapsedTimer& ultimaConsulta()
{
    static QElapsedTimer reloj;
    return reloj;
}

double numero(const QJsonValue& v, bool& ok)
{
    if (v.isDouble()) {
        ok = true;
        return v.toDouble();
    }
    return v.toString().toDouble(&ok);
}

} // namespace

void LimpiarGoogleMapsMarks(TRGoogleMapsMark& inicial, TARGoogleMapsMarks& marcas)
{
    inicial = TRGoogleMapsMark();
    marcas.clear();
}

QString ConsultaDireccionMarca(const TRGoogleMapsMark& m)
{
    QString r = m.Direccion;
    for (const QString* parte : { &m.Localidad, &m.Provincia }) {
        if (!parte->isEmpty())
            r += u' ' + *parte;
    }
    r += m.Pais.isEmpty() ? QStringLiteral(" Argentina") : u' ' + m.Pais;
    return r;
}

QString VentanaInformacionMarca(const TRGoogleMapsMark& m, const QString& imagen)
{
    const auto e = [](const QString& t) { return t.toHtmlEscaped(); };
    QString r;
    if (!imagen.isEmpty())
        r += QStringLiteral(" <img src=\"%1\" width=60 height=54/><br/>").arg(e(imagen));
    if (!m.Titulo.isEmpty())
        r += QStringLiteral("<strong>%1</strong><br>").arg(e(m.Titulo));
    r += e(ArmarDomicilio(m.Direccion, m.Localidad, m.Provincia, m.Pais, QString())) + QStringLiteral("<br>");
    if (!m.Telefono.isEmpty())
        r += QStringLiteral("Tel.: %1<br>").arg(e(m.Telefono));
    if (!m.Vendedor.isEmpty())
        r += QStringLiteral("Vendedor : %1<br>").arg(e(m.Vendedor));
    if (!m.MarkURL.isEmpty()) {
        const QString url = e(QStringLiteral("http://") + m.MarkURL);
        r += QStringLiteral("<b><a href=\"%1\" target=\"_blank\">%1</a></b><br/>").arg(url);
    }
    return r;
}

TGeocodificadorHTTP::TGeocodificadorHTTP(const QString& plantilla, const QString& agente)
    : m_plantilla(plantilla)
    , m_agente(agente)
{
}

int TGeocodificadorHTTP::esperaProximaMs() const
{
    const QElapsedTimer& reloj = ultimaConsulta();
    if (!reloj.isValid())
        return 0;
    return int(qMax<qint64>(0, kIntervaloMs - reloj.elapsed()));
}

TRGeocodificacion TGeocodificadorHTTP::geocodificar(const QString& direccion)
{
    // A caller that asks again too soon waits here: the provider's rule holds whoever calls.
    if (const int espera = esperaProximaMs(); espera > 0)
        QThread::msleep(ulong(espera));
    QString url = m_plantilla;
    url.replace(QStringLiteral("{consulta}"), QString::fromLatin1(QUrl::toPercentEncoding(direccion)));
    ultimaConsulta().start();
    try {
        const QByteArray respuesta = DescargarHTTP(url, 20, m_agente);
        ultimaConsulta().start();
        return interpretar(respuesta);
    } catch (const ErrorRed& e) {
        ultimaConsulta().start();
        TRGeocodificacion r;
        r.error = QString::fromUtf8(e.what());
        return r;
    }
}

TRGeocodificacion TGeocodificadorHTTP::interpretar(const QByteArray& respuesta)
{
    TRGeocodificacion r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(respuesta, &error);
    if (!doc.isArray()) {
        r.error = QStringLiteral("Respuesta no válida del servicio de búsqueda de direcciones.");
        return r;
    }
    const QJsonArray lugares = doc.array();
    r.cantidad = int(lugares.size());
    if (lugares.isEmpty()) {
        r.estado = TEstadoGeocodificacion::SinResultados;
        return r;
    }
    const QJsonObject primero = lugares.first().toObject();
    bool okLat = false, okLon = false;
    r.latitud = numero(primero.value(QStringLiteral("lat")), okLat);
    r.longitud = numero(primero.value(QStringLiteral("lon")), okLon);
    if (!okLat || !okLon || qAbs(r.latitud) > 90 || qAbs(r.longitud) > 180) {
        r.cantidad = 0;
        r.error = QStringLiteral("Respuesta no válida del servicio de búsqueda de direcciones.");
        return r;
    }
    r.estado = TEstadoGeocodificacion::Ok;
    return r;
}

void FijarFabricaGeocodificador(TFabricaGeocodificador f)
{
    fabrica() = std::move(f);
}

std::unique_ptr<TGeocodificador> NuevoGeocodificador(const TRConfigMapas& config)
{
    if (fabrica())
        return fabrica()(config);
    if (config.geocodificador.trimmed().isEmpty())
        return nullptr;
    const QString agente = QStringLiteral("Norvaxa/") + QCoreApplication::applicationVersion();
    return std::make_unique<TGeocodificadorHTTP>(config.geocodificador.trimmed(), agente);
}
