#include "RegistrarTesoreria.h"

#include "CobrosPagos.h"
#include "CodigosFE.h"
#include "DtModCaja.h"
#include "DtModComprobantesABMLIva.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesEstado.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "DtModFinanciacion.h"
#include "GanchosFacturacion.h"
#include "GanchosOperaciones.h"

void RegistrarTesoreria()
{
    GanchosOperaciones::GetSaldoCtaCte = [](int idEmpresa) { return GetSaldoCtaCte(idEmpresa); };
    // What the removal of a document undoes in the treasury's tables.
    GanchosAnulacion::BorrarCCEmpreDeComprobante = BorrarCCEmpreDeComprobante;
    GanchosAnulacion::BorrarCCEmpreDeSubComprobante = BorrarCCEmpreDeSubComprobante;
    GanchosAnulacion::BorrarCajaDeComprobante = BorrarCajaDeComprobante;
    GanchosAnulacion::BorrarCajaGasDeComprobante = BorrarCajaGasDeComprobante;
    GanchosAnulacion::BorrarComprobanteInteres = BorrarComprobanteInteres;
    GanchosAnulacion::BorrarCuotasFinanciacion = BorrarCuotasFinanciacion;
    GanchosAnulacion::BorrarCobroPago = BorrarCobroPago;
    GanchosAnulacion::BorrarFormaPagoDetalle = BorrarFormaPagoDetalle;

    // An edited document's current-account rows follow its header.
    GanchosComprobantesABMLIva::ActualizarCCEmpre = ActualizarCCEmpre;
    GanchosEstadoComprobantes::saldoCtaCte = GetSaldoCtaCte;
    GanchosEstadoComprobantes::calcularRiesgoFinanciero = CalcularRiesgoFinanciero;

    // The document editor's currencies and rates.
    GanchosFacturacion::cotizacionDivisa = [](QChar divisa) { return CotizacionDivisa(divisa); };
    GanchosFacturacion::divisaSucursal = [] { return DivisaSucursal(); };
    GanchosFacturacion::divisaEqSucursal = [] { return DivisaEqSucursal(); };
    GanchosFacturacion::convertirDivisa = ConvertirDivisa;
    GanchosFacturacion::convertirImporteADivisa = ConvertirImporteADivisa;
    // The agency's currency codes for the QR code of electronic documents.
    GanchosFE::codigoAfipDivisa = [](QChar divisa) {
        QString codigo(divisa);
        CodigoAfipDivisa(divisa, codigo);
        return codigo;
    };
}
