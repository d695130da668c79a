#include "RegistrarComprobantesABMLIva.h"

#include "Acciones.h"
#include "ComprobantesPeriodoActivo.h"

void RegistrarComprobantesABMLIva()
{
    RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesPeriodoActivo"), [](const QVariant&) {
        AbrirComprobantesPeriodoActivo();
        return true;
    });
}
