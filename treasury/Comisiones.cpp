#include "Comisiones.h"

#include "CobrosPagos.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModCuentas.h"
#include "Empresas.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QtMath>

namespace {

const QString kErrorComision = QStringLiteral("Error Pagando Comisiones de vendedor");

QString ConceptoDe(const TRComprobante& c)
{
    return (QStringLiteral("* ") + GetNombreAbrevTipoComp(c.TipoComprobante) + u' '
        + FormatoNumeroComprobanteStr(c.NroPtoVta, c.NroComprobante) + u' ' + c.NombreEmpresa)
        .left(80);
}

// A commission for the company, dated and numbered at the document's point of sale; false when no
// number could be given.
bool PrepararComision(const TREmpresa& comisionista, const TRComprobante& origen, TRComprobante& com)
{
    InicRComprobante(com);
    com.IdPtoVta = origen.IdPtoVta;
    com.Fecha = origen.Fecha;
    if (!GetProxNroComprobante(comisionista, kTipoComision, com))
        return false;
    com.IdVendedor = comisionista.IdEmpresa;
    com.CodigoVendedor = comisionista.Codigo;
    com.Fecha = origen.Fecha;
    return true;
}

// Whether the document already earned a commission, whichever row records it (the collection's
// with the commission as sub-document, or the commission's own).
bool TieneComision(int idComprobante)
{
    ConsultaSQL q(QStringLiteral("UComisiones"), QStringLiteral("MyQInt"));
    if (!q.ejecutar(QStringLiteral(
            "SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE Id_ComprobanteAfectado = %1 "
            "AND (Tipo = %2 OR TipoSub = %2) AND IFNULL(Estado, 20) NOT IN (3, 22)")
                        .arg(idComprobante)
                        .arg(kTipoComision))
        || !q.siguiente())
        return true;
    return q.valor(0).toInt() != 0;
}

bool PagarUna(const TRComprobante& cobro, const TRComprobanteImpago& slot, bool liquidar)
{
    const TRComprobante& v = slot.C;
    TREmpresa vendedor;
    if (!LeerEmpresa(LeerEmpXId, v.IdVendedor, vendedor))
        return false;
    TRComprobante com;
    if (!PrepararComision(vendedor, cobro, com))
        return true;
    com.FechaPago = cobro.Fecha;
    com.Divisa = v.Divisa;
    com.CotizacionDivisa = v.CotizacionDivisa;
    com.Concepto = ConceptoDe(v);
    com.Total = v.ImporteComisionVendedor;
    com.Saldo = v.ImporteComisionVendedor;
    com.Estado = 2;
    if (!InsertaComprobante(com))
        return false;
    const bool propia = v.Estado == 2 && liquidar;
    if (!(propia ? InsertaComprobanteAfectadoSaldo(
              com.IdComprobante, 0, v.IdComprobante, 0, com.Total, 0, com.Estado)
                 : InsertaComprobanteAfectadoSaldo(
                     cobro.IdComprobante, com.IdComprobante, v.IdComprobante, 0, com.Total, 0, com.Estado)))
        return false;
    TRComprobante l = com;
    l.IdComprobante = cobro.IdComprobante;
    l.IdSubComprobante = com.IdComprobante;
    l.Total = -qAbs(com.Total);
    return InsertaCCEmpre(l);
}

} // namespace

bool PagarComisionesVendedor(const TRComprobante& cobro, const TAComprobantesImpagos& impagos)
{
    if (!TieneDatosAComprobantesImpagos(impagos))
        return true;
    const bool liquidar = DtMod && DtMod->SucursalBool(QStringLiteral("LiquidarComisionesCompImpagos"));
    bool ok = true;
    for (const TRComprobanteImpago& slot : impagos) {
        const TRComprobante& v = slot.C;
        if (!TieneDatosRComprobante(v) || v.IdVendedor == 0
            || !(SCFacturasVenta + SCNDebitoVenta + SCNCreditoVenta).contiene(v.TipoComprobante))
            continue;
        if (!(slot.EstadoPos == 1 || v.Estado != 2 || liquidar))
            continue;
        if (TieneComision(v.IdComprobante))
            continue;
        if (!PagarUna(cobro, slot, liquidar)) {
            MsjError(kErrorComision);
            ok = false;
        }
    }
    return ok;
}

bool GenerarComisionCobrador(TRComprobante& cobro, int idCobrador, TOrigenImputacion origen)
{
    if (cobro.IdComprobante == 0 || !DtMod || !DtMod->SucursalBool(QStringLiteral("UsaCobradores"))
        || origen != TOIMenu || idCobrador == 0
        || GetCantCCEmpreComprobante(cobro.IdComprobante, idCobrador) != 0)
        return true;
    TREmpresa cobrador;
    if (!LeerEmpresa(LeerEmpXId, idCobrador, cobrador))
        return false;
    double porc = GetComisionCobradorEmpresa(cobro.IdEmpresa);
    if (porc == 0)
        porc = cobrador.ComisionCobrador;
    if (porc == 0)
        return true;
    TRComprobante com;
    if (!PrepararComision(cobrador, cobro, com))
        return true;
    com.Concepto = ConceptoDe(cobro);
    com.Total = cobro.Total * porc / 100;
    com.Saldo = com.Total;
    if (!InsertaComprobante(com)
        || !InsertaComprobanteAfectadoSaldo(
            cobro.IdComprobante, com.IdComprobante, cobro.IdComprobante, 0, com.Total, 0, com.Estado))
        return false;
    // The collector's entry hangs from the collection, so the collection's undo takes it along.
    TRComprobante l = com;
    l.IdComprobante = cobro.IdComprobante;
    l.IdSubComprobante = com.IdComprobante;
    l.Total = -qAbs(com.Total);
    if (!InsertaCCEmpre(l))
        return false;
    cobro.IdVendedor = com.IdEmpresa;
    cobro.CodigoVendedor = com.CodigoEmpresa;
    cobro.PorcComisionVendedor = qAbs(porc);
    cobro.ImporteComisionVendedor = qAbs(com.Total);
    return ActualizaComprobante(cobro);
}

bool PagarComisionesVendedorDescuento(const TRComprobante& notaCredito)
{
    if (!SCNCreditoVenta.contiene(notaCredito.TipoComprobante) || notaCredito.IdVendedor == 0)
        return true;
    const bool ok = [&] {
        TREmpresa vendedor;
        if (!LeerEmpresa(LeerEmpXId, notaCredito.IdVendedor, vendedor))
            return false;
        TRComprobante com;
        if (!PrepararComision(vendedor, notaCredito, com))
            return true;
        com.Divisa = notaCredito.Divisa;
        com.CotizacionDivisa = notaCredito.CotizacionDivisa;
        com.Concepto = ConceptoDe(notaCredito);
        com.Total = notaCredito.ImporteComisionVendedor;
        com.Saldo = notaCredito.ImporteComisionVendedor;
        if (!InsertaComprobante(com)
            || !InsertaComprobanteAfectadoSaldo(notaCredito.IdComprobante, com.IdComprobante,
                notaCredito.IdComprobante, 0, com.Total, 0, com.Estado))
            return false;
        TRComprobante l = com;
        l.IdComprobante = notaCredito.IdComprobante;
        l.IdSubComprobante = com.IdComprobante;
        l.Total = qAbs(com.Total);
        return InsertaCCEmpre(l);
    }();
    if (!ok)
        MsjError(kErrorComision);
    return ok;
}
