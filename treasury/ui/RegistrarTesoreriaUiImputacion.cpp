#include "Acciones.h"
#include "AplicarOrdenDePagoSinAplicar.h"
#include "CobrosPagosImputarComprobrobantesImpagos.h"
#include "DlgVuelto.h"
#include "DtModComprobantes.h"
#include "DtModDivisas.h"
#include "EmpresaImporteAImputar.h"
#include "GanchosFacturacion.h"
#include "GanchosOperaciones.h"
#include "ModoPago.h"
#include "RegistrarTesoreriaUi.h"
#include "TarjetasPlanesABM.h"
#include "qmkMensajes.h"

void RegistrarTesoreriaUiImputacion()
{
    // The main window's collection, payment and deposit: the amount, then its application.
    GanchosOperaciones::AbrirEmpresaImporteAImputar = [](TOperCobranza, TREmpresa& e, double& importe) {
        return AbrirEmpresaImporteAImputar(e, importe);
    };
    GanchosOperaciones::AbrirCobrosPagosImputarComprobrobantesImpagos
        = [](TOperCobranza op, TAComprobantesImpagos& impagos, TREmpresa& e, double& importe) {
              return AbrirCobrosPagosImputarComprobrobantesImpagos(op, false, impagos, e, importe);
          };

    // The document editor's save, before its transaction: the payment mode and the change of a
    // cash sale. The editor hands the branch's currency code; the dialog shows its symbol.
    GanchosFacturacion::abrirModoPago = [](const QList<quint8>& permitidos) {
        Conjunto256 modos;
        for (const quint8 m : permitidos)
            modos.incluir(m);
        return AbrirModoPago(modos);
    };
    GanchosFacturacion::abrirDlgVuelto = [](const TREmpresa& e, const QString& divisa, bool sinCtaCte,
                                             double& efectivoRecibido, double& importeAImputar) {
        const QString simbolo = divisa.size() == 1 ? NombreAbrDivisa(divisa.at(0)) : divisa;
        return AbrirDlgVuelto(e.IdEmpresa, simbolo, sinCtaCte, importeAImputar, efectivoRecibido) == mrOk;
    };
    // The mixed-payment dialog of the document editor picks a card plan.
    GanchosFacturacion::elegirTarjetaPlan = [](bool debito, qint64& idTarjetaPlan) {
        return AbrirTarjetasPlanesABM(false, debito, idTarjetaPlan) == mrOk && idTarjetaPlan != 0;
    };

    // A saved purchase settled with an unapplied payment order (the argument is the document's id).
    RegistroPantallas::Registrar(QStringLiteral("AplicarOrdenDePagoSinAplicar"), [](const QVariant& id) {
        TRComprobante c;
        return LeerComprobante(id.toInt(), c) && AplicarOrdenDePagoSinAplicar(c);
    });
}
