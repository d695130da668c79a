#pragma once
// The marks the map form shows, the address query and information window of each, and the
// geocoding of addresses: an interface with our HTTPS client of a configurable provider, and the
// settings of the map's outside services (none of them is built in).

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// One mark on the map. Texts are cut to these lengths by whoever fills the mark.
struct TRGoogleMapsMark {
    QString Titulo; // 120; bold first line of the information window
    QString Direccion; // 120; street and number; a mark without it is skipped
    QString Localidad; // 60
    QString Provincia; // 60
    QString Pais; // 43; empty means Argentina
    double Latitud = 0; // written by the geocoding
    double Longitud = 0;
    int Altura = 0; // carried, not shown
    QString Zona; // 40; carried, not shown
    QString Telefono; // 60
    QString Vendedor; // 40
    QString MarkURL; // 120; web address without "http://"
    QString MarkIconPath; // picture for the start mark's icon
    bool MarkAnimado = false; // the mark drops in
    QString MarkImagePath; // picture at the top of the information window
};

// The further marks of a map; the form takes the first kMaxGoogleMapsMarks.
using TARGoogleMapsMarks = QList<TRGoogleMapsMark>;
constexpr int kMaxGoogleMapsMarks = 512;

// Clears the start mark and the further marks.
void LimpiarGoogleMapsMarks(TRGoogleMapsMark& inicial, TARGoogleMapsMarks& marcas);

// The address as the geocoder is asked for it: Direccion, then Localidad, Provincia and Pais each
// after a blank when not empty, or " Argentina" without a country.
QString ConsultaDireccionMarca(const TRGoogleMapsMark& m);

// The HTML of the mark's information window. Every text of the mark is escaped, so names and
// addresses show as written whatever characters they hold. imagen is the picture's address for the
// page (a data: address), empty for none.
QString VentanaInformacionMarca(const TRGoogleMapsMark& m, const QString& imagen);

// ---- Geocoding ----------------------------------------------------------------------------------

enum class TEstadoGeocodificacion {
    Ok, // at least one result
    SinResultados, // the provider answered and found nothing
    Error // the provider could not be reached or gave no usable answer
};

struct TRGeocodificacion {
    TEstadoGeocodificacion estado = TEstadoGeocodificacion::Error;
    int cantidad = 0; // how many places the address gave
    double latitud = 0; // of the first
    double longitud = 0;
    QString error; // what failed, for Error
};

class TGeocodificador {
public:
    virtual ~TGeocodificador() = default;
    virtual TRGeocodificacion geocodificar(const QString& direccion) = 0;
    // How long the caller should wait before the next query, in milliseconds (the provider's rate).
    virtual int esperaProximaMs() const { return 0; }
};

// Our client of a search service that answers a JSON array of places, each with "lat" and "lon"
// (numbers or texts). The address goes into the template's "{consulta}", URL-encoded; the client
// names itself in the User-Agent and asks at most once a second.
class TGeocodificadorHTTP : public TGeocodificador {
public:
    TGeocodificadorHTTP(const QString& plantilla, const QString& agente);
    TRGeocodificacion geocodificar(const QString& direccion) override;
    int esperaProximaMs() const override;

    static constexpr int kIntervaloMs = 1000;

    // Reads the provider's answer.
    static TRGeocodificacion interpretar(const QByteArray& respuesta);

private:
    QString m_plantilla;
    QString m_agente;
};

// The outside services of the map, from the installation's settings. Templates use "{z}", "{x}" and
// "{y}" for map tiles and "{consulta}" for the search.
struct TRConfigMapas {
    QString mosaicos; // the map's tiles
    QString atribucion; // the credit line the tile provider asks for
    QString trafico; // traffic layer tiles
    QString clima; // weather layer tiles
    QString geocodificador; // address search
};

namespace GanchosMapas {
// The settings of the map's outside services (the application core reads them).
extern std::function<TRConfigMapas()> configuracion;
} // namespace GanchosMapas

// The geocoder the map form uses: the HTTPS client of the configured provider, none without one.
// Tests put a fake in its place.
using TFabricaGeocodificador = std::function<std::unique_ptr<TGeocodificador>(const TRConfigMapas&)>;
void FijarFabricaGeocodificador(TFabricaGeocodificador fabrica);
std::unique_ptr<TGeocodificador> NuevoGeocodificador(const TRConfigMapas& config);
