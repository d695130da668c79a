#include "RegistrarImpresion.h"

#include "Acciones.h"
#include "ActualizaFormulariosImpresion.h"
#include "ComprobantesImpGral.h"
#include "DtModEtiquetasEmpresas.h"

void RegistrarImpresion()
{
    GanchosEtiquetasEmpresas::cargaFormularioEtiqueta
        = [](quint8 formulario) { return CargaFormularioEtiqueta(formulario); };
    RegistroPantallas::Registrar(QStringLiteral("ActualizaFormulariosImpresion"), [](const QVariant&) {
        ActualizaFormulariosImpresion();
        return false;
    });
}
