#include "RegistrarImpresion.h"

#include "Acciones.h"
#include "ActualizaFormulariosImpresion.h"
#include "CRM.h"
#include "ComprobantesABM.h"
#include "ExportarComprobantePAMI.h"
#include "GanchosFacturacion.h"
#include "FrmDatosNumeradores.h"
#include "ImprimeComprobante.h"
#include "ComprobantesImpGral.h"
#include "DtModEtiquetasEmpresas.h"
#include "RptForms.h"
#include "qmkMensajes.h"

#include <QFileInfo>

void RegistrarImpresion()
{
    GanchosEtiquetasEmpresas::cargaFormularioEtiqueta
        = [](quint8 formulario) { return CargaFormularioEtiqueta(formulario); };
    GanchosCRM::guardaReportePDF = GuardaReportePDF;

    // Printing a saved document from the screens and services that hold one.
    GanchosCRM::imprimirPdfComprobante = [](const TRComprobante& c, int provincia, const QString& archivo) {
        QString pdf = archivo;
        return ImprimeComprobanteGuardado(c.IdComprobante, true, pdf, quint8(provincia)) && !pdf.isEmpty();
    };
    GanchosComprobantesABM::imprimirComprobante = [](int idComprobante) {
        QString pdf;
        ImprimeComprobanteGuardado(idComprobante, false, pdf);
    };
    // The document the editor has just saved.
    GanchosFacturacion::imprimirComprobante = [](const TRComprobante& c, quint8 orden, bool soloPdf, QString& archivoPdf) {
        ImprimeComprobante(c, orden, soloPdf, archivoPdf);
    };
    GanchosFacturacion::ordenImpresionRenglones = [] { return GetOrdenImpresionRenglones(); };
    GanchosPAMI::generarPdf = [](int idComprobante, const QString& archivo) {
        QString pdf = archivo;
        return ImprimeComprobanteGuardado(idComprobante, true, pdf) && QFileInfo::exists(pdf);
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirDatosNumeradores"), [](const QVariant&) {
        AbrirDatosNumeradores();
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("ActualizaFormulariosImpresion"), [](const QVariant&) {
        ActualizaFormulariosImpresion();
        MsjInfo(QStringLiteral("Conversión de formularios finalizada."));
        return false;
    });
}
