/*
 * Prints a saved document on its summary form. The entry point checks the document kind, opens the
 * saved calculation and fills the document's variables; the per-line amounts are then written over
 * them before the result goes to a PDF or to the printer. It depends on global state: the caller
 * must already have loaded the regular form, whose file name is also the base for finding the
 * summary one. The amounts and the file names come from functions that touch none of that state.
 */
#include "ImprimeResumenComprobante.h"

#include "ComprobantesImpGral.h"
#include "DtMod.h"
#include "DtModComprobantesImpGral.h"
#include "DtModComprobantesNumeracion.h"
#include "ImprimeComprobante.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

// A field that is null or not in the record reads as 0, so a missing amount prints as zero instead
// of stopping the print.
double real(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toDouble();
}

void renglonesResumen(const TDtModComprobantesImpGral& dm)
{
    const quint8 decimales = quint8(GetDecimalesPrecios());
    const QString descuento = dm.MyQCompCalc.value(QStringLiteral("PorcDescuento")).toString().trimmed();
    const double cotizacion = real(dm.MyQCompCalc, "CotizacionDivisaComprobante");
    // Line variables are numbered from 1; index 0 is used below for the single document total.
    int k = 1;
    for (const QSqlRecord& r : dm.MyQCompDetCalc) {
        const double sDesc = real(r, "TotalSDescFRM");
        const double porcDesc = real(r, "PorcDescuento");
        const TImportesResumen i = ImportesRenglonResumen(real(r, "TotalxCantCDescFRM"), descuento,
            real(r, "ImporteIVABase"), real(r, "ImporteNetoTotalBase"), real(r, "Cantidad"), cotizacion);
        SetVariableFormulario(QStringLiteral("ImpDescuentoRn"), k, sDesc * porcDesc / 100, decimales);
        SetVariableFormulario(QStringLiteral("PorcDescuentoRn"), k, porcDesc, decimales);
        SetVariableFormulario(QStringLiteral("ImporteUnitSinDescRn"), k, sDesc, decimales);
        SetVariableFormulario(QStringLiteral("ImporteUnitRn"), k, i.unitario, decimales);
        SetVariableFormulario(QStringLiteral("ImporteUnitFinalRn"), k, i.unitario, decimales);
        SetVariableFormulario(QStringLiteral("PorcIVARn"), k, real(r, "PorcAlicuotaIVA"), decimales);
        SetVariableFormulario(QStringLiteral("ImporteTotalRn"), k, i.total, decimales);
        SetVariableFormulario(QStringLiteral("ImporteTotalFinalRn"), k, i.total, decimales);
        ++k;
    }
    SetVariableFormulario(QStringLiteral("TotalComprobante"), 0,
        real(dm.MyQCompCalc, "TotalFinal") * cotizacion, quint8(GetDecimalesImporte()));
}

} // namespace

// Order matters: the discount comes off first and VAT is then added to the discounted amount. With
// a total of 1000, discount "10+5", net 100, VAT 21, quantity 2 and rate 1: 1000 becomes 855, then
// 1034.55 with 21 %, which gives 517.275 per unit.
TImportesResumen ImportesRenglonResumen(double totalRenglon, const QString& descuentoGeneral, double ivaBase,
    double netoBase, double cantidad, double cotizacion)
{
    double t = totalRenglon;
    if (!descuentoGeneral.trimmed().isEmpty()) {
        try {
            t = AplicarDescuentos(descuentoGeneral.trimmed(), t);
        } catch (const std::invalid_argument&) {
            t = totalRenglon;
        }
    }
    t = SumarPorcentaje(t, PorcentajeQueRepresenta(netoBase, ivaBase));
    const double u = DividirSeguro(t, cantidad);
    return { u * cotizacion, t * cotizacion };
}

