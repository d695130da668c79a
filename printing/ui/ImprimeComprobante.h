#pragma once
// The one entry through which a saved document is printed, previewed or written to PDF: it reads
// the document's snapshot, fills the print variables, takes copies, printer, preview and PDF file
// from the point of sale's settings and hands the loaded form to the renderer. The caller loads
// the document's form first; every call ends with no form loaded.

#include "Registros.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

// The kinds with a print of their own. Each is empty until its print exists; an empty one prints
// nothing.
namespace GanchosImprimeComprobante {
extern std::function<void(const TRComprobante& c)> imprimeCertificadoRetencion;
extern std::function<void(const TRComprobante& c)> imprimeCertificadoRetencionIB;
extern std::function<void(const TRComprobante& c)> imprimeMovimientoStock;
extern std::function<void(const TRComprobante& c)> imprimeComprobanteRecibo;
extern std::function<void(const TRComprobante& c)> imprimeTicketComandera;
extern std::function<void(const TRComprobante& c)> imprimeEtiquetasBultos;
extern std::function<void(const TRComprobante& c, quint8 orden, bool soloPdf)> imprimeResumenComprobante;
} // namespace GanchosImprimeComprobante

// The branch's order of document lines: "Renglones", "Codigo", "Cantidad", "Descripcion" and
// "Importe" give 0 to 4, compared exactly; anything else 0.
quint8 GetOrdenImpresionRenglones();
quint8 OrdenImpresionDeTexto(const QString& texto);

void ImprimeComprobante(TRComprobante c, quint8 orden, bool soloPdf, QString& archivoPdf);

// The PDF template with its placeholders replaced. Every value is cleaned as one file-name part (a
// value of dots only is left out), so no value adds a folder; "\" and "/" both separate folders.
struct TValoresPlantillaPDF {
    QDate fechaActual;
    QString nombreEmisor;
    QString nombreFantasiaEmisor;
    QString cuitEmisor;
    QString codigoCliente;
    QString nombreCliente;
    QDate fecha;
    QDate vence;
    QString tipo;
    QString numero;
    QString concepto;
};
QString ExpandirPlantillaPDF(const QString& plantilla, const TValoresPlantillaPDF& v);
// The value as one part of a file name; empty when nothing valid is left.
QString ParteNombreArchivo(const QString& valor);

// What the renderer is asked to do. Tests record the calls instead of rendering; an empty function
// gives the renderer back.
struct TLlamadaImprimeFormulario {
    QString titulo;
    QString archivoFrm;
    QString archivoPdf;
    bool previsualizar = false;
    quint8 copias = 0;
    quint8 impresora = 0;
};
void FijarImprimeFormularioComprobantes(std::function<void(const TLlamadaImprimeFormulario&)> f);

// A stored document by id: reads it, loads its form (the variant is the withholding certificate's
// province) and prints it. In PDF-only mode the file is archivoPdf (or the default name), which
// holds the PDF written on return. False when the document cannot be read.
bool ImprimeComprobanteGuardado(int idComprobante, bool soloPdf, QString& archivoPdf, quint8 variante = 0);
