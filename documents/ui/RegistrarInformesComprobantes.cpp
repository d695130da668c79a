#include "RegistrarInformesComprobantes.h"

#include "Acciones.h"
#include "EtiquetasEmpresas.h"
#include "TalonariosPpal.h"

void RegistrarInformesComprobantes()
{
    RegistroPantallas::Registrar(QStringLiteral("AbrirTalonariosPpal"), [](const QVariant&) {
        AbrirTalonariosPpal();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirEtiquetasEmpresas"), [](const QVariant&) {
        AbrirEtiquetasEmpresas();
        return true;
    });
}
