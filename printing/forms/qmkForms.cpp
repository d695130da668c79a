#include "qmkForms.h"

#include "Cp1252.h"
#include "IniFile.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTime>
#include <QtEndian>
#include <cmath>
#include <cstring>

QString NomArchFormsINI = QStringLiteral("Forms.ini");

namespace {

// ---- Record layouts ----

constexpr int kLargoTextoCorto = 101; // a length byte and up to 100 characters
constexpr int kTamanioCampo = 236;
constexpr int kTamanioImagen = 120;

struct TDisenio {
    const char* version;
    int tamanio;
    int encabezado; // 18 in V1 (no description width, no multi-page flag)
    int campos;
    int cajas;
    int tamanioCaja; // 128 before V21 (no fill colour)
    int imagenes;
    int imagenCampos;
};

constexpr TDisenio kV1 { "V1", kTamanioFormularioV1, 18, 18, 120850, 128, 153490, 184090 };
constexpr TDisenio kV2 { "V2", kTamanioFormularioV2, 20, 20, 120852, 128, 153492, 184092 };
constexpr TDisenio kV21 { "V21", kTamanioFormulario, 20, 20, 120852, 132, 154512, 185112 };

QByteArray& buffer()
{
    static QByteArray b(kTamanioFormulario, '\0');
    return b;
}

quint8 u8(const char* p)
{
    return quint8(*p);
}
quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}
qint32 i32(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}
quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// The characters of a short text; a length byte beyond the span is cut to it.
QByteArray bytesTextoCorto(const char* p, int largo = kLargoTextoCorto)
{
    const int n = qMin(int(u8(p)), largo - 1);
    return QByteArray(p + 1, n);
}

QString textoCorto(const char* p, int largo = kLargoTextoCorto)
{
    return DesdeCp1252(bytesTextoCorto(p, largo));
}

// A converted record holds the text and zeros after it.
void copiarTextoCorto(const char* origen, char* destino, int largo = kLargoTextoCorto)
{
    const QByteArray b = bytesTextoCorto(origen, largo);
    destino[0] = char(b.size());
    std::memcpy(destino + 1, b.constData(), size_t(b.size()));
}

void copiar(const char* origen, char* destino, int desde, int cuantos)
{
    std::memcpy(destino + desde, origen + desde, size_t(cuantos));
}

TCampoFormulario leerCampo(const char* p)
{
    TCampoFormulario c;
    c.texto = textoCorto(p);
    c.top = i32(p + 104);
    c.left = i32(p + 108);
    c.alto = i32(p + 112);
    c.ancho = i32(p + 116);
    c.fuente = textoCorto(p + 120);
    c.tamanio = i32(p + 224);
    c.color = u32(p + 228);
    c.estilo = u8(p + 232);
    c.charset = u8(p + 233);
    return c;
}

void abrirError(const QString& archivo)
{
    MsjError(QStringLiteral("ERROR: Imposible acceder al Formulario de Impresión ") + archivo);
}

// Converts one record of `desde` into `hacia` (which must be the next version).
void convertir(const QString& archivo, const TDisenio& desde, const TDisenio& hacia)
{
    if (archivo.isEmpty())
        return;
    QByteArray viejo;
    {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) {
            abrirError(archivo);
            return;
        }
        viejo = f.read(desde.tamanio);
    }
    if (viejo.size() < desde.tamanio || bytesTextoCorto(viejo.constData(), 11) != QByteArray(desde.version))
        return;

    QByteArray nuevo(hacia.tamanio, '\0');
    const char* o = viejo.constData();
    char* d = nuevo.data();
    const QByteArray tag(hacia.version);
    d[0] = char(tag.size());
    std::memcpy(d + 1, tag.constData(), size_t(tag.size()));
    copiar(o, d, 11, 7); // paper size, width, height, orientation, rows per page
    if (desde.encabezado < 20) {
        d[18] = char(120);
        d[19] = 0;
    } else {
        copiar(o, d, 18, 2);
    }
    for (int i = 0; i < kCantCamposFormulario; ++i) {
        const char* co = o + desde.campos + i * kTamanioCampo;
        char* cd = d + hacia.campos + i * kTamanioCampo;
        copiarTextoCorto(co, cd);
        copiar(co, cd, 104, 16);
        copiarTextoCorto(co + 120, cd + 120);
        copiar(co, cd, 221, 1);
        copiar(co, cd, 224, 10); // size, colour, style, charset
    }
    for (int i = 0; i < kCantElementosFormulario; ++i) {
        const char* co = o + desde.cajas + i * desde.tamanioCaja;
        char* cd = d + hacia.cajas + i * hacia.tamanioCaja;
        copiarTextoCorto(co, cd);
        copiar(co, cd, 104, 21); // position, size, pen width and the byte at 124
        if (hacia.tamanioCaja > 128)
            qToLittleEndian<quint32>(desde.tamanioCaja > 128 ? u32(co + 128) : 0xFFFFFFu, cd + 128);
    }
    for (int i = 0; i < kCantElementosFormulario; ++i) {
        const char* co = o + desde.imagenes + i * kTamanioImagen;
        char* cd = d + hacia.imagenes + i * kTamanioImagen;
        copiarTextoCorto(co, cd);
        copiar(co, cd, 104, 16);
    }
    for (int i = 0; i < kCantElementosFormulario; ++i) {
        const char* co = o + desde.imagenCampos + i * kTamanioCampo;
        char* cd = d + hacia.imagenCampos + i * kTamanioCampo;
        copiarTextoCorto(co, cd);
        copiar(co, cd, 104, 16);
        copiarTextoCorto(co + 120, cd + 120);
        copiar(co, cd, 224, 12); // size, colour and the four bytes from 232
    }

    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(nuevo) != nuevo.size() || !f.commit())
        MsjError(QStringLiteral("ERROR: Imposible guardar el archivo ") + archivo);
}

