#include "RegistrarFiscal.h"

#include "Acciones.h"
#include "CodigosFE.h"
#include "ComprobantesABM.h"
#include "ComprobantesABMLIva.h"
#include "ComprobantesFEConsulta.h"
#include "ComprobantesFEMuestra.h"
#include "ComprobantesMuestra.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesImpGral.h"
#include "ConsultasFE.h"
#include "DtModWsFE.h"
#include "EmpresasABM.h"
#include "FactDlgVerificadorCompras.h"
#include "FrmCAIMuestra.h"
#include "FrmPrincipal.h"
#include "GanchosFacturacion.h"
#include "GanchosOperaciones.h"
#include "IniciarSistema.h"
#include "InstalarDependencias.h"
#include "PuntosDeVentasABM.h"
#include "qmkAppMessage.h"
#include "qmkFiscal.h"
#include "qmkImpFiscales.h"
#include "qmkImpFiscalesDlg.h"
#include "qmkMensajes.h"
#include "RecuperarComprobanteAFIP.h"
#include "RegistrarArbaCOT.h"
#include "Registros.h"

#include <algorithm>

void RegistrarFiscal()
{
    RegistrarArbaCOT();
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
    GanchosPrincipal::ChequearVencimientoCAI = [](int dias) {
        EjecutaProtegido([&] { ChequearVencimientoCAI(quint8(dias)); });
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesFEMuestra"), [](const QVariant&) {
        return AbrirComprobantesFEMuestra() == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesFEConsulta"), [](const QVariant&) {
        return AbrirComprobantesFEConsulta() == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("RecuperarComprobanteAFIP"), [](const QVariant&) {
        EjecutaProtegido([] { RecuperarComprobanteAFIP(); });
        return true;
    });
    // The first-generation printers' tools of the points-of-sale screen. Commands that get no
    // answer are reported by the handler and count as refused.
    namespace G1 = GanchosImpFiscales1g;
    G1::IniciarControladorFiscal = [](quint16 idPtoVta) {
        bool iniciado = false;
        EjecutaProtegido([&] { iniciado = IniciarControladorFiscal(idPtoVta); });
        return iniciado;
    };
    G1::RealizaCierreFiscal = [](quint8 tipo, TRComprobante& c) {
        bool hecho = false;
        TRCierreFiscal cierre;
        EjecutaProtegido([&] { hecho = ZtFisc() && ZtFisc()->RealizaCierreFiscal(tipo, c, cierre); });
        return hecho;
    };
    G1::SetREImpresionXCancelacion = [](QChar valor) {
        bool hecho = false;
        EjecutaProtegido([&] { hecho = ZtFisc() && ZtFisc()->SetREImpresionXCancelacion(valor); });
        return hecho;
    };
    G1::SetLimiteConsFinal = [](double limite) {
        bool hecho = false;
        EjecutaProtegido([&] { hecho = ZtFisc() && ZtFisc()->SetLimiteConsFinal(limite); });
        return hecho;
    };
    G1::GetEncabezado = [](int linea) {
        QString texto;
        EjecutaProtegido([&] {
            if (ZtFisc())
                texto = ZtFisc()->HasarOcx.Get_Encabezado(linea);
        });
        return texto;
    };
    G1::SetEncabezado = [](int linea, const QString& texto) {
        bool hecho = false;
        EjecutaProtegido([&] {
            if (ZtFisc()) {
                ZtFisc()->HasarOcx.Set_Encabezado(linea, texto);
                hecho = !ZtFisc()->HuboError(false);
            }
        });
        return hecho;
    };
    GanchosZtFisc::elegirComprobanteReferencia = [](const QString& titulo, quint8 tipo, qint64 idEmpresa) {
        SetOfEstadoComprobante estados;
        estados.incluirRango(0, 255);
        estados.excluir(3);
        TRComprobante c;
        InicRComprobante(c);
        if (AbrirComprobantesMuestra(titulo, false, true, c, estados, SetOfTipoComprobante { tipo }, int(idEmpresa))
            != mrOk)
            return 0;
        return c.IdComprobante;
    };
    GanchosFE::seleccionarComprobantes = [](const QString& titulo, QString& ids) {
        return SeleccionaComprobantesXIds(titulo, ids) == mrOk && !ids.isEmpty();
    };

    // The registry look-up and the verification of received documents, for the screens of
    // companies, documents and purchases.
    GanchosEmpresasABM::consultarPadronAFIP = [](const QString& cuit, TREmpresa& e, QString& estado) {
        bool ok = false;
        EjecutaProtegido([&] { ok = ConsultarPadronAFIP(cuit, e, estado); });
        return ok;
    };
    GanchosComprobantesABM::constatar = [](int idComprobante) {
        TRComprobante c;
        InicRComprobante(c);
        if (LeerComprobante(idComprobante, c))
            EjecutaProtegido([&] { ConstatarComprobanteFE(c); });
    };
    GanchosComprobantesABMLIvaUi::ConstatarComprobanteFE = [](const TRComprobante& c) {
        bool ok = false;
        EjecutaProtegido([&] { ok = ConstatarComprobanteFE(c); });
        return ok;
    };
    GanchosVerificadorCompras::constatarCAE = [](const TRComprobante& c, int msLimite) {
        bool ok = false;
        EjecutaProtegido([&] { ok = ConstatarComprobanteFE(c, std::max(1, msLimite / 1000)); });
        return ok;
    };
}
