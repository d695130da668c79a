#include "RegistrarFiscal.h"

#include "Acciones.h"
#include "ComprobantesMuestra.h"
#include "DtModWsFE.h"
#include "GanchosFacturacion.h"
#include "IniciarSistema.h"
#include "InstalarDependencias.h"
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
    GanchosFE::seleccionarComprobantes = [](const QString& titulo, QString& ids) {
        return SeleccionaComprobantesXIds(titulo, ids) == mrOk && !ids.isEmpty();
    };
}