// ---- The catalogue ----

using TC = TCategoriaVariable;

struct TDefVariable {
    TC categoria;
    const char* nombre;
    TTipoDato tipo;
    quint8 largo;
    bool derecha;
};

constexpr TTipoDato T = tdTexto;
constexpr TTipoDato I = tdImporte;
constexpr TTipoDato F = tdFecha;

// The named entries in table order, up to the label categories (built by position below).
constexpr TDefVariable kVariables[] = {
    { TC::Emisor, "NombreEmisor", T, 40, false },
    { TC::Emisor, "NombreFantasiaEmisor", T, 40, false },
    { TC::Emisor, "DireccionEmisor", T, 40, false },
    { TC::Emisor, "TelefonoEmisor", T, 20, false },
    { TC::Emisor, "LocalidadEmisor", T, 80, false },
    { TC::Emisor, "CodPostalEmisor", T, 10, false },
    { TC::Emisor, "DomicilioCompletoEmisor", T, 120, false },
    { TC::Emisor, "FaxEmisor", T, 20, false },
    { TC::Emisor, "MailEmisor", T, 30, false },
    { TC::Emisor, "WebEmisor", T, 30, false },
    { TC::Emisor, "CuitEmisor", T, 13, false },
    { TC::Emisor, "CondicionIVAEmisor", T, 40, false },
    { TC::Emisor, "NroIngBrutosEmisor", T, 20, false },
    { TC::Emisor, "NroImpInternosEmisor", T, 20, false },
    { TC::Emisor, "NroJubilacionEmisor", T, 20, false },
    { TC::Emisor, "LineaEspecialEmisor", T, 100, false },
    { TC::Emisor, "FechaInicActividades", F, 10, false },
    { TC::Emisor, "CBUEmisor", T, 30, false },

    { TC::Comprobante, "FechaComprobante", F, 10, false },
    { TC::Comprobante, "HoraComprobante", tdHora, 8, false },
    { TC::Comprobante, "FechaComprobanteDia", T, 2, false },
    { TC::Comprobante, "FechaComprobanteMes", T, 2, false },
    { TC::Comprobante, "FechaComprobanteAno", T, 4, false },
    { TC::Comprobante, "FechaVtoComprobante", F, 10, false },
    { TC::Comprobante, "NombreComprobante", T, 30, false },
    { TC::Comprobante, "NroComprobante", T, 20, false },
    { TC::Comprobante, "NroCompYNroPtoVta", T, 30, false },
    { TC::Comprobante, "NombreYNroCompleto", T, 40, false },
    { TC::Comprobante, "TipoComprobante", T, 7, false },
    { TC::Comprobante, "ModeloComprobante", T, 1, false },
    { TC::Comprobante, "ConceptoComprobante", T, 100, false },
    { TC::Comprobante, "CodigoVendedor", T, 10, false },
    { TC::Comprobante, "CodigoNombreVendedor", T, 60, false },
    { TC::Comprobante, "NombreVendedor", T, 60, false },
    { TC::Comprobante, "CondiciondePago1", T, 100, false },
    { TC::Comprobante, "CondiciondePago2", T, 100, false },
    { TC::Comprobante, "NotaComprobante1", T, 100, false },
    { TC::Comprobante, "NotaComprobante2", T, 100, false },
    { TC::Comprobante, "NotaComprobante3", T, 100, false },
    { TC::Comprobante, "NotaComprobante4", T, 100, false },
    { TC::Comprobante, "NroRemito", T, 100, false },
    { TC::Comprobante, "NroPresup", T, 100, false },
    { TC::Comprobante, "NroPedido", T, 100, false },
    { TC::Comprobante, "NroOrdenCompra", T, 120, false },
    { TC::Comprobante, "NombreCopia", T, 15, false },
    { TC::Comprobante, "NroHoja", T, 20, false },
    { TC::Comprobante, "NroMesa", T, 3, false },
    { TC::Comprobante, "NroCuota", T, 3, false },
    { TC::Comprobante, "FechaEnLetras", T, 50, false },
    { TC::Comprobante, "CAIE", T, 50, false },
    { TC::Comprobante, "CAIEVto", F, 10, false },
    { TC::Comprobante, "CodNroFEAFIP", T, 40, false },
    { TC::Comprobante, "CodBarrasAFIP", tdCodBarras, 60, false },
    { TC::Comprobante, "CodBarrasIdComp", T, 40, false },
    { TC::Comprobante, "CodQRAFIP", tdCodRQ, 10, false },
    { TC::Comprobante, "IncoTerms", T, 20, false },
    { TC::Comprobante, "DestinoComprobante", T, 50, false },
    { TC::Comprobante, "Periodo", T, 20, false },
    { TC::Comprobante, "FechaMaxEntrega", F, 10, false },
    { TC::Comprobante, "UsuarioComprobante", T, 20, false },
    { TC::Comprobante, "EstadoComprobante", T, 20, false },
    { TC::Comprobante, "BultosDelComprobante", T, 10, false },
    { TC::Comprobante, "LeyendaMonotributoLey27618", T, 120, false },
    { TC::Comprobante, "DepositoStock", T, 120, false },

    { TC::Renglon, "CodigoArticuloRn", T, 20, false },
    { TC::Renglon, "CodigoExtArticuloRn", T, 20, false },
    { TC::Renglon, "CantidadRn", I, 10, true },
    { TC::Renglon, "PiezasRn", I, 10, true },
    { TC::Renglon, "PaquetesRn", I, 10, true },
    { TC::Renglon, "UnidadRn", T, 12, true },
    { TC::Renglon, "DescripcionRn", T, 120, false },
    { TC::Renglon, "ImpDescuentoRn", I, 12, true },
    { TC::Renglon, "PorcDescuentoRn", I, 6, true },
    { TC::Renglon, "ImporteUnitSinDescRn", I, 13, true },
    { TC::Renglon, "ImporteUnitRn", I, 13, true },
    { TC::Renglon, "ImporteUnitFinalRn", I, 13, true },
    { TC::Renglon, "ImporteUnitFinalSinDescRn", I, 13, true },
    { TC::Renglon, "PorcIVARn", I, 12, true },
    { TC::Renglon, "ImporteIVARn", I, 13, true },
    { TC::Renglon, "ImporteTotalRn", I, 13, true },
    { TC::Renglon, "ImporteTotalFinalRn", I, 13, true },
    { TC::Renglon, "CantEntregadaEnPedidoRn", I, 8, true },
    { TC::Renglon, "CantFaltaEnPedidoRn", I, 8, true },
    { TC::Renglon, "NroDespachoRn", T, 20, false },
    { TC::Renglon, "AduanaDelDespachoRn", T, 20, false },
    { TC::Renglon, "OrigenDespachoRn", T, 20, false },
    { TC::Renglon, "DespachoCompletoRn", T, 80, false },
    { TC::Renglon, "ConceptoRn", T, 120, false },
    { TC::Renglon, "CodBarrasArticuloRn", tdCodBarras, 20, false },
    { TC::Renglon, "CodArtProveedorRn", T, 40, false },
    { TC::Renglon, "MarcaArticuloRn", T, 40, false },
    { TC::Renglon, "ObservacionRn", T, 80, false },
    { TC::Renglon, "EstadoRn", T, 20, false },
    { TC::Renglon, "DatosVehiculoRn", T, 120, false },
    { TC::Renglon, "DatosLotesRn", T, 80, false },
    { TC::Renglon, "PesoRn", I, 8, true },
    { TC::Renglon, "PaisRn", T, 10, false },
    { TC::Renglon, "UbicacionFisicaRn", T, 20, false },

    { TC::Totales, "SubtotalComprobante", I, 20, true },
    { TC::Totales, "Descuentos", T, 20, false },
    { TC::Totales, "ImpDescuento", I, 12, true },
    { TC::Totales, "PrecioUnitSinDesc", I, 12, true },
    { TC::Totales, "SubtotalConDesc", I, 20, true },
    { TC::Totales, "ImporteIVATotal", I, 20, true },
    { TC::Totales, "PorcentajeIVA1", I, 6, true },
    { TC::Totales, "ImporteIVA1", I, 12, true },
    { TC::Totales, "PorcentajeIVA2", I, 6, true },
    { TC::Totales, "ImporteIVA2", I, 12, true },
    { TC::Totales, "PorcentajeIVA3", I, 6, true },
    { TC::Totales, "ImporteIVA3", I, 12, true },
    { TC::Totales, "GravadoIVA3", I, 12, true },
    { TC::Totales, "PorcentajeIVA4", I, 6, true },
    { TC::Totales, "ImporteIVA4", I, 12, true },
    { TC::Totales, "PorcentajeImpuesto", I, 6, true },
    { TC::Totales, "ImporteImpuesto", I, 12, true },
    { TC::Totales, "TotalComprobante", I, 20, true },
    { TC::Totales, "TotalComprobanteVto1", I, 20, true },
    { TC::Totales, "TotalComprobanteVto2", I, 20, true },
    { TC::Totales, "ImporteEnLetras1", T, 80, false },
    { TC::Totales, "ImporteEnLetras2", T, 80, false },
    { TC::Totales, "ValorMercaRemitida", I, 12, true },
    { TC::Totales, "SubtotalGravado", I, 20, true },
    { TC::Totales, "SubtotalNoGravado", I, 20, true },
    { TC::Totales, "SubtotalSinImpuesto", I, 20, true },
    { TC::Totales, "ImpIVAMonedaNacional", I, 20, true },
    { TC::Totales, "PorcRetIngresosBrutos", I, 6, true },
    { TC::Totales, "ValorRetIngresosBrutos", I, 12, true },
    { TC::Totales, "ValorRetIngBrutosXUnidad", I, 12, true },
    { TC::Totales, "TotalPesoComprobante", I, 12, true },
    { TC::Totales, "CantidadArticuloComp", I, 12, true },
    { TC::Totales, "CantidadPiezasComp", I, 12, true },
    { TC::Totales, "TotalPercepcion1", T, 100, false },
    { TC::Totales, "TotalPercepcion2", T, 100, false },
    { TC::Totales, "TotalPercepcion3", T, 100, false },
    { TC::Totales, "TotalPercepcion4", T, 100, false },
    { TC::Totales, "TotalPercepcion5", T, 100, false },
    { TC::Totales, "TotalPercepcion6", T, 100, false },
    { TC::Totales, "TotalPercepcion7", T, 100, false },
    { TC::Totales, "TotalPercepcion8", T, 100, false },
    { TC::Totales, "TotalPercepcion9", T, 100, false },
    { TC::Totales, "PorcPercepcion1", I, 6, true },
    { TC::Totales, "PorcPercepcion2", I, 6, true },
    { TC::Totales, "PorcPercepcion3", I, 6, true },
    { TC::Totales, "EfectivoRecibido", I, 12, false },
    { TC::Totales, "Vuelto", I, 12, false },
    { TC::Totales, "ImporteRecargoFijo", I, 12, false },

    { TC::Divisa, "NombreSegundaDivisa", T, 10, false },
    { TC::Divisa, "AbrevSegundaDivisa", T, 3, false },
    { TC::Divisa, "ValorSegundaDivisa ", I, 12, true },
    { TC::Divisa, "TotalEquivSegundaDivisa", I, 12, true },
    { TC::Divisa, "ValorMonedaFacturacion", I, 12, true },
    { TC::Divisa, "NombreDivisaFacturacion", T, 20, false },
    { TC::Divisa, "AbrevDivisaFacturacion", T, 3, false },

    { TC::Cliente, "CodigoCliente", T, 10, false },
    { TC::Cliente, "NombreCliente", T, 120, false },
    { TC::Cliente, "NombreFantasiaCliente", T, 120, false },
    { TC::Cliente, "CodYNomCliente", T, 70, false },
    { TC::Cliente, "DireccionCliente", T, 80, false },
    { TC::Cliente, "LocalidadCliente", T, 80, false },
    { TC::Cliente, "ProvinciaCliente", T, 20, false },
    { TC::Cliente, "LocalidadProvinciaCliente", T, 120, false },
    { TC::Cliente, "DomicilioCompletoCliente", T, 120, false },
    { TC::Cliente, "TelefonoCliente", T, 20, false },
    { TC::Cliente, "FaxCliente", T, 20, false },
    { TC::Cliente, "CodPostalCliente", T, 10, false },
    { TC::Cliente, "NroCUITCliente", T, 20, false },
    { TC::Cliente, "CondIVACliente", T, 40, false },
    { TC::Cliente, "CodCondIVACliente", T, 1, false },
    { TC::Cliente, "CondIVACliCFinalX", T, 1, false },
    { TC::Cliente, "CondIVACliRespInscX", T, 1, false },
    { TC::Cliente, "CondIVACliMonoX", T, 1, false },
    { TC::Cliente, "CondIVACliExentoX", T, 1, false },
    { TC::Cliente, "CodProveedorCliente", T, 30, false },
    { TC::Cliente, "ContactoCliente", T, 30, false },
    { TC::Cliente, "EMailCliente", T, 40, false },
    { TC::Cliente, "WebCliente", T, 40, false },
    { TC::Cliente, "SaldoCtaCteCliente", I, 12, true },
    { TC::Cliente, "SaldoCtaCteClienteAlImprimir", I, 12, true },
    { TC::Cliente, "LeyendaSaldoCtaCteCliente", T, 80, true },
    { TC::Cliente, "ObservacionesCliente", T, 80, false },
    { TC::Cliente, "CoberturaMedicaCliente", T, 40, false },
    { TC::Cliente, "CoberturaMedicaNroAfiliadoCliente", T, 40, false },
    { TC::Cliente, "RubroCliente", T, 20, false },
    { TC::Cliente, "HorarioCliente", T, 20, false },

    { TC::Transporte, "ExpresoCliente", T, 80, false },
    { TC::Transporte, "CodigoTransporte", T, 10, false },
    { TC::Transporte, "NombreTransporte", T, 80, false },
    { TC::Transporte, "DirecionTransporte", T, 60, false },
    { TC::Transporte, "LocalidaTransporte", T, 20, false },
    { TC::Transporte, "ProvinciaTransporte", T, 20, false },
    { TC::Transporte, "TelefonoTransporte", T, 20, false },
    { TC::Transporte, "CodPostalTransporte", T, 10, false },
    { TC::Transporte, "NroCUITTransporte", T, 13, false },
    { TC::Transporte, "CondIVATransporte", T, 1, false },
    { TC::Transporte, "LugarDeEntrega", T, 200, false },
    { TC::Transporte, "LugarDeEntregaCodigo", T, 60, false },
    { TC::Transporte, "LugarDeEntregaDescripcion", T, 60, false },
    { TC::Transporte, "LugarDeEntregaDireccion", T, 200, false },
    { TC::Transporte, "LugarDeEntregaLocProv", T, 120, false },
    { TC::Transporte, "LugarDeEntregaPais", T, 40, false },
    { TC::Transporte, "LugarDeEntregaProvPais", T, 120, false },
    { TC::Transporte, "LugarDeEntregaProvPais", T, 120, false },
    { TC::Transporte, "LugarDeEntregaCodPostal", T, 20, false },
    { TC::Transporte, "LugarDeEntregaTelefono", T, 20, false },
    { TC::Transporte, "LugarDeEntregaProvCodPostal", T, 120, false },
    { TC::Transporte, "LugarDeEntregaHorario", T, 60, false },
    { TC::Transporte, "LugarDeEntregaObservaciones", T, 200, false },

    { TC::Cartas, "CodigoClienteCarta", T, 10, true },
    { TC::Cartas, "NombreClienteCarta", T, 40, false },
    { TC::Cartas, "DireccionClienteCarta", T, 40, false },
    { TC::Cartas, "LocalidadClienteCarta", T, 20, false },
    { TC::Cartas, "ProvinciaClienteCarta", T, 20, false },
    { TC::Cartas, "TelefonoClienteCarta", T, 20, false },
    { TC::Cartas, "FaxClienteCarta", T, 20, false },
    { TC::Cartas, "CodPostalClienteCarta", T, 10, false },
    { TC::Cartas, "NroCUITClienteCarta", T, 20, false },
    { TC::Cartas, "CondIVAClienteCarta", T, 20, false },
    { TC::Cartas, "CodCondIVAClienteCarta", T, 1, false },
    { TC::Cartas, "ExpresoClienteCarta", T, 40, false },
    { TC::Cartas, "CodProveedorClienteCarta", T, 10, false },
    { TC::Cartas, "ContactoClienteCarta", T, 30, false },
    { TC::Cartas, "EMailClienteCarta", T, 40, false },
    { TC::Cartas, "WebCliente", T, 40, false },
    { TC::Cartas, "FechaCarta", F, 10, false },
    { TC::Cartas, "FechaEnLetrasCarta", T, 50, false },

    { TC::TarjetaCredito, "NombreTitularTCredito", T, 40, false },
    { TC::TarjetaCredito, "TCredito", T, 40, false },
    { TC::TarjetaCredito, "NombreTCredito", T, 45, false },
    { TC::TarjetaCredito, "NroTCredito", T, 20, false },
    { TC::TarjetaCredito, "NroCuponTCredito", T, 20, false },
    { TC::TarjetaCredito, "DivisaCuponTCredito", T, 10, false },

    { TC::Sueldos, "NombreEmpresaSueldos", T, 30, false },
    { TC::Sueldos, "CajaJubilacionesSueldos", T, 20, false },
    { TC::Sueldos, "NroInscripcionSueldos", T, 20, false },
    { TC::Sueldos, "NroCuitEmpresaSueldos", T, 15, false },
    { TC::Sueldos, "DireccionEmpresaSueldos", T, 30, false },
    { TC::Sueldos, "LocalidadEmpresaSueldos", T, 20, false },
    { TC::Sueldos, "ProvinciaEmpresaSueldos", T, 20, false },
    { TC::Sueldos, "BancoEmpresaSueldos", T, 20, false },
    { TC::Sueldos, "NroReciboSueldos", T, 20, false },
    { TC::Sueldos, "NombreEmpleadoSueldos", T, 40, false },
    { TC::Sueldos, "DocumentoEmpleadoSueldos", T, 15, false },
    { TC::Sueldos, "NroCuitEmpleadoSueldos", T, 15, false },
    { TC::Sueldos, "SeccionEmpleadoSueldos", T, 10, false },
    { TC::Sueldos, "CategoriaEmpleadoSueldos", T, 15, false },
    { TC::Sueldos, "NroLegajoEmpleadoSueldos", T, 10, false },
    { TC::Sueldos, "EstadoCivilEmpleadoSueldos", T, 10, false },
    { TC::Sueldos, "AntiguedadRecEmpleadoSueldos", T, 10, true },
    { TC::Sueldos, "TareaDesemEmpleadoSueldos", T, 20, false },
    { TC::Sueldos, "RemuneracionBasicaSueldos", I, 12, true },
    { TC::Sueldos, "FechaIngresoEmpleadoSueldos", F, 10, false },
    { TC::Sueldos, "BancoDepositoEmpleadoSueldos", T, 20, false },
    { TC::Sueldos, "PeriodoDepositadoEmpleadoSueldos", T, 15, false },
    { TC::Sueldos, "FechaDepositoEmpleadoSueldos", F, 10, false },
    { TC::Sueldos, "PeriodoAbonadoEmpleadoSueldos", T, 15, false },
    { TC::Sueldos, "LugarFechaPagoEmpleadoSueldos", T, 40, false },
    { TC::Sueldos, "HABCAPSueldos", I, 12, true },
    { TC::Sueldos, "ASAPSueldos", I, 12, true },
    { TC::Sueldos, "SinDescuentoSueldos", I, 12, true },
    { TC::Sueldos, "TotalDescuentosSueldos", I, 12, true },
    { TC::Sueldos, "TtlAsigFam+TtlHabSinDescSueldos", I, 12, true },
    { TC::Sueldos, "TotalRemuneracionesSueldos", I, 12, true },
    { TC::Sueldos, "TotalAPagarSueldos", I, 12, true },

    { TC::RenglonSueldos, "DescuentosRenglonRnS", I, 12, true },
    { TC::RenglonSueldos, "RenumeracionRenglonRnS", I, 12, true },
    { TC::RenglonSueldos, "ValorUnitarioRnS", I, 12, true },
    { TC::RenglonSueldos, "UnidadesConceptoRnS", T, 5, false },
    { TC::RenglonSueldos, "CodigoConceptoRnS", T, 10, false },
    { TC::RenglonSueldos, "DescripcionConceptoRnS", T, 30, false },
};

