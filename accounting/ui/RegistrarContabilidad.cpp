#include "RegistrarContabilidad.h"

#include "Acciones.h"
#include "ContabAsientos.h"
#include "ContabAsientosMuestra.h"
#include "ContabPlanDeCuentasABM.h"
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

    RegistroPantallas::Registrar(QStringLiteral("AbrirContabPlanDeCuentasABM"), [](const QVariant&) {
        int id = 0;
        return AbrirContabPlanDeCuentasABM(id) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabAsientos"), [](const QVariant&) {
        int id = 0;
        AbrirContabAsientos(id);
        return id != 0;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirContabAsientosMuestra"), [](const QVariant&) {
        int id = 0;
        return AbrirContabAsientosMuestra(id) == mrOk;
    });
}
