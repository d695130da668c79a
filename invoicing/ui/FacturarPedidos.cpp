#include "FacturarPedidos.h"

#include "ComprobantesMuestra.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "FrmFacturador.h"
#include "FrmPrincipal.h"
#include "PuntosDeVentasMuestra.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <exception>

namespace {

constexpr quint8 kEstadoNoFacturado = 8;
constexpr quint8 kEstadoFacturado = 7;

void generado(qint64 idNuevo, int idBase)
{
    MsjInfo(QStringLiteral("Se ha generado la ") + GetNombreYNroComprobante(int(idNuevo)) + QStringLiteral(" correctamente."));
    if (LeerIniSI(SeccionIni(), QStringLiteral("EsRuvek")))
        SetEstadoComprobante(idBase, kEstadoFacturado);
}

// The dialogs opened next belong to the main window again.
void devolverPropietario()
{
    FormPropietario = FrmPrincipal;
    if (QWidget* w = QApplication::activeWindow())
        w->raise();
}

QString proximoNumero(int idPtoVta, int tipo)
{
    return GetNroPtoVta(idPtoVta).rightJustified(4, u'0') + u'-'
        + QString::number(GetProxNroPtoVtaTipo(idPtoVta, tipo)).rightJustified(8, u'0');
}

} // namespace

bool FacturarPedidosExpress()
{
    int hechas = 0;
    for (;;) {
        TRComprobante c;
        if (AbrirComprobantesMuestra(QStringLiteral("Seleccione un comprobante para Facturar"), true, true, c,
                SetOfEstadoComprobante { kEstadoNoFacturado }, SetOfTipoComprobante { 6, 22 }, 0)
                != mrOk
            || c.IdComprobante == 0)
            return false;
        if (!LeerComprobante(c.IdComprobante, c))
            continue;
        if (!ConfirmaSiNo(QStringLiteral("Seguro de facturar el ") + GetNombreYNroComprobante(c.IdComprobante)
                + QStringLiteral(" ?.")))
            continue;
        const int ptoGral = GetIdPtoVtaDefaultFacturacionGral();
        // Every tenth invoice of a hand-written book the user checks the printed numbers.
        if (hechas == 10 && GetIdPtoVtaClase(ptoGral) == 1) {
            MsjInfo(QStringLiteral("Asegúrese la correlatividad y concordancia \rentre el próximo comprobante físico y "
                                   "el próximo número en sistema :\rFactura A : ")
                + proximoNumero(ptoGral, 12) + QStringLiteral("\rFactura B : ") + proximoNumero(ptoGral, 13));
            hechas = 0;
        }
        quint16 pto = quint16(c.IdPtoVta);
        if (AbrirPuntosDeVentasMuestra(Conjunto256 {}, pto, GetIdEntidadActiva()) != mrOk || pto == 0)
            continue;
        c.IdPtoVta = pto;
        try {
            qint64 id = 0;
            FacturarXParametro(TFFactArticulos, c, false, false, true, TRFormaPago {}, id);
            devolverPropietario();
            ++hechas;
            if (id != 0)
                generado(id, c.IdComprobante);
        } catch (const std::exception&) {
            MsjError(QStringLiteral("Se produjo un error durante la operación. ActFactExpressPedidosPresup"));
        }
    }
}

bool PedidosAComprobante(TFacturador tipo, bool repetir)
{
    do {
        TRComprobante c;
        if (AbrirComprobantesMuestra(QStringLiteral("Seleccione un Pedido"), true, true, c,
                SetOfEstadoComprobante { kEstadoNoFacturado }, SetOfTipoComprobante { 6 }, 0)
                != mrOk
            || c.IdComprobante == 0 || !LeerComprobante(c.IdComprobante, c))
            return false;
        TREmpresa e;
        if (LeerEmpresa(LeerEmpXId, c.IdEmpresa, e) && GanchosEmpresasCodigo::mostrarMensajesEmpresa)
            GanchosEmpresasCodigo::mostrarMensajesEmpresa(e);
        qint64 id = 0;
        FacturarXParametro(tipo, c, false, true, true, TRFormaPago {}, id);
        FormPropietario = FrmPrincipal;
        if (!repetir || id == 0)
            return id != 0;
        generado(id, c.IdComprobante);
    } while (true);
}
