#include "RegistrarTesoreriaUi.h"

#include "CRM.h"
#include "CobrosPagos.h"
#include "Comisiones.h"
#include "ComprobantesABM.h"
#include "ConsultaSQL.h"
#include "DlgNroCompLegalPtsVtas.h"
#include "DtModCheques.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesImpGral.h"
#include "ImprimeComprobante.h"
#include "RegistrarTesoreriaUiFinanciacion.h"
#include "RegistrarTesoreriaUiCheques.h"
#include "RegistrarTesoreriaUiCaja.h"
#include "RegistrarTesoreriaUiConformacion.h"

void RegistrarTesoreriaUi()
{
    RegistrarTesoreriaUiCheques();
    RegistrarTesoreriaUiImputacion();
    RegistrarTesoreriaUiConformacion();
    // A saved collection, payment or certificate is printed on its form.
    GanchosCobrosPagos::imprimirComprobante = [](int idComprobante, const QString&) {
        QString pdf;
        ImprimeComprobanteGuardado(idComprobante, false, pdf);
    };
    GanchosCobrosPagos::pedirNroComprobante
        = [](const QString& titulo, quint8 tipo, QString& numero, QString& nroPtoVta, int& idPtoVta) {
              return AbrirDlgNroCompLegalPtsVtas(titulo, true, tipo, numero, nroPtoVta, idPtoVta);
          };
    // A saved collection, payment or withholding certificate is mailed as the user confirms.
    GanchosCobrosPagos::enviarComprobantePorMail = [](int idComprobante) {
        TRComprobante c;
        if (LeerComprobante(idComprobante, c))
            EnviarComprobantePorMail(false, c, false);
    };
    // The viewer's "Pagar Comisión": the document settles itself, as one paid on account does.
    GanchosComprobantesABM::pagarComision = [](int idComprobante) {
        TRComprobante c;
        if (!LeerComprobante(idComprobante, c))
            return;
        TAComprobantesImpagos impagos {};
        LimpiaAComprobantesImpagos(impagos);
        impagos[0].C = c;
        impagos[0].EstadoPos = c.Estado;
        EjecutaTransaccion(
            QStringLiteral("FrmComprobantesABM"), [&] { return PagarComisionesVendedor(c, impagos); });
    };
    RegistrarTesoreriaUiFinanciacion();
    RegistrarTesoreriaUiCaja();
    // Printing: the cheques a printed receipt lists among its means of payment.
    GanchosImpresion::leerCheque = [](TRCheque& cheque, qint64 idCheque) { return LeerCheque(cheque, idCheque); };
}
