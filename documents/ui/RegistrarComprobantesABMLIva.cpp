#include "RegistrarComprobantesABMLIva.h"

#include "Acciones.h"
#include "ComprobantesABMLIva.h"
#include "ComprobantesPeriodoActivo.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

void RegistrarComprobantesABMLIva()
{
    RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesPeriodoActivo"), [](const QVariant&) {
        AbrirComprobantesPeriodoActivo();
        return true;
    });
    // "&ABM de Comprobantes ": every sales and purchase kind, any state.
    RegistroPantallas::Registrar(QStringLiteral("ActCompABMLIvaExecute"), [](const QVariant&) {
        return AltaComprobantesABMLIva(SCVentas + SCCompras, SetOfEstadoComprobante {}) == mrOk;
    });
    // One stored document by its id, for the viewer's "Editar" and the browsers.
    RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesABMLIva"),
        [](const QVariant& id) { return AbrirComprobantesABMLIva(id.toInt()) == mrOk; });
}
