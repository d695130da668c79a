#include "ProximoNumeroFE.h"

#include "ComprobantesFEX.h"
#include "ComprobantesTiposEstados.h"
#include "ConsultasFE.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesNumeracion.h"
#include "PuntosDeVentasMuestra.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

bool ElegirPtoVtaYTipoFE(
    const Conjunto256& clases, const std::function<bool(int clase, int tipo)>& ofrecido, int& idPtoVta, int& tipo)
{
    quint16 elegido = 0;
    if (AbrirPuntosDeVentasMuestra(clases, elegido, GetIdEntidadActiva()) != mrOk || elegido == 0)
        return false;
    const int clase = GetIdPtoVtaClase(elegido);
    SetOfTipoComprobante tipos;
    for (int t = 0; t < 256; ++t)
        if (ofrecido(clase, t))
            tipos.incluir(t);
    SetOfEstadoComprobante estados;
    if (AbrirComprobantesTiposEstados(tipos, estados, true, false, false) != mrOk)
        return false;
    for (int t = 0; t < 256; ++t)
        if (tipos.contiene(t)) {
            idPtoVta = elegido;
            tipo = t;
            return true;
        }
    return false;
}

bool TipoConsultableFE(int clase, int t)
{
    if (clase == 5)
        return t == 44 || t == 45 || t == 46;
    return ((SCFacturasVenta.contiene(t) || SCNCreditoVenta.contiene(t) || SCNDebitoVenta.contiene(t)) && t != 2
               && t != 86 && t != 87)
        || SCExportacion.contiene(t) || SCCompras.contiene(t);
}

void ConsultarProximoNumeroFE(const Conjunto256& clases, const std::function<bool(int clase, int tipo)>& ofrecido)
{
    int idPtoVta = 0;
    int tipo = 0;
    if (!ElegirPtoVtaYTipoFE(clases, ofrecido, idPtoVta, tipo))
        return;
    const QString nroPtoVta = GetNroPtoVta(idPtoVta);
    // Export documents are numbered by their own service.
    const int ultimo = SCExportacion.contiene(tipo) ? ConsultarUltNroFEX(idPtoVta, quint16(nroPtoVta.toUInt()), quint8(tipo))
                                                    : ConsultarUltNroFE(idPtoVta, quint16(nroPtoVta.toUInt()), quint8(tipo));
    if (ultimo != 0)
        MsjInfo(QStringLiteral("Proxima ") + GetNombreTipoComp(tipo) + QStringLiteral(" electrónica : ")
            + FormateaNroComprobante(nroPtoVta, QString::number(ultimo + 1)));
}