struct TCatalogo {
    std::array<TVariableFormulario, kCantVariablesFormulario> variables;
    QHash<QString, int> exacto; // first entry of each name
    QHash<QString, int> sinCaso; // first entry of each name in lower case
};

TCatalogo crearCatalogo()
{
    TCatalogo c;
    int n = 0;
    auto agregar = [&](TC categoria, const QString& nombre, TTipoDato tipo, int largo, bool derecha) {
        TVariableFormulario& v = c.variables[size_t(n)];
        v.Categoria = categoria;
        v.NombreVar = nombre;
        v.TipoDato = tipo;
        v.LargoFVar = quint8(largo);
        v.Justificado = derecha ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
        ++n;
    };
    auto spare = [&](int cuantos) { n += cuantos; }; // left as SinCategoria with no name

    TC anterior = kVariables[0].categoria;
    for (const TDefVariable& d : kVariables) {
        if (d.categoria != anterior) {
            spare(2);
            anterior = d.categoria;
        }
        agregar(d.categoria, QString::fromLatin1(d.nombre), d.tipo, d.largo, d.derecha);
    }
    spare(2);
    for (int i = 1; i <= 20; ++i)
        agregar(TC::ValoresGenericos, QStringLiteral("ValorGen%1").arg(i), T, 140, false);
    spare(2);
    const TC genericos[] = { TC::RenglonesValoresGenericosA, TC::RenglonesValoresGenericosB,
        TC::RenglonesValoresGenericosC };
    const char letras[] = { 'A', 'B', 'C' };
    for (int g = 0; g < 3; ++g) {
        for (int i = 1; i <= 10; ++i)
            agregar(genericos[g], QStringLiteral("RValorGen%1%2").arg(QLatin1Char(letras[g])).arg(i), T, 100, false);
        spare(2);
    }
    agregar(TC::ChequePropio, QStringLiteral("ChqNroInterno"), T, 10, false);
    agregar(TC::ChequePropio, QStringLiteral("ChqDiaEmision"), T, 2, false);
    agregar(TC::ChequePropio, QStringLiteral("ChqMesLetrasEmision"), T, 20, false);
    agregar(TC::ChequePropio, QStringLiteral("ChqAnoEmision"), T, 4, false);
    agregar(TC::ChequePropio, QStringLiteral("ChqDiaPago"), T, 2, false);
    agregar(TC::ChequePropio, QStringLiteral("ChqMesLetrasPago"), T, 20, false);
    agregar(TC::ChequePropio, QStringLiteral("ChqAnoPago"), T, 4, false);
    agregar(TC::ChequePropio, QStringLiteral("ChqPagueseA"), T, 80, false);
    agregar(TC::ChequePropio, QStringLiteral("ChqImporte"), I, 12, true);
    agregar(TC::ChequePropio, QStringLiteral("ChqImporteLetras"), T, 80, false);
    spare(2);
    for (int p = 1; p <= 24; ++p) {
        const QString s = QString::number(p);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiCodigoCliente") + s, T, 10, true);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiNombreCliente") + s, T, 40, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiDireccionCliente") + s, T, 40, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiLocalidadProvinciaCliente") + s, T, 120, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiCodPostalCliente") + s, T, 10, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiTelefonoCliente") + s, T, 20, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiFaxCliente") + s, T, 20, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiNroCUITCliente") + s, T, 20, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiCondIVACliente") + s, T, 20, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiExpresoCliente") + s, T, 40, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiContactoCliente") + s, T, 30, false);
        agregar(TC::EtiquetasEmpresas, QStringLiteral("EtiEMailCliente") + s, T, 40, false);
    }
    spare(2);
    for (int p = 1; p <= 19; ++p) {
        const QString s = QStringLiteral("_") + QString::number(p);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtCodigoArticulo") + s, T, 20, false);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtCodExtArticulo") + s, T, 20, false);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtCodBarrasArticulo") + s, T, 20, false);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtPaquetes") + s, I, 12, true);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtUnidad") + s, I, 12, true);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtDescripcion") + s, T, 80, false);
        for (int k = 1; k <= 6; ++k)
            agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtPrecioVenta%1").arg(k) + s, I, 12, true);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtPeso") + s, I, 12, true);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtMarcaArticulo") + s, T, 20, false);
        agregar(TC::EtiquetasArticulos, QStringLiteral("EtiArtRubroNomArticulo") + s, T, 20, false);
    }
    Q_ASSERT(n <= kCantVariablesFormulario);

    // Walked backwards so that a name that occurs twice reaches its first entry.
    for (int i = kCantVariablesFormulario - 1; i >= 0; --i) {
        const QString& nombre = c.variables[size_t(i)].NombreVar;
        if (nombre.isEmpty())
            continue;
        c.exacto.insert(nombre, i);
        c.sinCaso.insert(nombre.toLower(), i);
    }
    return c;
}

