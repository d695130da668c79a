#include "RegistrarComprobantesEstado.h"

#include "Acciones.h"
#include "ComprobantesABM.h"
#include "ComprobantesMuestra.h"
#include "ComprobantesTiposEstados.h"
#include "CtaCteRiesgoFinanciero.h"
#include "DtModComprobantesEstado.h"
#include "Empresas.h"
#include "EmpresasABM.h"
#include "EmpresasCodigo.h"
#include "NotasCreditosPorDiferencia.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"

#include <QVariant>

void RegistrarComprobantesEstado()
{
    RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesABM"),
        [](const QVariant& id) { return AbrirComprobantesABM(id.toInt()) == mrOk; });
    // Comprobantes > Estado: the documents of the kinds and states chosen, in the viewer.
    RegistroPantallas::Registrar(QStringLiteral("ActCompEstadoExecute"), [](const QVariant&) {
        if (!TienePermiso(6, true))
            return false;
        SetOfTipoComprobante tipos;
        SetOfEstadoComprobante estados;
        if (AbrirComprobantesTiposEstados(tipos, estados, true, true, true) != mrOk)
            return false;
        return AbrirComprobantesABMXTipos(tipos, estados) == mrOk;
    });
    // Empresas > Cuenta Corriente > Riesgo Financiero: a company of any class, its credit risk with
    // nothing added.
    RegistroPantallas::Registrar(QStringLiteral("ActEmpCtaCteRiesgoFinancieroExecute"), [](const QVariant&) {
        TREmpresa e;
        LimpiaREmpresa(e);
        if (AbrirEmpresasCodigo(QStringLiteral("Estado Crédito de Empresa"), e, true, SetOfClasesEmpresas { '*' }) != mrOk
            || e.IdEmpresa == 0 || !GanchosEstadoComprobantes::calcularRiesgoFinanciero)
            return false;
        TRRiesgoFinanciero r;
        GanchosEstadoComprobantes::calcularRiesgoFinanciero(int(e.IdEmpresa), GetDivisaDeEmpresa(int(e.IdEmpresa)), 0, r);
        if (r.IdEmpresa == 0) {
            MsjInfo(QStringLiteral("La Empresa no posee Cuenta Corriente."));
            return false;
        }
        return AbrirCtaCteRiesgoFinanciero(r) == mrOk;
    });
    // The company master screen's "Cbtes.": kinds and states, then the company's documents of those
    // in a date range, the one chosen in the viewer, again until the kinds are cancelled.
    GanchosEmpresasABM::verComprobantes = [](const TREmpresa& e) {
        for (;;) {
            SetOfTipoComprobante tipos;
            SetOfEstadoComprobante estados;
            if (AbrirComprobantesTiposEstados(tipos, estados, true, true, true) != mrOk)
                return;
            TRComprobante c;
            if (AbrirComprobantesMuestra(QString(), true, true, c, estados, tipos, int(e.IdEmpresa)) == mrOk
                && c.IdComprobante != 0)
                AbrirComprobantesABM(int(c.IdComprobante));
        }
    };
    // Its "Riesgo Financiero": the company's credit risk in its currency, nothing being added.
    GanchosEmpresasABM::riesgoFinanciero = [](const TREmpresa& e) {
        if (e.IdEmpresa == 0 || !GanchosEstadoComprobantes::calcularRiesgoFinanciero)
            return;
        TRRiesgoFinanciero r;
        GanchosEstadoComprobantes::calcularRiesgoFinanciero(int(e.IdEmpresa), GetDivisaDeEmpresa(int(e.IdEmpresa)), 0, r);
        if (r.IdEmpresa == 0) {
            MsjInfo(QStringLiteral("La Empresa no posee Cuenta Corriente."));
            return;
        }
        AbrirCtaCteRiesgoFinanciero(r);
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirNotasCreditosPorDiferencia"), [](const QVariant&) {
        AbrirNotasCreditosPorDiferencia();
        return false;
    });
}
