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

void ConsultarProximoNumeroFE(const Conjunto256& clases, const std::function<bool(int clase, int tipo)>& ofrecido)
{
    quint16 idPtoVta = 0;
    if (AbrirPuntosDeVentasMuestra(clases, idPtoVta, GetIdEntidadActiva()) != mrOk || idPtoVta == 0)
        return;
    const int clase = GetIdPtoVtaClase(idPtoVta);
    SetOfTipoComprobante tipos;
    for (int t = 0; t < 256; ++t)
        if (ofrecido(clase, t))
            tipos.incluir(t);
    SetOfEstadoComprobante estados;
    if (AbrirComprobantesTiposEstados(tipos, estados, true, false, false) != mrOk)
        return;
    int tipo = -1;
    for (int t = 0; t < 256 && tipo < 0; ++t)
        if (tipos.contiene(t))
            tipo = t;
    if (tipo < 0)
        return;
    const QString nroPtoVta = GetNroPtoVta(idPtoVta);
    // Export documents are numbered by their own service.
    const int ultimo = SCExportacion.contiene(tipo) ? ConsultarUltNroFEX(idPtoVta, quint16(nroPtoVta.toUInt()), quint8(tipo))
                                                    : ConsultarUltNroFE(idPtoVta, quint16(nroPtoVta.toUInt()), quint8(tipo));
    if (ultimo != 0)
        MsjInfo(QStringLiteral("Proxima ") + GetNombreTipoComp(tipo) + QStringLiteral(" electrónica : ")
            + FormateaNroComprobante(nroPtoVta, QString::number(ultimo + 1)));
}
