#include "InformesArticulosPrincipal.h"

#include "Acciones.h"
#include "ArticulosRptArticulos.h"
#include "RubrosArticulos.h"
#include "TiposDePrecios.h"
#include "DtMod.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"

namespace {

// Permission to see cost prices.
constexpr int kPermisoVerCostos = 17;

bool imprimirLista(bool porDescripcion)
{
    quint8 tipo = DtMod ? DtMod->TipoPrecioActual() : 0;
    if (AbrirTiposDePrecios(tipo) != mrOk)
        return false;
    QString rubros, rango;
    if (AbrirRubrosDeArticulos(rubros, rango) != mrOk)
        return false;
    const bool conCosto = TienePermiso(kPermisoVerCostos, false) && PreguntaIncluyePrecioCosto();
    ImprimirArticulosRptArticulos(porDescripcion, conCosto, rubros, rango);
    return false;
}

} // namespace

void RegistrarInformesArticulosPrincipal()
{
    RegistroPantallas::Registrar(
        QStringLiteral("ActArticulosImprimeXCodExecute"), [](const QVariant&) { return imprimirLista(false); });
    RegistroPantallas::Registrar(
        QStringLiteral("ActArticulosImprimeXDescExecute"), [](const QVariant&) { return imprimirLista(true); });
}
