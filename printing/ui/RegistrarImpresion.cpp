/*
 * Connects printing to the rest of the program by assigning functions to hook variables and
 * registering named screen entries. Nothing prints while this runs; the stored functions do their
 * work when a caller invokes them. Most of the lambdas adapt signatures: they fix arguments, drop
 * results or supply a variable for the PDF name. Several rely on the globally loaded form, so a
 * form has to be loaded before the matching print hook is called.
 */
#include "RegistrarImpresion.h"

#include "Acciones.h"
#include "ActualizaFormulariosImpresion.h"
#include "CRM.h"
#include "ComprobantesABM.h"
#include "ExportarComprobantePAMI.h"
#include "GanchosFacturacion.h"
#include "FrmDatosNumeradores.h"
#include "ImprimeCertificadoRetencion.h"
#include "ImprimeComprobante.h"
#include "ImprimeComprobanteRecibo.h"
#include "ImprimeComprobantesPeriodo.h"
#include "ImprimeEtiquetas.h"
#include "ImprimeMovimientoStock.h"
#include "ImprimeResumenComprobante.h"
#include "ImprimeTicketComandera.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesImpGral.h"
#include "qmkForms.h"
#include "ComprobantesImpGral.h"
#include "DtModEtiquetasEmpresas.h"
#include "ListasPrecios.h"
#include "MovimientoDepositos.h"
#include "Produccion.h"
#include "ImprimeVarias.h"
#include "ZtWinReg.h"
#include "RptForms.h"
#include "qmkMensajes.h"

#include <QFileInfo>

void RegistrarImpresion()
{
    GanchosProduccion::imprimeOrdenProduccion = [](int id) { ImprimeOrdenProduccion(id); };
    // Loading the form comes first because the print works on the loaded one. If it fails, the
    // hook returns false and nothing is printed.
    GanchosMovimientoDepositos::imprimeComprobante = [](const TRComprobante& c) {
        if (!CargaFormularioImpresion(c.EsFE, false, c.IdPtoVta, c.TipoComprobante, 0))
            return false;
        QString pdf;
        ImprimeComprobante(c, GetOrdenImpresionRenglones(), false, pdf);
        return true;
    };
    GanchosEtiquetasEmpresas::cargaFormularioEtiqueta
        = [](quint8 formulario) { return CargaFormularioEtiqueta(formulario); };
    // The copies flag of the company-label screen changes nothing: each sheet prints once.
    GanchosEtiquetasEmpresas::imprimeEtiquetasEmpresas
        = [](const QString& titulo, const QString& ids, int) { ImprimeEtiquetasEmpresas(titulo, ids); };
    GanchosCRM::guardaReportePDF = GuardaReportePDF;

    // Price labels: the label form of a price list, filled label by label and printed page by page.
    GanchosEtiquetasPrecios::cargaFormularioEtiqueta = [](quint8 formulario) { return CargaFormularioEtiqueta(formulario); };
    // The form's header is read at each call, so the answers describe whichever form is loaded at
    // that moment and must be asked for after loading it.
    GanchosEtiquetasPrecios::etiquetasPorHoja = [] { return EncabezadoFormulario().renglonesPorHoja; };
    GanchosEtiquetasPrecios::largoTextosEtiqueta = [] { return EncabezadoFormulario().anchoDescripcion; };
    GanchosEtiquetasPrecios::imprimeEtiquetasArticulos = ImprimeEtiquetasArticulos;
    GanchosEtiquetasPrecios::limpiaValoresFormulario = LimpiaValoresFormulario;
    GanchosEtiquetasPrecios::setVariableFormulario = SetVariableFormulario;
    // One copy goes straight to the printer, with neither PDF nor preview. The form file is read
    // again from the remembered name, so this has to run before the unload hook clears that name.
    // Index 0 is used when the settings object does not exist.
    GanchosEtiquetasPrecios::imprimeFormulario = [](const QString& titulo) {
        ImprimeFormulario(titulo, ArchivoFormularioCargado, QString(), false, false, false, 1,
            ZtWinReg ? ZtWinReg->WRegGetPrinterIndex(1) : 0);
    };
    // The flag and the file name are cleared together, because other code tests the flag and
    // builds paths from the name.
    GanchosEtiquetasPrecios::descargaFormulario = [] {
        FormularioCargado = false;
        ArchivoFormularioCargado.clear();
    };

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

    // The kinds with a print of their own.
    GanchosImprimeComprobante::imprimeComprobanteRecibo = ImprimeComprobanteRecibo;
    GanchosImprimeComprobante::imprimeCertificadoRetencion = ImprimeCertificadoRetencion;
    GanchosImprimeComprobante::imprimeCertificadoRetencionIB = ImprimeCertificadoRetencionIB;
    GanchosImprimeComprobante::imprimeTicketComandera = ImprimeTicketComandera;
    // The PDF-only mode is taken from the shared print data at the time of the call, with false as
    // the answer when that data does not exist.
    GanchosImprimeComprobante::imprimeMovimientoStock = [](const TRComprobante& c) {
        QString pdf;
        ImprimeMovimientoStock(c, DtModComprobantesImpGral && DtModComprobantesImpGral->OnlyPDF, pdf);
    };
    GanchosImprimeComprobante::imprimeEtiquetasBultos = ImprimeEtiquetasBultos;
    // Loads no form itself: the regular form must already be loaded when this runs, unlike the
    // browser's hook below. The resulting PDF name is discarded.
    GanchosImprimeComprobante::imprimeResumenComprobante = [](const TRComprobante& c, quint8 orden, bool soloPdf) {
        QString pdf;
        ImprimeResumenComprobante(c, orden, soloPdf, pdf);
    };
    // The document browser's summary print: the document's own form, then its summary form.
    GanchosComprobantesABM::imprimirResumen = [](int idComprobante) {
        TRComprobante c;
        // An unreadable document ends the hook silently, before any form is loaded.
        if (!LeerComprobante(idComprobante, c))
            return;
        // The result is not checked here because the summary print tests for a loaded form and
        // shows an error when there is none.
        CargaFormularioImpresion(EsComprobanteFE(idComprobante), EsComprobanteConcepto(idComprobante), c.IdPtoVta,
            c.TipoComprobante, 0);
        QString pdf;
        ImprimeResumenComprobante(c, GetOrdenImpresionRenglones(), false, pdf);
    };
    GanchosPAMI::generarPdf = [](int idComprobante, const QString& archivo) {
        QString pdf = archivo;
        // Stricter than the CRM hook: the file must exist on disk, not just have a name.
        return ImprimeComprobanteGuardado(idComprobante, true, pdf) && QFileInfo::exists(pdf);
    };
    RegistroPantallas::Registrar(QStringLiteral("ImprimeComprobantesPeriodo"), [](const QVariant&) {
        ImprimeComprobantesPeriodo(0, QString());
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDatosNumeradores"), [](const QVariant&) {
        AbrirDatosNumeradores();
        return false;
    });
    // The closing message is shown only after the conversion has returned, so an exception would
    // skip it.
    RegistroPantallas::Registrar(QStringLiteral("ActualizaFormulariosImpresion"), [](const QVariant&) {
        ActualizaFormulariosImpresion();
        MsjInfo(QStringLiteral("Conversión de formularios finalizada."));
        return false;
    });
}
