#include "ImprimeComprobantesPeriodo.h"

#include "ComprobantesImpGral.h"
#include "ComprobantesPeriodoDatos.h"
#include "ComprobantesTiposEstados.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "FechaDesdeHasta.h"
#include "ImpresionesVarias.h"
#include "ImprimeComprobante.h"
#include "IntDlg.h"
#include "PuntosDeVentasMuestra.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

TDialogosImpresionMasiva& dialogosFijados()
{
    static TDialogosImpresionMasiva d;
    return d;
}

bool elegirTiposEstados(SetOfTipoComprobante& tipos, SetOfEstadoComprobante& estados)
{
    if (dialogosFijados().tiposEstados)
        return dialogosFijados().tiposEstados(tipos, estados);
    return AbrirComprobantesTiposEstados(tipos, estados, true, true, true) == mrOk;
}

bool elegirPeriodo(QDate& desde, QDate& hasta)
{
    if (dialogosFijados().periodo)
        return dialogosFijados().periodo(desde, hasta);
    return AbrirFechaDesdeHasta(QStringLiteral("Seleccione un período"), desde, hasta) == mrOk;
}

bool elegirPuntoDeVenta(quint16& idPtoVta)
{
    if (dialogosFijados().puntoDeVenta)
        return dialogosFijados().puntoDeVenta(idPtoVta);
    return AbrirPuntosDeVentasMuestra(Conjunto256(), idPtoVta, GetIdEntidadActiva()) == mrOk;
}

bool elegirCopias(int& copias)
{
    if (dialogosFijados().copias)
        return dialogosFijados().copias(copias);
    return AbrirIntDlg(QStringLiteral("Copias"), copias) == mrOk;
}

bool elegirImpresora(quint8& impresora)
{
    if (dialogosFijados().impresora)
        return dialogosFijados().impresora(impresora);
    QPrinter printer;
    QPrintDialog dialogo(&printer);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // The renderer takes printers by their position in the system's list (the first one for a
    // position it does not have).
    const qsizetype i = QPrinterInfo::availablePrinterNames().indexOf(printer.printerName());
    impresora = quint8(i < 0 || i > 255 ? 0 : i);
    return true;
}

} // namespace

void FijarDialogosImpresionMasiva(const TDialogosImpresionMasiva& dialogos)
{
    dialogosFijados() = dialogos;
}

void ImprimeComprobantesPeriodo(quint8 tipo, const QString& ids)
{
    const std::optional<QString> dada = ListaIdsEnterosOAviso(ids);
    if (!dada)
        return;
    QString lista = *dada;
    const bool elegir = lista.isEmpty();

    SetOfTipoComprobante tipos = SCFacturasVenta;
    SetOfEstadoComprobante estados;
    quint16 idPtoVta = 0;
    int copias = 1;
    const QDate hoy = GetFechaHoraServidor().date();
    QDate desde = PrimerDiaDelMes(hoy);
    QDate hasta = UltimoDiaDelMes(hoy);
    if (elegir) {
        if (!elegirTiposEstados(tipos, estados) || !elegirPeriodo(desde, hasta) || !elegirPuntoDeVenta(idPtoVta)
            || !elegirCopias(copias))
            return;
        tipo = ConjuntoPrimero(tipos);
    }
    TAjustesCorridaImpresion ajustes;
    if (!elegirImpresora(ajustes.impresora))
        return;
    ajustes.copias = copias;
    const TCorridaImpresion corrida(ajustes);

    if (elegir) {
        SetOfTipoComprobante delTipo;
        delTipo.incluir(tipo);
        QString encontrados;
        if (GetIdsComprobantes(0, delTipo, estados, desde, hasta, encontrados) == 0)
            return;
        const std::optional<QString> enteros = ListaIdsEnteros(encontrados);
        if (!enteros || enteros->isEmpty())
            return;
        lista = *enteros;
    }
    const QList<int> comprobantes = IdsComprobantesAImprimir(lista, idPtoVta);
    if (comprobantes.isEmpty()) {
        MsjInfo(QStringLiteral("No se encontraron Comprobantes;"));
        return;
    }
    const quint8 orden = GetOrdenImpresionRenglones();
    int impresos = 0;
    for (const int id : comprobantes) {
        TRComprobante c;
        if (!LeerComprobante(id, c))
            continue;
        if (!CargaFormularioImpresion(EsComprobanteFE(id), EsComprobanteConcepto(id), c.IdPtoVta, c.TipoComprobante, 0))
            continue;
        QString pdf;
        ImprimeComprobante(c, orden, false, pdf);
        ++impresos;
    }
    if (impresos > 0)
        MsjInfo(QStringLiteral("( ") + QString::number(impresos) + QStringLiteral(" ) Comprobantes enviados a la cola de Impresión."));
}