TCatalogo& catalogo()
{
    static TCatalogo c = crearCatalogo();
    return c;
}

int buscarExacto(const QString& nombre)
{
    return catalogo().exacto.value(nombre, -1);
}

const QDate kFechaVacia(1899, 12, 30);

QDate fechaDe(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate();
    case QMetaType::QDateTime:
        return valor.toDateTime().date();
    case QMetaType::QString: {
        const QString s = valor.toString().trimmed();
        QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? d : QDate::fromString(s.left(10), Qt::ISODate);
    }
    default:
        break;
    }
    bool ok = false;
    const double dias = valor.toDouble(&ok);
    if (!ok || !std::isfinite(dias) || std::fabs(dias) > 3e6)
        return QDate();
    return kFechaVacia.addDays(qint64(std::floor(dias)));
}

QTime horaDe(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::QTime:
        return valor.toTime();
    case QMetaType::QDateTime:
        return valor.toDateTime().time();
    case QMetaType::QString:
        return QTime::fromString(valor.toString().trimmed(), QStringLiteral("HH:mm:ss"));
    default:
        break;
    }
    bool ok = false;
    const double dias = valor.toDouble(&ok);
    if (!ok || !std::isfinite(dias))
        return QTime();
    const double fraccion = dias - std::floor(dias);
    return QTime(0, 0).addMSecs(int(std::llround(fraccion * 86400000.0)) % 86400000);
}

