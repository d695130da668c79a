#include "PantallasArticulos.h"

#include "Acciones.h"
#include "ArticulosCodigosCompuestos.h"
#include "ArticulosConjuntos.h"
#include "ArticulosRubrosMuestra.h"
#include "ConjuntosArticulos.h"
#include "DepositosABM.h"
#include "IniciarSistema.h"
#include "qmkMensajes.h"

void RegistrarPantallasArticulos()
{
    GanchosInicio::CreaConjuntoTodosLosArticulos
        = [](qint64 idEntidad) { CreaConjuntoTodosLosArticulos(idEntidad); };

    RegistroPantallas::Registrar(QStringLiteral("ListarRubrosConArticulos"), [](const QVariant&) {
        ListarRubrosConArticulos();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosConjuntos"),
        [](const QVariant&) { return AbrirArticulosConjuntos() == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosCodigosCompuestos"),
        [](const QVariant&) { return AbrirArticulosCodigosCompuestos() == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDepositosABM"), [](const QVariant&) {
        int id = 0;
        return AbrirDepositosABM(QStringLiteral("ABM Depósitos"), true, id) == mrOk;
    });
}
