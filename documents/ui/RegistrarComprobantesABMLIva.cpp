#include "RegistrarComprobantesABMLIva.h"

#include "Acciones.h"
#include "ComprobantesABM.h"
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
    // The viewer's "Editar" of a document entered by its totals.
    GanchosComprobantesABM::editarXTotales = [](int idComprobante) { AbrirComprobantesABMLIva(idComprobante); };
    // One stored document by its id, for the browsers and later callers.
    RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesABMLIva"),
        [](const QVariant& id) { return AbrirComprobantesABMLIva(id.toInt()) == mrOk; });
}