QString textoDeValor(const TVariableFormulario& v, const QVariant& valor, quint8 decimales)
{
    switch (v.TipoDato) {
    case tdImporte:
        return FormatFloat(MascaraDecimales(decimales), TruncarDecimales(decimales, valor.toDouble()));
    case tdFecha: {
        const QDate d = fechaDe(valor);
        return d.isValid() && d != kFechaVacia ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case tdHora: {
        const QTime t = horaDe(valor);
        return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
    }
    default:
        return valor.toString();
    }
}

// ---- Forms.ini ----

// A value that names a file inside the forms folder: no absolute path and no step up.
bool nombreDentroDeCarpeta(const QString& valor)
{
    QString v = valor;
    v.replace(u'\\', u'/');
    if (v.startsWith(u'/') || (v.size() > 1 && v.at(1) == u':'))
        return false;
    const QStringList partes = v.split(u'/');
    return !partes.contains(QStringLiteral(".."));
}

bool leerFormsIni(const QString& seccion, const QString& clave, QString& archivo)
{
    archivo.clear();
    const TIniArchivo ini = TIniArchivo::leer(ResolverArchivoFormulario(NomArchFormsINI));
    bool hallado = false;
    QString valor = ini.valor(seccion, clave, &hallado);
    if (hallado && nombreDentroDeCarpeta(valor)) {
        valor.replace(u'\\', u'/');
        archivo = (valor + QStringLiteral(".frm")).toLower();
    }
    return !archivo.isEmpty() && QFileInfo(ResolverArchivoFormulario(archivo)).isFile();
}

} // namespace

