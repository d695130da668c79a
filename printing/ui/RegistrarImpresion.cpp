#include "RegistrarImpresion.h"

#include "Acciones.h"
#include "ActualizaFormulariosImpresion.h"
#include "CRM.h"
#include "ComprobantesImpGral.h"
#include "DtModEtiquetasEmpresas.h"
#include "RptForms.h"
#include "qmkMensajes.h"

void RegistrarImpresion()
{
    GanchosEtiquetasEmpresas::cargaFormularioEtiqueta
        = [](quint8 formulario) { return CargaFormularioEtiqueta(formulario); };
    GanchosCRM::guardaReportePDF = GuardaReportePDF;
    RegistroPantallas::Registrar(QStringLiteral("ActualizaFormulariosImpresion"), [](const QVariant&) {
        ActualizaFormulariosImpresion();
        MsjInfo(QStringLiteral("Conversión de formularios finalizada."));
        return false;
    });
}
