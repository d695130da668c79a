#include "RegistrarContabilidad.h"

#include "Acciones.h"
#include "CajaOperaciones.h"
#include "CentroDeCostosCptosABM.h"
#include "Codificacion.h"
#include "CobrosPagos.h"
#include "ComprobantesABM.h"
#include "ComprobantesABMLIva.h"
#include "ContabAsientosAuto.h"
#include "ContabAsignaImputaciones.h"
#include "ContabImputacion.h"
#include "EmpresasABM.h"
#include "EmpresasAltaRapidaDatos.h"
#include "GanchosFacturacion.h"
#include "RegistrosArticulos.h"
#include "ContabAsientos.h"
#include "ContabAsientosMuestra.h"
#include "ContabPlanDeCuentasABM.h"
#include "ContabDatos.h"
#include "ContabExportacionAsientos.h"
#include "ContabMayoresMuestra.h"
#include "ContabSumasYSaldosMuestra.h"
#include "FrmContabAsientosAuto.h"
#include "ContabPrincipal.h"
#include "DtModCentroDeCostos.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModContab.h"
#include "PlanDeCuentasModelo.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

namespace {

QPointer<QProgressDialog> g_progreso;

void progresoMostrar(const QString& titulo, int maximo)
{
    if (maximo < 0) {
        delete g_progreso.data();
        return;
    }
    if (!g_progreso) {
        g_progreso = new QProgressDialog(QApplication::activeWindow());
        g_progreso->setCancelButton(nullptr);
        g_progreso->setMinimumDuration(0);
        g_progreso->setWindowModality(Qt::ApplicationModal);
    }
    g_progreso->setWindowTitle(titulo);
    g_progreso->setLabelText(titulo);
    g_progreso->setRange(0, maximo);
    g_progreso->setValue(1);
    g_progreso->show();
}

void progresoPosicion(int posicion)
{
    if (g_progreso)
        g_progreso->setValue(posicion);
}

} // namespace

void RegistrarContabilidad()
{
    GanchosAnulacion::EsComprobanteAsentado = EsComprobanteAsentado;
    GanchosAnulacion::AnularCentroDeCostosDeComprobante = AnularCentroDeCostosDeComprobante;
    GanchosPlanDeCuentasModelo::progresoMostrar = progresoMostrar;
    GanchosPlanDeCuentasModelo::progresoPosicion = progresoPosicion;

    // Posting rules.
    GanchosImputacion::elegirCuenta = [](const QString& titulo, int& idCuenta) {
        return ElegirCuentaContable(titulo, idCuenta, true);
    };
    GanchosFacturacion::getCantImputacionContabObj = [](int tipo, qint64 id) { return GetCantImputacionContabObj(tipo, id); };
    GanchosEmpresasAltaRapida::pedirCuentaContableNuevaEmpresa = [](const TREmpresa& e) {
        if (GetPreguntaImputacionCtaNuevoObjeto() && GetCantImputacionContab(TIClientes, e.IdEmpresa) == 0
            && GetCantImputacionContab(TIProveedores, e.IdEmpresa) == 0 && GetCantImputacionContab(TIBancos, e.IdEmpresa) == 0)
            GetIdCuentaContabEmpresa(e.IdEmpresa);
    };
    GanchosCodificacion::imputarCuentaNuevoArticulo = [](const TRArticulo& art) {
        if (GetPreguntaImputacionCtaNuevoObjeto() && GetCantImputacionContab(TIConceptos, art.IdArticulo) == 0)
            ImputarCuentaArticulo(art.IdArticulo, 1);
    };

    // Automatic journal entries.
    GanchosAsientosAuto::abrirComprobantesABM = [](int id) { AbrirComprobantesABM(id); };
    GanchosAsientosAuto::abrirComprobantesABMLIva = [](int id) { AbrirComprobantesABMLIva(id); };
    GanchosAsientosAuto::revisarAsiento = [](const TAsientoConDetalle& a, const QString& ids, int& idAsiento) {
        return RevisarAsientoContable(a, ids, idAsiento);
    };
    // Building an entry replaces the work lines of an open journal-entry editor: while it is open,
    // documents are not posted (the viewer's button or the automatic-entries screen post them later).
    GanchosFacturacion::asentarComprobante = [](const TRComprobante& c) {
        if (GetGeneraAsientosAuto() && !EditorDeAsientosOcupado())
            AsentarComprobante(c);
    };
    GanchosCobrosPagos::asentarComprobante = [](int id) {
        if (GetGeneraAsientosAuto() && !EditorDeAsientosOcupado())
            AsentarComprobanteId(id);
    };
    GanchosComprobantesABM::asentar = [](int id) {
        if (!EditorDeAsientosOcupado())
            AsentarComprobanteId(id);
    };

    // Cost centres.
    GanchosFacturacion::getIdSubCCCptoEmpresa = GetIdSubCCCptoEmpresa;
    GanchosFacturacion::insertaCentroDeCostosDet = InsertaCentroDeCostosDet;
    GanchosCaja::InsertaCentroDeCostosDet = [](int idComp, qint64 sub, double importe, const QDate& fecha) {
        return InsertaCentroDeCostosDet(sub, idComp, 0, fecha, importe);
    };
    GanchosEmpresasABM::seleccionarCentroDeCostos = [](qint64& cpto, qint64& sub) {
        return SeleccionarCentroDeCostos(cpto, sub) == mrOk;
    };
    GanchosEmpresasABM::descripcionCentroDeCostos = DescripcionCentroDeCostos;

    RegistroPantallas::Registrar(QStringLiteral("AbrirContabPlanDeCuentasABM"), [](const QVariant&) {
        int id = 0;
        return AbrirContabPlanDeCuentasABM(id) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabAsientos"), [](const QVariant&) {
        int id = 0;
        AbrirContabAsientos(id);
        return id != 0;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabAsignaImputaciones"), [](const QVariant&) {
        AbrirContabAsignaImputaciones();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirCentroDeCostosCptosABM"), [](const QVariant&) {
        AbrirCentroDeCostosCptosABM();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabDatos"), [](const QVariant&) {
        return AbrirContabDatos() == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabPrincipal"), [](const QVariant&) {
        AbrirContabPrincipal();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabAsientosMuestra"), [](const QVariant&) {
        int id = 0;
        return AbrirContabAsientosMuestra(id) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabAsientosAuto"), [](const QVariant&) {
        return AbrirContabAsientosAuto() == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabMayoresMuestra"), [](const QVariant&) {
        return AbrirContabMayoresMuestra() == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabSumasYSaldosMuestra"), [](const QVariant&) {
        return AbrirContabSumasYSaldosMuestra() == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("ExportarAsientosBejerman"), [](const QVariant&) {
        ExportarAsientosBejerman();
        return true;
    });
}
