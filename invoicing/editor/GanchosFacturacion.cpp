#include "GanchosFacturacion.h"

namespace GanchosFacturacion {
std::function<double(QChar)> cotizacionDivisa;
std::function<QChar()> divisaSucursal;
std::function<QChar()> divisaEqSucursal;
std::function<double(QChar, QChar, double)> convertirDivisa;
std::function<double(QChar, double, double)> convertirImporteADivisa;
std::function<TInteraccionFacturador*()> crearInteraccion;
std::function<bool(const QString&)> formularioUsaVariable;
std::function<bool(bool, bool, int, quint8)> cargaFormularioImpresion;
std::function<int(int, qint64)> getCantImputacionContabObj;
std::function<bool(int)> imprimirComprobanteFiscal;

std::function<int()> renglonesFormulario;
std::function<bool(int, int&)> elegirReemplazoArticulo;
std::function<bool(int, bool, const Conjunto256&, QString&)> elegirVehiculos;
std::function<bool(int, int&)> elegirDespacho;
std::function<bool(int, int, const Conjunto256&, bool, QString&, QString&)> elegirLotesSeries;
std::function<void(int)> movimientosArticulosEmpresa;
} // namespace GanchosFacturacion

double CotizacionDivisaFacturador(QChar divisa)
{
    return GanchosFacturacion::cotizacionDivisa ? GanchosFacturacion::cotizacionDivisa(divisa) : 1.0;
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
