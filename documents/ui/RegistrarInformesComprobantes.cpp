#include "RegistrarInformesComprobantes.h"

#include "Acciones.h"
#include "ComprobantesRptImpagosPorVendedor.h"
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
    const std::pair<const char*, void (*)()> impagos[] = {
        { "ImprimeImpagosPorVendedor", ImprimeImpagosPorVendedor },
        { "ImprimeImpagosAgrupadosPorVendedor", ImprimeImpagosAgrupadosPorVendedor },
        { "ImprimeImpagosPorCategoria", ImprimeImpagosPorCategoria },
        { "ImprimeImpagosPorZonas", ImprimeImpagosPorZonas },
    };
    for (const auto& [nombre, rutina] : impagos)
        RegistroPantallas::Registrar(QLatin1String(nombre), [rutina = rutina](const QVariant&) {
            rutina();
            return true;
        });
}
