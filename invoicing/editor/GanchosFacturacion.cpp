#include "GanchosFacturacion.h"

namespace GanchosFacturacion {
std::function<double(QChar)> cotizacionDivisa;
std::function<QChar()> divisaSucursal;
std::function<QChar()> divisaEqSucursal;
std::function<TInteraccionFacturador*()> crearInteraccion;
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