// ---- The file ----

bool TCampoFormulario::Vacio() const
{
    for (QChar c : texto)
        if (c != u' ')
            return false;
    return true;
}

const QByteArray& BufferFormulario()
{
    return buffer();
}

TEncabezadoFormulario EncabezadoFormulario()
{
    const char* p = buffer().constData();
    TEncabezadoFormulario e;
    e.version = textoCorto(p, 11);
    e.tamanioPapel = u8(p + 11);
    e.ancho = u16(p + 12);
    e.alto = u16(p + 14);
    e.orientacion = u8(p + 16);
    e.renglonesPorHoja = u8(p + 17);
    e.anchoDescripcion = u8(p + 18);
    e.multiHoja = u8(p + 19);
    return e;
}

TCampoFormulario CampoFormulario(int indice)
{
    return leerCampo(buffer().constData() + kV21.campos + indice * kTamanioCampo);
}

TCampoFormulario ImagenCampoFormulario(int indice)
{
    return leerCampo(buffer().constData() + kV21.imagenCampos + indice * kTamanioCampo);
}

TCajaFormulario CajaFormulario(int indice)
{
    const char* p = buffer().constData() + kV21.cajas + indice * kV21.tamanioCaja;
    TCajaFormulario c;
    c.nombre = textoCorto(p);
    c.top = i32(p + 104);
    c.left = i32(p + 108);
    c.alto = i32(p + 112);
    c.ancho = i32(p + 116);
    c.grosor = i32(p + 120);
    c.relleno = u32(p + 128);
    return c;
}

