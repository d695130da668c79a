#include "RegistrarTesoreria.h"

#include "CobrosPagos.h"
#include "CobrosPagosConformacion.h"
#include "CodigosFE.h"
#include "Comisiones.h"
#include "DtMod.h"
#include "DtModCaja.h"
#include "DtModComprobantesABMLIva.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesEstado.h"
#include "DtModCuentas.h"
#include "DespachosDatos.h"
#include "DtModDivisas.h"
#include "DtModFinanciacion.h"
#include "GanchosFacturacion.h"
#include "GanchosOperaciones.h"
#include "ListasPrecios.h"
#include "Registros.h"

#include <memory>

namespace {

// One cash movement of a document the editor saves, in the document's currency and rate.
bool InsertaCajaDeDocumento(const TRComprobante& c, QChar rubro, const QString& detalle, double importe,
    quint8 tipoMovCaja, int idTarjeta, int idBanco)
{
    TRMovCaja mov;
    if (!InicMovCajaDeComprobante(c, rubro, mov))
        return false;
    mov.Detalle = detalle.left(80);
    mov.Divisa = c.Divisa;
    mov.Cotizacion = c.CotizacionDivisa;
    mov.Importe = importe;
    mov.TipoMovCaja = tipoMovCaja;
    mov.IdTarjeta = idTarjeta;
    mov.IdBanco = idBanco;
    mov.Estado = 20;
    return InsertaCaja(mov);
}

} // namespace

void RegistrarTesoreria()
{
    GanchosOperaciones::GetSaldoCtaCte = [](int idEmpresa) { return GetSaldoCtaCte(idEmpresa); };
    GanchosOperaciones::SQLSaldoCtaCte = SQLSaldoCtaCte;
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
    GanchosFacturacion::sqlCotizacionDivisa = SQLCotizacionDivisa;
    GanchosDespachos::cotizacionDivisa = [](QChar divisa) { return CotizacionDivisa(divisa); };
    GanchosFacturacion::divisaSucursal = [] { return DivisaSucursal(); };
    GanchosFacturacion::divisaEqSucursal = [] { return DivisaEqSucursal(); };
    GanchosFacturacion::convertirDivisa = ConvertirDivisa;
    GanchosListasPrecios::convertirDivisa = ConvertirDivisa;
    GanchosFacturacion::convertirImporteADivisa = ConvertirImporteADivisa;

    // The money effect of a document the editor saves, inside the save's transaction.
    GanchosFacturacion::insertaCCEmpre = InsertaCCEmpre;
    GanchosFacturacion::existeCCEmpreDeComprobante = [](int idComprobante) {
        TRCCEmpre r;
        return LeerCCEmpreDeComprobante(idComprobante, r);
    };
    GanchosFacturacion::insertaCajaComprobante =
        [](const TRComprobante& c, QChar rubro, const QString& detalle, double importe, quint8 tipoMovCaja) {
            return InsertaCajaDeDocumento(c, rubro, detalle, importe, tipoMovCaja, 0, 0);
        };
    GanchosFacturacion::insertaCajaCobroMixto = [](const TRComprobante& c, const QString& detalle, double importe,
                                                    quint8 tipoMovCaja, int idTarjeta, int idBanco) {
        return InsertaCajaDeDocumento(c, u'F', detalle, importe, tipoMovCaja, idTarjeta, idBanco);
    };
    GanchosFacturacion::generarComisionCobrador = [](TRComprobante& recibo, int idCobrador) {
        return GenerarComisionCobrador(recibo, idCobrador, TOIFacturador);
    };
    GanchosFacturacion::pagarComisionesVendedor = PagarComisionesVendedor;
    GanchosFacturacion::pagarComisionesVendedorDescuento = PagarComisionesVendedorDescuento;
    // The collection or payment of a saved document: its receipt's questions before the editor's
    // transaction, its rows inside it, its printing after the commit.
    GanchosFacturacion::prepararCobroPagoSinPantalla
        = [](bool efectivo, TOperCobranza oper, const TREmpresa& empresa, double importe,
              GanchosFacturacion::TCobroPagoSinPantalla& cobro) {
              auto preparacion = std::make_shared<TRPreparacionCobroPago>();
              auto posterior = std::make_shared<TRPosteriorCobroPago>();
              {
                  TConformacionCobroPago s;
                  s.TOper = oper;
                  s.OrigenImputacion = TOIFacturador;
                  s.E = empresa;
                  s.TotalTotal = importe;
                  s.IdPtoVtaConformacion = GetIdPtoVtaDefault();
                  if (!PrepararCobroPago(s, *preparacion))
                      return false;
              }
              cobro.grabar = [=](const TAComprobantesImpagos& impagos, const QDateTime& fecha, double monto) {
                  TConformacionCobroPago estado;
                  TConformacionCobroPago* anterior = FrmCobrosPagosConformacion;
                  FrmCobrosPagosConformacion = &estado;
                  bool ok = estado.Preparar(oper, TOIFacturador, impagos, fecha, empresa, monto);
                  if (ok) {
                      if (efectivo)
                          estado.ImporteDivisaCja = monto;
                      else
                          estado.SaldoCtaCte = monto;
                      estado.RecalcularTotales();
                      estado.IdUsuarioOper = GetIdUsuarioActivo();
                      *posterior = TRPosteriorCobroPago();
                      ok = GrabarCobroPagoTransaccion(estado, *preparacion, *posterior);
                  }
                  FrmCobrosPagosConformacion = anterior;
                  return ok;
              };
              cobro.completar = [=] {
                  if (posterior->IdComprobante != 0)
                      CompletarCobroPago(*posterior);
              };
              cobro.idRecibo = [=] { return qint64(posterior->IdComprobante); };
              return true;
          };
    // The agency's currency codes for the QR code of electronic documents.
    GanchosFE::codigoAfipDivisa = [](QChar divisa) {
        QString codigo(divisa);
        CodigoAfipDivisa(divisa, codigo);
        return codigo;
    };
    // Invoicing: the currency's name in the editor's export data.
    GanchosFacturacion::nombreDivisa = [](QChar divisa) { return NombreDivisa(divisa); };
}
