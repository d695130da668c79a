#pragma once
// Our client of the provincial agency's transport-document upload service. It takes one batch of
// transport documents, each followed by its product lines, writes them in the agency's published
// text design (pipe-separated records 01 header, 02 transport document, 03 product, 04 trailer, in
// Windows-1252), posts the file as a form upload with the company's CUIT and password and reads the
// agency's XML answer. The file lives in the private temporary folder only for the request.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A transport document, its values in the order the operation hands them over.
struct TRemitoCOT {
    qint64 CuitEmpresa = 0;
    QString FechaEmision; // yyyymmdd
    QString RazonSocialEmpresa;
    QString OrigenCalle;
    int OrigenNumero = 0;
    QString OrigenCodPostal;
    QString OrigenLocalidad;
    QString OrigenProvincia; // the agency's letter
    QString EntregaDomicilioOrigen; // "SI" / "NO"
    qint64 CuitTransportista = 0;
    QString Patente;
    int TipoAFIP = 0;
    QString SufijoTipo; // " A", " B", " R" or empty
    int PuntoDeVenta = 0;
    qint64 Numero = 0;
    QString FechaSalida; // yyyymmdd
    QString SujetoGenerador; // "E" issuer, "D" receiver
    int ConsumidorFinal = 0;
    bool DestinatarioTenedor = false;
    qint64 CuitDestinatario = 0;
    QString RazonSocialDestinatario;
    QString DestinoCalle;
    int DestinoNumero = 0;
    QString DestinoComplemento; // "S/N" when the street has no number
    QString DestinoCodPostal;
    QString DestinoLocalidad;
    QString DestinoProvincia; // the agency's letter
    double Importe = 0;
};

// A product line of the last transport document added.
struct TProductoCOT {
    QString CodigoUnico; // the agency's nomenclator code
    int UnidadMedida = 0; // the agency's unit
    qint64 Cantidad = 0; // hundredths
    QString CodigoPropio;
    QString DescripcionPropia; // up to 40
    QString DescripcionUnidad;
    qint64 CantidadAjustada = 0; // hundredths
};

struct TResultadoCOT {
    bool Exito = false;
    QString CodigoCOT;
    // The agency's error texts; index 0 is the one shown.
    QStringList Errores;
};

// The agency's upload path on either host.
inline const QString kRutaPresentarRemitosCOT = QStringLiteral("/TransporteBienes/SeguridadCliente/presentarRemitos.do");

// The host of the agency's service, production or test, from the installation's INI file
// ("ARBACOTHost", "ARBACOTHostTest"); the agency's published hosts when unset.
QString HostServicioCOT(bool produccion);

class TClienteCOT {
public:
    // The client's settings, in the order the request gives them.
    bool Produccion = false;
    qint64 CuitEmpresa = 0;
    QString Clave;
    int NroEstablecimiento = 0; // the file name's establishment (plant) number
    int NroSecuencia = 1; // the file name's sequence
    QString FechaArchivo; // yyyymmdd, the file name's date
    int SegundosConexion = 10;
    // The longest the whole upload may take.
    int SegundosLimite = 60;
    // The service's address; empty: the host of the production flag plus the agency's path.
    QString Url;

    void IniciarLote();
    void AgregarRemito(const TRemitoCOT& r);
    // Adds the product to the last transport document (ignored before the first).
    void AgregarProducto(const TProductoCOT& p);
    int CantidadRemitos() const { return int(m_remitos.size()); }

    // The file's name and text (lines without their CR LF ends).
    QString NombreArchivo() const;
    QString TextoArchivo() const;

    // Writes the file, posts it and reads the answer into r; the file is removed afterwards. Throws
    // ErrorRed when the service cannot be reached, is not trusted, answers with an HTTP error or the
    // time runs out, and ErrorArchivo when the file cannot be written.
    void Procesar(TResultadoCOT& r) const;

    // The agency's XML answer read into r: success when it holds the permit and no document was
    // refused; otherwise the agency's error texts.
    static void LeerRespuesta(const QByteArray& xml, TResultadoCOT& r);

private:
    struct Remito {
        TRemitoCOT datos;
        QList<TProductoCOT> productos;
    };
    QList<Remito> m_remitos;
};
