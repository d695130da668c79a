/*
 * Makes the lot, replacement, variant and vehicle screens reachable by name through the registry,
 * and fills two hooks for callers that pass ids. RegistrarArticulos calls it along with the other
 * registrars.
 */
#include "RegistrarLotesVehiculos.h"

#include "Acciones.h"
#include "ArticulosLotesSeriesABM.h"
#include "ArticulosReemplazos.h"
#include "ArticulosVariantesABM.h"
#include "EmpresasABM.h"
#include "GanchosOperaciones.h"
#include "VehiculosMuestra.h"
#include "qmkMensajes.h"

void RegistrarLotesVehiculos()
{
    // The variant carries the window title, not an id.
    RegistroPantallas::Registrar(QStringLiteral("AbrirLotesSeriesMuestra"),
        [](const QVariant& titulo) { return AbrirLotesSeriesMuestra(titulo.toString()) == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosReemplazos"), [](const QVariant&) {
        AbrirArticulosReemplazos();
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosVariantesABM"), [](const QVariant&) {
        AbrirArticulosVariantesABM();
        return false;
    });
    GanchosOperaciones::AbrirArticulosABMConVariantes
        = [](const QList<qint64>& ids) { AbrirArticulosABMConVariantes(ids); };
    RegistroPantallas::Registrar(QStringLiteral("AbrirVehiculosMuestra"), [](const QVariant&) {
        // Receives the selection the screen requires a variable for; the registry entry reports
        // just whether it closed with OK.
        QString ids;
        return AbrirVehiculosMuestra(QString(), true, 0, Conjunto256 {}, ids) == mrOk;
    });
    // The holder a vehicle went to, in the company master screen.
    GanchosVehiculos::abrirEmpresa = [](int idEmpresa) {
        // A local of its own for the screen to work on; nothing left in it goes back to the
        // vehicle screen.
        int id = idEmpresa;
        AbrirEmpresasABM(id);
    };
}
