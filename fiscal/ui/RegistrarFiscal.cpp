#include "RegistrarFiscal.h"

#include "Acciones.h"
#include "CodigosFE.h"
#include "ComprobantesABM.h"
#include "ComprobantesMuestra.h"
#include "DtMod.h"
#include "DtModComprobantesImpGral.h"
#include "DtModWsFE.h"
#include "GanchosFacturacion.h"
#include "GanchosOperaciones.h"
#include "IniciarSistema.h"
#include "InstalarDependencias.h"
#include "PuntosDeVentasABM.h"
#include "qmkAppMessage.h"
#include "qmkImpFiscales.h"
#include "qmkImpFiscalesDlg.h"
#include "qmkMensajes.h"

void RegistrarFiscal()
{
    // Silent at every start; with messages from the administration action.
    GanchosInicio::InstalarDependencias = [] { return InstalarDependencias(false, false); };
    RegistroPantallas::Registrar(QStringLiteral("InstalarDependencias"),
        [](const QVariant&) { return InstalarDependencias(true, true); });
    // The editor's save authorises the electronic document it just committed.
    GanchosFacturacion::autorizarComprobanteFE = [](int idComprobante, bool borrarCache) {
        return AutorizarComprobanteFE(idComprobante, borrarCache);
    };
    // The QR code and barcode a printed electronic document carries.
    GanchosImpresion::codigoQRFE = GetCodigoQRFE;
    GanchosImpresion::codigoBarrasFE = CodigoBarrasFE;

    // A printer that does not answer is reported by the handler and counts as not issued, so the
    // save annuls the document instead of leaving it active without its fiscal ticket.
    GanchosFacturacion::imprimirComprobanteFiscal = [](int idComprobante) {
        bool emitido = false;
        EjecutaProtegido([&] { emitido = ImprimirComprobanteFiscal(idComprobante); });
        return emitido;
    };
    GanchosOperaciones::EmitirCierreFiscal = [](int idPtoVta, QChar tipo) {
        bool hecho = false;
        EjecutaProtegido([&] { hecho = EmitirCierreFiscal(quint16(idPtoVta), tipo == u'Z'); });
        return hecho;
    };
    GanchosOperaciones::ExportarReportesRG3651 = [](int idPtoVta) {
        EjecutaProtegido([&] { ExportarReportesRG3651(quint16(idPtoVta)); });
    };
    GanchosComprobantesABM::esPuntoDeVentaFiscal = EsComprobantePtoVtaFiscal;
    GanchosComprobantesABM::reimprimirFiscal = [](int idComprobante) {
        EjecutaProtegido([&] { ReimprimirComprobanteFiscalVisor(idComprobante); });
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirPuntosDeVentasABM"), [](const QVariant&) {
        AbrirPuntosDeVentasABM(true, GetIdEntidadActiva());
        return true;
    });
    GanchosFE::seleccionarComprobantes = [](const QString& titulo, QString& ids) {
        return SeleccionaComprobantesXIds(titulo, ids) == mrOk && !ids.isEmpty();
    };
}
