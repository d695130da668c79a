/*
 * Fills one Z record through a chain of dialogs: date, number with its point of sale, total and
 * VAT rate. Nothing is stored before the last answer, so leaving any dialog drops the whole entry.
 */
#include "CajaCierreExterno.h"

#include "CajaOperaciones.h"
#include "DlgFecha.h"
#include "DlgNroCompLegalPtsVtas.h"
#include "DlgTasaIVA.h"
#include "DtMod.h"
#include "DtModComprobantesNumeracion.h"
#include "FloatDlg.h"
#include "Registros.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

void RegistrarCierreZExterno()
{
    TRCierreZExterno z;
    z.Fecha = GetFechaHoraServidor().date();
    if (AbrirDlgFecha(QStringLiteral("Fecha del Cierre Z"), z.Fecha) != mrOk)
        return;
    if (!AbrirDlgNroCompLegalPtsVtas(GetNombreTipoComp(kTipoCierreZ), true, kTipoCierreZ, z.Numero, z.NroPtoVta, z.IdPtoVta))
        return;
    // Checked before the amount is asked, so a number already used at that point of sale ends the
    // entry early.
    if (ExisteNroComprobante(z.IdPtoVta, kTipoCierreZ, z.Numero, false)) {
        MsjError(QStringLiteral("El CierreZ %1, ya Existe").arg(z.Numero));
        return;
    }
    // A total of zero counts as a cancel.
    if (AbrirFloatDlg(QStringLiteral("Indique el Monto Total del Cierre Z"), false, 2, z.Total) != mrOk || z.Total == 0)
        return;
    quint8 tasa = 5;
    if (!AbrirDlgTasaIVA(QStringLiteral("Alicuota de IVA"), tasa))
        return;
    z.IdTasaIVA = tasa;
    z.PorcIVA = GetPorcIVA(tasa);
    TRComprobante doc;
    if (!RegistrarCierreZExterno(z, doc))
        return;
    MsjInfo(QStringLiteral("Se generado el Cierre Z %1-%2").arg(doc.NroPtoVta, doc.NroComprobante));
}