QString ArchivoFormularioResumen(const QString& archivoFrm)
{
    const QFileInfo f(archivoFrm);
    // QFileInfo reports "." as the path of a bare file name, so that case gets no folder:
    // "factura.frm" gives "factura_Resumen.frm", while "./factura.frm" keeps its "./".
    const QString carpeta
        = f.path() == QLatin1String(".") && !archivoFrm.contains(u'/') ? QString() : f.path() + u'/';
    return ResolverArchivoFormulario(carpeta + f.completeBaseName() + QStringLiteral("_Resumen.frm"));
}

QString ArchivoPdfResumen(const QString& plantilla, const QString& nombreTipo, const QString& base)
{
    QString fija = plantilla;
    fija.replace(u'\\', u'/');
    const int marca = int(fija.indexOf(u'@'));
    if (marca >= 0)
        fija.truncate(marca);
    // With "/pdf/Ventas_@N", cutting at the mark leaves "/pdf/Ventas_" and this step leaves
    // "/pdf/". A text with no separator gives -1 + 1 = 0, so the folder is empty and the result is
    // a relative path.
    fija.truncate(fija.lastIndexOf(u'/') + 1);
    return fija + ParteNombreArchivo(nombreTipo) + u'/' + ParteNombreArchivo(base) + QStringLiteral(".pdf");
}

void ImprimeResumenComprobante(TRComprobante c, quint8 orden, bool soloPdf, QString& archivoPdf)
{
    // Constructed before the first return, so its destructor runs on every way out of the
    // function, early exits included.
    TFinImpresion fin(archivoPdf);
    const quint8 tipo = c.TipoComprobante;
    if (c.IdComprobante == 0 || !SCImprimibles.contiene(tipo))
        return;
    TDtModComprobantesImpGral* dm = CreaDtModComprobantesImpGral();
    dm->OnlyPDF = soloPdf;
    if (!SCImpresionCalc.contiene(tipo))
        return;
    if (!AbrirCalculoComprobante(c.IdComprobante, orden)) {
        MsjError(QStringLiteral("Imposible imprimir comprobante, no se encuentra copia del cálculo."));
        return;
    }
    if (!FormularioCargado) {
        MsjError(QStringLiteral("No determino el formulario previamente."));
        return;
    }
    const QString nombreTipo = GetNombreTipoComp(tipo);
    const QString base = QStringLiteral("Resumen_") + NombreBaseComprobante(c);
    int copias = CopiasTipoCmp(c.IdPtoVta, tipo);
    if (!CopiasComprobante(c, soloPdf, copias))
        return;
    LlenaVariablesComprobante();
    // Must follow the general filling, so that the summary's amounts are the ones left in any
    // variable that both of them set.
    renglonesResumen(*dm);

    const quint8 idPtoVta = quint8(c.IdPtoVta);
    TLlamadaImprimeFormulario l;
    l.titulo = base;
    l.impresora = ImpresoraTipoCmp(idPtoVta, tipo);
    l.multiHoja = true;
    if (soloPdf) {
        // A PDF-only call prints on the form already loaded; the change to the summary form
        // happens further down, for the other calls.
        l.archivoFrm = ArchivoFormularioCargado;
        l.archivoPdf = !archivoPdf.isEmpty() ? archivoPdf : ArchivoPdfPrograma(nombreTipo, base);
        dm->OPDFName = l.archivoPdf;
        RenderizarComprobante(l);
        return;
    }
    ArchivoFormularioCargado = ArchivoFormularioResumen(ArchivoFormularioCargado);
    l.archivoFrm = ArchivoFormularioCargado;
    if (PdfTipoCmp(idPtoVta, tipo))
        l.archivoPdf = ArchivoPdfResumen(RegGetPDFPath(c.IdPtoVta), nombreTipo, base);
    l.previsualizar = PrevisualizaTipoCmp(idPtoVta, tipo);
    // Clamped before narrowing, because a count of 256 would otherwise wrap round to 0 copies.
    l.copias = quint8(qBound(0, copias, 255));
    RenderizarComprobante(l);
}