TImagenFormulario ImagenFormulario(int indice)
{
    const char* p = buffer().constData() + kV21.imagenes + indice * kTamanioImagen;
    TImagenFormulario i;
    i.nombre = textoCorto(p);
    i.top = i32(p + 104);
    i.left = i32(p + 108);
    i.alto = i32(p + 112);
    i.ancho = i32(p + 116);
    return i;
}

QString ResolverArchivoFormulario(const QString& archivo)
{
    if (archivo.isEmpty() || QFileInfo::exists(archivo))
        return archivo;
    const QFileInfo info(archivo);
    const QDir carpeta = info.dir();
    const QString nombre = info.fileName();
    if (nombre.isEmpty())
        return archivo;
    const QStringList entradas = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entradas)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta.filePath(e);
    return archivo;
}

bool LeerArchivoFormulario(const QString& archivo)
{
    QByteArray& b = buffer();
    b.fill('\0');
    const QString ruta = ResolverArchivoFormulario(archivo);
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly)) {
        abrirError(archivo);
        return false;
    }
    const QByteArray registro = f.read(kTamanioFormulario);
    f.close();
    if (registro.size() < kTamanioFormulario) {
        MsjError(QStringLiteral("ERROR Archivo corrupto: Imposible acceder al archivo ") + archivo);
        ConvierteFormularioV1(ruta);
        return false;
    }
    b = registro;
    return true;
}

void ConvierteFormularioV1(const QString& archivo)
{
    convertir(archivo, kV1, kV2);
}

void ConvierteFormularioV2(const QString& archivo)
{
    convertir(archivo, kV2, kV21);
}

// ---- The catalogue ----

bool EsCategoriaRenglon(TCategoriaVariable categoria)
{
    switch (categoria) {
    case TC::Renglon:
    case TC::RenglonSueldos:
    case TC::RenglonesValoresGenericosA:
    case TC::RenglonesValoresGenericosB:
    case TC::RenglonesValoresGenericosC:
        return true;
    default:
        return false;
    }
}

const std::array<TVariableFormulario, kCantVariablesFormulario>& CatalogoVariablesFormulario()
{
    return catalogo().variables;
}

