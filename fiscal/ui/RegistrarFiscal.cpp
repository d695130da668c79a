#include "RegistrarFiscal.h"

#include "Acciones.h"
#include "CodigosFE.h"
#include "ComprobantesMuestra.h"
#include "DtModComprobantesImpGral.h"
#include "DtModWsFE.h"
#include "IniciarSistema.h"
#include "InstalarDependencias.h"
#include "qmkMensajes.h"

void RegistrarFiscal()
{
    // Silent at every start; with messages from the administration action.
    GanchosInicio::InstalarDependencias = [] { return InstalarDependencias(false, false); };
    RegistroPantallas::Registrar(QStringLiteral("InstalarDependencias"),
        [](const QVariant&) { return InstalarDependencias(true, true); });
    // The QR code and barcode a printed electronic document carries.
    GanchosImpresion::codigoQRFE = GetCodigoQRFE;
    GanchosImpresion::codigoBarrasFE = CodigoBarrasFE;
    GanchosFE::seleccionarComprobantes = [](const QString& titulo, QString& ids) {
        return SeleccionaComprobantesXIds(titulo, ids) == mrOk && !ids.isEmpty();
    };
}
