#include "RegistrarTesoreriaUiCaja.h"

#include "Acciones.h"
#include "CajaCierreExterno.h"
#include "CajaInicio.h"
#include "CajaMovimientoCajas.h"
#include "CajaMuestra.h"
#include "CajaRetiroMoneda.h"
#include "CajaMovimientos.h"
#include "CajaRubros.h"
#include "CobrosPagosMuestra.h"
#include "CajaRptCierre.h"
#include "DatosCajaOpciones.h"
#include "DtModComprobantes.h"
#include "GanchosOperaciones.h"
#include "Registros.h"
#include "qmkMensajes.h"

void RegistrarTesoreriaUiCaja()
{
    // "&Estado de Caja" (mode 0) and "C&ierre" (mode 1).
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaMuestra"), [](const QVariant& modo) {
        AbrirCajaMuestra(modo.toInt() == 1);
        return false;
    });
    // The open movements; a recorded closing comes through the window's pick of the closing.
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaRptCierre"), [](const QVariant&) {
        AbrirCajaRptCierre(TRComprobante {});
        return false;
    });
    GanchosOperaciones::AbrirCajaRptCierre = [](int idComprobante) {
        TRComprobante c;
        if (idComprobante != 0 && LeerComprobante(idComprobante, c))
            AbrirCajaRptCierre(c);
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaRetiroMoneda"), [](const QVariant& modo) {
        const int m = modo.toInt();
        return AbrirCajaRetiroMoneda(m >= CajaOperAporte && m <= CajaOperAporteChqEnCartera ? TOperCaja(m) : CajaOperAporte);
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaInicio"), [](const QVariant&) { return AbrirCajaInicio(); });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirCajaMovimientoCajas"), [](const QVariant&) { return AbrirCajaMovimientoCajas(); });
    RegistroPantallas::Registrar(QStringLiteral("RegistrarCierreZExterno"), [](const QVariant&) {
        RegistrarCierreZExterno();
        return false;
    });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirDatosCajaOpciones"), [](const QVariant&) { return AbrirDatosCajaOpciones() == mrOk; });
    // Expense categories and their reports.
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaRubros"), [](const QVariant&) {
        int id = 0;
        return AbrirCajaRubros(true, id) == mrOk;
    });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirCajaGastosDeRubro"), [](const QVariant&) { return AbrirCajaGastosDeRubro() == mrOk; });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirCajaTotalesPorRubros"), [](const QVariant&) { return AbrirCajaTotalesPorRubros() == mrOk; });
    // The movements browser: the action's mode is the report kind.
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaMovimientos"), [](const QVariant& modo) {
        const int m = modo.toInt();
        AbrirCajaMovimientos(m >= CjHistorico && m <= CjaSoloChde3 ? TReporteCaja(m) : CjHistorico);
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirCajaEntradasSalidasMuestra"), [](const QVariant&) {
        AbrirCajaEntradasSalidasMuestra();
        return false;
    });
    // What was collected or paid, and the collector and seller reports.
    RegistroPantallas::Registrar(QStringLiteral("AbrirCobrosPagosMuestra"), [](const QVariant&) {
        AbrirCobrosPagosMuestra();
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirRptOperacionesPorCobrador"), [](const QVariant&) {
        AbrirRptOperacionesPorCobrador();
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirCtaCteRptSDebeHaberAgrupadoXVendedores"), [](const QVariant&) {
        AbrirCtaCteRptSDebeHaberAgrupadoXVendedores();
        return false;
    });
}
