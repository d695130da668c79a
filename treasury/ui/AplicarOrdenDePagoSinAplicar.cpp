/*
 * Settles a purchase document with one unapplied payment order of the same company. The user picks
 * an order, its balance is compared with the document's total, and the order is applied. An
 * insufficient order brings a message and a new choice; the loop ends on success, error or a
 * closed choice.
 */
#include "AplicarOrdenDePagoSinAplicar.h"

#include "ComprobantesMuestra.h"
#include "DtModComprobantesAfectados.h"
#include "OrdenDePagoSinAplicar.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

namespace {
constexpr quint8 kTipoOrdenPago = 5;
}

bool AplicarOrdenDePagoSinAplicar(const TRComprobante& c)
{
    if (c.IdComprobante == 0)
        return false;
    for (;;) {
        // Asked again each time: after a refusal another workstation may have used an order up.
        QString ids;
        GetIdsPagosSinAplicar(c.IdEmpresa, kTipoOrdenPago, ids);
        TRComprobante orden;
        if (MuestraComprobantesXIds(QStringLiteral("Seleccione Orden de Pago sin Aplicar"), ids, orden)
                != mrOk
            || orden.IdComprobante == 0)
            return false;
        double sinAplicar = GetSaldoSinAplicarCobroPago(orden.IdComprobante);
        if (RedondearStr(2, c.Total) > RedondearStr(2, sinAplicar)) {
            MsjInfo(TextoOrdenInsuficiente(orden.IdComprobante, sinAplicar, c.IdComprobante, c.Total));
            continue;
        }
        // The balance goes by address so that the Insuficiente message can show the figure the
        // call leaves there.
        switch (AplicarOrdenDePagoAComprobante(orden.IdComprobante, c.IdComprobante, &sinAplicar)) {
        case TResultadoOrdenSinAplicar::Aplicada:
            return true;
        case TResultadoOrdenSinAplicar::Insuficiente:
            MsjInfo(TextoOrdenInsuficiente(orden.IdComprobante, sinAplicar, c.IdComprobante, c.Total));
            // Continues the for loop, not the switch: the list of orders is read again.
            continue;
        case TResultadoOrdenSinAplicar::Error:
            return false;
        }
    }
}
