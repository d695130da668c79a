#include "ImprimeVarias.h"

#include "ComprobantesImpGral.h"
#include "DtModComprobantesImpGral.h"
#include "ImpresionesVarias.h"
#include "ImprimeComprobante.h"
#include "ZtWinReg.h"

namespace {

void previsualizar(const QString& titulo)
{
    TLlamadaImprimeFormulario l;
    l.titulo = titulo;
    l.archivoFrm = ArchivoFormularioCargado;
    l.previsualizar = true;
    l.copias = 1;
    l.impresora = ZtWinReg ? ZtWinReg->WRegGetPrinterIndex(1) : 0;
    RenderizarComprobante(l);
}

void terminar(bool liberarDatos)
{
    FormularioCargado = false;
    ArchivoFormularioCargado.clear();
    if (liberarDatos)
        LiberaDtModComprobantesImpGral();
}

void imprimir(TPreparacionImpresion preparacion, const QString& titulo)
{
    if (preparacion == TPreparacionImpresion::Detener)
        return;
    if (preparacion == TPreparacionImpresion::Imprimir)
        previsualizar(titulo);
    terminar(true);
}

} // namespace

void ImprimeOrdenProduccion(int idComprobante)
{
    QString titulo;
    const TPreparacionImpresion p = PreparaOrdenProduccion(idComprobante, titulo);
    imprimir(p, titulo);
}

void ImprimeChequePropio(int idCheque)
{
    QString titulo;
    const TPreparacionImpresion p = PreparaChequePropio(idCheque, titulo);
    imprimir(p, titulo);
}

void ImprimeCarta(const TRComprobante& c, const TRLugarEntrega& lugar, quint8 carta, bool pdf, QString& archivoPdf)
{
    Q_UNUSED(pdf);
    archivoPdf.clear();
    previsualizar(PreparaCarta(c, lugar, carta));
    terminar(false);
}
