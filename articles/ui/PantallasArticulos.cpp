/*
 * Fills the main window's hooks and screen registry with small adapters, so that article screens
 * can be opened by name without the caller including their headers. Nothing opens during
 * registration: each lambda runs when its hook or entry is called. The registered entries ignore
 * their argument and answer with a bool.
 */
#include "PantallasArticulos.h"

#include "Acciones.h"
#include "ArticulosCodigosCompuestos.h"
#include "ArticulosConjuntos.h"
#include "ArticulosRubrosMuestra.h"
#include "ConjuntosArticulos.h"
#include "DepositosABM.h"
#include "DepositosMovimientoEntre.h"
#include "ProduccionPpal.h"
#include "ArticulosDisplay.h"
#include "FrmRptArticulosSinMovimientos.h"
#include "DirectivasDeVentasABM.h"
#include "IniciarSistema.h"
#include "qmkMensajes.h"

void RegistrarPantallasArticulos()
{
    GanchosInicio::MostrarArticulosDisplay = [] { MostrarArticulosDisplay(); };
    GanchosInicio::CreaConjuntoTodosLosArticulos
        = [](qint64 idEntidad) { CreaConjuntoTodosLosArticulos(idEntidad); };

    // Screens with no result to pass on answer true once they return; those that give a modal
    // result answer true only for mrOk.
    RegistroPantallas::Registrar(QStringLiteral("ListarRubrosConArticulos"), [](const QVariant&) {
        ListarRubrosConArticulos();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosConjuntos"),
        [](const QVariant&) { return AbrirArticulosConjuntos() == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosCodigosCompuestos"),
        [](const QVariant&) { return AbrirArticulosCodigosCompuestos() == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDepositosABM"), [](const QVariant&) {
        // The dialog needs a variable for the id by reference; the caller gets just the bool, so
        // the id is dropped here.
        int id = 0;
        return AbrirDepositosABM(QStringLiteral("ABM Depósitos"), true, id) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDepositosMovimientoEntre"), [](const QVariant&) {
        AbrirDepositosMovimientoEntre();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirProduccionPpal"), [](const QVariant&) {
        AbrirProduccionPpal();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirFrmRptArticulosSinMovimientos"), [](const QVariant&) {
        AbrirFrmRptArticulosSinMovimientos();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDirectivasDeVentasABM"), [](const QVariant&) {
        int id = 0;
        return AbrirDirectivasDeVentasABM(QString(), 0, id) == mrOk;
    });
}
