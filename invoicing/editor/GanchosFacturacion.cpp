#include "GanchosFacturacion.h"

#include "LecturasEnCache.h"

namespace GanchosFacturacion {
std::function<double(QChar)> cotizacionDivisa;
std::function<QString(QChar)> sqlCotizacionDivisa;
std::function<QChar()> divisaSucursal;
std::function<QChar()> divisaEqSucursal;
std::function<double(QChar, QChar, double)> convertirDivisa;
std::function<double(QChar, double, double)> convertirImporteADivisa;
std::function<TInteraccionFacturador*()> crearInteraccion;
std::function<bool(const QString&)> formularioUsaVariable;
std::function<bool(bool, bool, int, quint8)> cargaFormularioImpresion;
std::function<bool()> formularioUsaNotaComprobante;
std::function<int(int, qint64)> getCantImputacionContabObj;

std::function<bool(const TRComprobante&)> insertaCCEmpre;
std::function<bool(int)> existeCCEmpreDeComprobante;
std::function<bool(const TRComprobante&, QChar, const QString&, double, quint8)> insertaCajaComprobante;
std::function<bool(const TRComprobante&, const TAComprobantesImpagos&)> pagarComisionesVendedor;
std::function<bool(const TRComprobante&)> pagarComisionesVendedorDescuento;
std::function<bool(bool, TOperCobranza, const TREmpresa&, double, TCobroPagoSinPantalla&)> prepararCobroPagoSinPantalla;
std::function<bool(const TREmpresa&, const QString&, bool, double&, double&)> abrirDlgVuelto;
std::function<bool(int)> imprimirComprobanteFiscal;

std::function<int()> renglonesFormulario;
std::function<bool(int, int&)> elegirReemplazoArticulo;
std::function<bool(int, bool, const Conjunto256&, QString&)> elegirVehiculos;
std::function<bool(int, int&)> elegirDespacho;
std::function<bool(int, int, const Conjunto256&, bool, QString&, QString&)> elegirLotesSeries;
std::function<void(int)> movimientosArticulosEmpresa;
std::function<void(const TRComprobante&)> insertarExpedicionComprobante;
std::function<bool(int, bool)> autorizarComprobanteFE;
std::function<void(const TRComprobante&, quint8, bool, QString&)> imprimirComprobante;
std::function<quint8()> ordenImpresionRenglones;
std::function<void(const TRComprobante&)> enviarComprobantePorMail;
std::function<void(int)> imprimeImpagosEmpresa;
std::function<QSet<QString>()> accionesEditor;
std::function<void(const TRComprobante&)> asentarComprobante;
std::function<qint64(int)> getIdSubCCCptoEmpresa;
std::function<bool(qint64, int, int, const QDate&, double)> insertaCentroDeCostosDet;
std::function<void(int)> abrirListaDePreciosFormatos;
std::function<QString(QChar)> nombreDivisa;
std::function<bool(bool, int, const QList<int>&, TRCheque&)> elegirChequeRechazado;
std::function<bool(double, double&)> abrirCobroMixto;
std::function<bool(bool, qint64&)> elegirTarjetaPlan;
std::function<bool(const TRComprobante&, const QString&, double, quint8, int, int)> insertaCajaCobroMixto;
std::function<bool(TRComprobante&, int)> generarComisionCobrador;
std::function<bool(qint64)> abrirDespachosABM;
// Treasury, application of amounts
std::function<quint8(const QList<quint8>&)> abrirModoPago;
} // namespace GanchosFacturacion

double CotizacionDivisaFacturador(QChar divisa)
{
    if (!GanchosFacturacion::cotizacionDivisa)
        return 1.0;
    // A rate can change at any time: one document keeps the rate it read first, no longer.
    return LecturaRecordada(TAlcanceLectura::Documento, QStringLiteral("Cotizacion ") + divisa, [divisa] {
        return QVariant(GanchosFacturacion::cotizacionDivisa(divisa));
    }).toDouble();
}

QChar DivisaSucursalFacturador()
{
    return GanchosFacturacion::divisaSucursal ? GanchosFacturacion::divisaSucursal() : QChar(u'P');
}

QChar DivisaEqSucursalFacturador()
{
    return GanchosFacturacion::divisaEqSucursal ? GanchosFacturacion::divisaEqSucursal() : QChar(u'P');
}

double ConvertirDivisaFacturador(QChar desde, QChar hacia, double importe)
{
    return GanchosFacturacion::convertirDivisa ? GanchosFacturacion::convertirDivisa(desde, hacia, importe) : importe;
}

double ConvertirImporteADivisaFacturador(QChar divisa, double importe, double cotizacion)
{
    return GanchosFacturacion::convertirImporteADivisa
        ? GanchosFacturacion::convertirImporteADivisa(divisa, importe, cotizacion)
        : importe;
}
