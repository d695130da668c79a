#include "RegistrarFiscal.h"

#include "Acciones.h"
#include "IniciarSistema.h"
#include "InstalarDependencias.h"

void RegistrarFiscal()
{
    // Silent at every start; with messages from the administration action.
    GanchosInicio::InstalarDependencias = [] { return InstalarDependencias(false, false); };
    RegistroPantallas::Registrar(QStringLiteral("InstalarDependencias"),
        [](const QVariant&) { return InstalarDependencias(true, true); });
}
