#include "RegistrarTesoreriaUiFinanciacion.h"

#include "Acciones.h"
#include "ComprobantesABM.h"
#include "DivisasPantallas.h"
#include "DlgComun.h"
#include "DtModFinanciacion.h"
#include "FinanciacionABM.h"
#include "FrmMediosCobrosElectronicos.h"
#include "qmkFtp.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

namespace {

QPointer<QProgressDialog> g_progreso;

// The progress window of the long loops and of the uploads; repainted as it moves.
void MuestraProgreso(const QString& texto, int posicion, int fin)
{
    if (!g_progreso) {
        g_progreso = new QProgressDialog(PropietarioDialogo());
        g_progreso->setWindowModality(Qt::ApplicationModal);
        g_progreso->setCancelButton(nullptr);
        g_progreso->setMinimumDuration(0);
        g_progreso->setAutoClose(false);
        g_progreso->setAutoReset(false);
    }
    g_progreso->setMaximum(qMax(fin, 1));
    g_progreso->setValue(qBound(0, posicion, qMax(fin, 1)));
    g_progreso->setLabelText(texto);
    g_progreso->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OcultaProgreso()
{
    if (g_progreso)
        g_progreso->deleteLater();
}

} // namespace

void RegistrarTesoreriaUiFinanciacion()
{
    GanchosFinanciacion::progreso
        = [](const QString& texto, int posicion, int fin) { MuestraProgreso(texto, posicion, fin); };
    GanchosFinanciacion::ocultarProgreso = OcultaProgreso;
    GanchosFtp::progreso = [](const QString& texto, qint64 posicion, qint64 fin) {
        // The bar counts kilobytes, so that a large file stays inside its range.
        MuestraProgreso(texto, int(posicion / 1024), int(fin / 1024));
    };
    GanchosFtp::ocultarProgreso = OcultaProgreso;

    RegistroPantallas::Registrar(QStringLiteral("AbrirDatosCondicionesFinanciacion"),
        [](const QVariant&) { return AbrirDatosCondicionesFinanciacion() == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirFinanciacionABM"), [](const QVariant&) {
        int id = 0;
        return AbrirFinanciacionABM(QString(), 0, id) == mrOk;
    });
    GanchosComprobantesABM::parametrosFinanciacion
        = [](int idComprobante) { AbrirFinanciacionComprobante(idComprobante); };

    RegistroPantallas::Registrar(QStringLiteral("AbrirDivisasABM"), [](const QVariant&) {
        QChar codigo;
        return AbrirDivisasABM(true, codigo) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDivisasHistorico"), [](const QVariant&) {
        AbrirDivisasHistorico();
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDivisasCpraVta"),
        [](const QVariant& operacion) { return AbrirDivisasCpraVta(operacion.toString()) == mrOk; });

    RegistroPantallas::Registrar(QStringLiteral("AbrirMediosCobrosElectronicos"), [](const QVariant&) {
        AbrirMediosCobrosElectronicos();
        return false;
    });
}
