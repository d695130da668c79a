#pragma once
// Our client of the marketplace's REST API: the seller's orders, an order and its buyer's billing
// data, the upload of an invoice's PDF to a pack, and the session of each own company.
//
// The session follows the marketplace's OAuth 2.0 authorisation-code grant: the user authorises
// the application once in the browser and pastes the code it gives; the access and refresh tokens
// are kept scrambled in ML_Sesiones, one row per own company, and renewed before they expire and
// after the server refuses one (401). Renewal runs under the row's lock so that one workstation at
// a time spends the refresh token, and a refresh token the server returns replaces the stored one.
// Tokens and the application's secret never reach a log, a message or a file.
//
// Like the service object the screens expect, a TServicioML is made for one use: each operation
// answers a success flag, keeps its JSON answer, and leaves the failure's text in UltimoError().
// Its requests share one connection to the marketplace for as long as it lives, and the calls it
// makes ahead another.

#include "ClienteHTTP.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <memory>

// Installation settings of section "MercadoLibre" of the INI file.
struct TConfigServicioML {
    QString urlApi; // UrlApi: the REST API's base address
    QString urlAutorizacion; // UrlAutorizacion: the page where the user authorises the application
    QString idAplicacion; // IdAplicacion
    QString claveAplicacion; // ClaveAplicacion, kept scrambled in the file; plain only here
    QString urlRedireccion; // UrlRedireccion, as registered with the application
    QString autoridades; // ArchivoCA: a PEM bundle trusted instead of the system's (empty: the system's)
    QString urlTutoriales; // UrlTutoriales: the video tutorials (empty hides the menu item)
    int segundosLimite = 30; // SegundosLimite
};

TConfigServicioML LeerConfigServicioML();
// An address the program may open or call: http or https with a host, nothing else.
bool EsDireccionWebML(const QString& url);
// The authorisation page with the application's id and redirect address; empty when the settings
// lack them or the page is not a web address.
QString DireccionAutorizacionML(const TConfigServicioML& cfg);

// A JSON value as the text the screens read: strings as they are, whole numbers without decimals
// or exponent, other numbers in their shortest form, true/false; null and missing give "".
QString TextoJSON(const QJsonObject& o, const QString& clave);

class TServicioML {
public:
    // The session of the own company (0: the active one), with the installation's settings.
    explicit TServicioML(qint64 idEntidad = 0);
    TServicioML(const TConfigServicioML& cfg, qint64 idEntidad);

    // The own company holds a session (tokens stored).
    bool HaySesion() const;
    // Exchanges the code the authorisation page gave for the session's tokens.
    bool CanjearCodigo(const QString& codigo);
    // Forgets the own company's tokens.
    bool CerrarSesion();

    QJsonObject NuevoFiltro() const { return {}; }
    // The logged-in seller's id ("" on failure).
    QString IdVendedor();
    // Orders of the filter's keys (seller, sort, tags, offset, limit …); the answer's "results"
    // lists them and "paging" gives "total", "offset" and "limit".
    bool BuscarOrdenes(const QJsonObject& filtro);
    QJsonObject ResultadoBusqueda() const { return m_busqueda; }
    bool CargarOrden(const QString& idOrden);
    QJsonObject Orden() const { return m_orden; }
    bool CargarFacturacion(const QString& idOrden);
    QJsonObject Facturacion() const { return m_facturacion; }
    // The invoice's PDF (at most 1 MB) to the pack, or to the order when it has no pack; the
    // answer's "ids" holds the stored file's id.
    bool SubirFactura(const QString& packOOrden, const QString& archivoPdf);
    QJsonObject ResultadoSubida() const { return m_subida; }

    QString UltimoError() const { return m_error; }

    // Calls made ahead: the same GET started now on a thread of the service's own, its answer kept
    // for the call above that asks for it later (which then need not wait for the network). The
    // later call checks the answer as ever; one sent with a token since renewed, or that failed
    // on its way, is asked again there. Nothing is reported here.
    void AnticiparBusqueda(const QJsonObject& filtro);
    void AnticiparOrden(const QString& idOrden);
    void AnticiparFacturacion(const QString& idOrden);
    // Drops the answers made ahead and not taken: a later call asks again.
    void OlvidarAnticipos();

    static constexpr qint64 kMaxBytesFactura = 1024 * 1024;

private:
    bool llamar(const QByteArray& metodo, const QString& ruta, const QString& consulta,
        const QList<ParteHTTP>* partes, QJsonObject& salida);
    bool tokenVigente(QString& token);
    bool renovar(const QString& visto, QString& token);
    bool pedirTokens(const QByteArray& cuerpo, QJsonObject& respuesta);
    bool guardarTokens(const QJsonObject& respuesta);
    bool fallar(const QString& texto);
    void anticipar(const QString& ruta, const QString& consulta);
    class Anticipos;

    TConfigServicioML m_cfg;
    qint64 m_idEntidad = 0;
    QString m_idVendedor;
    QJsonObject m_busqueda;
    QJsonObject m_orden;
    QJsonObject m_facturacion;
    QJsonObject m_subida;
    QString m_error;
    std::shared_ptr<SesionHTTP> m_http = std::make_shared<SesionHTTP>();
    std::shared_ptr<Anticipos> m_anticipos;
    // The access token last read as valid, taken without reading the session row again until the
    // deadline (at most a minute, never past the token's own margin); forgotten on any renewal,
    // new session or closing. Kept in memory only.
    QString m_token;
    QDeadlineTimer m_tokenHasta;
};