bool GetVariableFormulario(const QString& nombre, TVariableFormulario& variable)
{
    variable = TVariableFormulario();
    const int i = buscarExacto(nombre);
    if (i < 0)
        return false;
    variable = catalogo().variables[size_t(i)];
    return true;
}

bool SetVariableFormulario(const QString& nombre, int renglon, const QVariant& valor, quint8 decimales)
{
    TCatalogo& c = catalogo();
    const int i = c.sinCaso.value(nombre.toLower(), -1);
    if (i < 0)
        return false;
    TVariableFormulario& v = c.variables[size_t(i)];
    QString texto = textoDeValor(v, valor, decimales);
    if (v.TipoDato != tdCodRQ) {
        if (texto.size() > v.LargoFVar)
            texto.truncate(v.LargoFVar);
        else if (v.Justificado == TAlignment::taLeftJustify)
            texto = texto.leftJustified(v.LargoFVar, u' ');
        else if (v.Justificado == TAlignment::taRightJustify)
            texto = texto.rightJustified(v.LargoFVar, u' ');
    }
    if (!EsCategoriaRenglon(v.Categoria))
        v.ValorVar[0] = texto;
    else if (renglon >= 1 && renglon <= kCantValoresVariable)
        v.ValorVar[size_t(renglon - 1)] = texto;
    return true;
}

void LimpiaValoresFormulario()
{
    for (TVariableFormulario& v : catalogo().variables)
        for (QString& s : v.ValorVar)
            s.clear();
}

void BlanqueaRenglonFormulario(int renglon)
{
    if (renglon < 1 || renglon > kCantValoresVariable)
        return;
    for (TVariableFormulario& v : catalogo().variables)
        if (EsCategoriaRenglon(v.Categoria))
            v.ValorVar[size_t(renglon - 1)] = QStringLiteral(" ");
}

// ---- Queries on the loaded form ----

bool FormularioUsaVariable(const QString& nombre)
{
    for (int i = 0; i < kCantCamposFormulario; ++i)
        if (CampoFormulario(i).texto == nombre)
            return true;
    return false;
}

bool FormularioUsaNotaComprobante()
{
    QSet<QString> textos;
    for (int i = 0; i < kCantCamposFormulario; ++i)
        textos.insert(CampoFormulario(i).texto);
    for (int n = 1; n <= 255; ++n)
        if (textos.contains(QStringLiteral("NotaComprobante") + QString::number(n)))
            return true;
    return false;
}

bool FormularioUsaFechaVto()
{
    return FormularioUsaVariable(QStringLiteral("FechaVtoComprobante"));
}

namespace {

const TVariableFormulario* variableRenglon(const QString& nombre)
{
    const int i = buscarExacto(nombre);
    if (i < 0)
        return nullptr;
    const TVariableFormulario& v = catalogo().variables[size_t(i)];
    return EsCategoriaRenglon(v.Categoria) ? &v : nullptr;
}

} // namespace

int GetAltoRenglonFormulario()
{
    int alto = 0;
    for (int i = 0; i < kCantCamposFormulario; ++i) {
        const TCampoFormulario c = CampoFormulario(i);
        if (variableRenglon(c.texto))
            alto = qMax(alto, int(c.alto));
    }
    for (int i = 0; i < kCantElementosFormulario; ++i) {
        const TCampoFormulario c = ImagenCampoFormulario(i);
        if (variableRenglon(c.texto))
            alto = qMax(alto, int(c.alto));
    }
    return alto;
}

int GetMaxRenglonesFormulario()
{
    int maximo = 0;
    for (int i = 0; i < kCantCamposFormulario; ++i) {
        const TCampoFormulario c = CampoFormulario(i);
        if (c.Vacio())
            continue;
        const TVariableFormulario* v = variableRenglon(c.texto);
        if (!v)
            continue;
        int llenos = 0;
        for (const QString& s : v->ValorVar)
            if (!s.isEmpty())
                ++llenos;
        maximo = qMax(maximo, llenos);
    }
    return maximo;
}

int GetCantHojasFormulario()
{
    const int porHoja = EncabezadoFormulario().renglonesPorHoja;
    if (porHoja == 0)
        return 0;
    return (GetMaxRenglonesFormulario() + porHoja - 1) / porHoja;
}

// ---- Forms.ini ----

quint8 GetNombreTipoPapelINI(const QString& carpeta, QString& nombre, quint8 tipoPapel)
{
    const QString ini = ResolverArchivoFormulario(QDir(carpeta).filePath(QStringLiteral("Forms.ini")));
    nombre = TIniArchivo::leer(ini).valor(QStringLiteral("Formularios"), QStringLiteral("Frm") + QString::number(tipoPapel));
    return tipoPapel;
}

bool GetFormINI(quint8 tipoPapel, const QString& nombreTipo, QString& archivo)
{
    return leerFormsIni(QStringLiteral("Frm") + QString::number(tipoPapel), nombreTipo, archivo);
}

bool GetCartaINI(int carta, QString& archivo)
{
    return leerFormsIni(QStringLiteral("Cartas"), QStringLiteral("Car") + QString::number(carta), archivo);
}

bool GetEtiquetaINI(int etiqueta, QString& archivo)
{
    return leerFormsIni(QStringLiteral("Etiquetas"), QStringLiteral("Eti") + QString::number(etiqueta), archivo);
}

bool GetAFIPFormINI(const QString& clave, QString& archivo)
{
    return leerFormsIni(QStringLiteral("AFIPForms"), clave, archivo);
}
