#include "RecuperarComprobanteAFIP.h"

#include "Acciones.h"
#include "ConsultasFE.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModWsFE.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "FacturarXParametro.h"
#include "FrmFacturador.h"
#include "IntDlg.h"
#include "ProximoNumeroFE.h"
#include "Registros.h"
#include "TiposComprobantes.h"
#include "WSFEv1.h"
#include "qmkMensajes.h"

namespace {

const QString kConcepto = QStringLiteral("Error AFIP - Comprobante duplicado");

// The editor's draft must carry the queried point of sale and type: the point of sale the user
// chose holds over the editor's defaults, but a different type stops the recovery (the agency's
// CAE and number belong to the queried type).
bool cabeceraComoLaConsultada(TEditorFacturador& ed, int idPtoVta, int tipo)
{
    if (ed.LeerCabecera().IdPtoVta != idPtoVta)
        ed.CambiarPtoVta(idPtoVta);
    const TRCabeceraTmp cab = ed.LeerCabecera();
    if (cab.IdPtoVta != idPtoVta) {
        MsjError(QStringLiteral("El comprobante no puede generarse en el punto de venta ") + GetNroPtoVta(idPtoVta)
            + QStringLiteral(". No se ha recuperado el comprobante."));
        return false;
    }
    if (cab.Tipo != tipo) {
        MsjError(QStringLiteral("El comprobante consultado es ") + GetNombreTipoComp(tipo) + QStringLiteral(", pero para ")
            + cab.EmpresaNombre + QStringLiteral(" se generaría ") + GetNombreTipoComp(cab.Tipo)
            + QStringLiteral(".\nNo se ha recuperado el comprobante."));
        return false;
    }
    return true;
}

} // namespace

qint64 RecuperarComprobanteFE(int idPtoVta, int tipo, const std::function<bool(qint64& numero)>& pedirNumero)
{
    qint64 numero = 1;
    ComprobanteConsultadoFE c;
    for (;;) {
        if (!pedirNumero(numero))
            return 0;
        if (ExisteNroComprobante(idPtoVta, tipo, QString::number(numero).rightJustified(8, u'0'), true))
            continue;
        const ConsultaComprobanteFE r = ConsultarComprobanteAFIP(idPtoVta, tipo, numero, c);
        if (r == ConsultaComprobanteFE::SinConexion)
            return 0;
        if (r == ConsultaComprobanteFE::Hallado)
            break;
    }

    // The customer: the company of the document number, or the branch's default invoicing customer
    // for a document without one.
    const qint64 idDefecto = DtMod ? DtMod->Sucursal(QStringLiteral("Id_ClientePorDefault")).toLongLong() : 0;
    if (c.docNro == 0 && idDefecto == 0) {
        MsjError(QStringLiteral("La factura a recuperar no tiene Numero de documento y tampoco existe en el sistema un "
                                "cliente de facturacion por default"));
        RegistroPantallas::Abrir(QStringLiteral("AbrirDatosCondicionesDeFacturacion"));
        return 0;
    }
    TRComprobante comp;
    InicRComprobante(comp);
    TREmpresa empresa;
    if (c.docNro != 0 && LeerEmpresa(LeerEmpXCUIT, QString::number(c.docNro), empresa))
        CopiaEmpresaAComprobante(empresa, comp);
    else if (c.docNro == 0 && LeerEmpresa(LeerEmpXId, idDefecto, empresa)) {
        CopiaEmpresaAComprobante(empresa, comp);
        comp.TipoDoc = quint8(c.docTipo);
    } else {
        MsjError(QStringLiteral("No se encuentra ninguna empresa con el documento/CUIT : ") + QString::number(c.docNro));
        return 0;
    }

    comp.IdPtoVta = idPtoVta;
    comp.Fecha = QDate::fromString(c.cbteFch, QStringLiteral("yyyyMMdd"));
    comp.FechaLibroIVA = comp.Fecha;
    comp.IdVendedor = GetIdVendedorDeEmpresa(int(comp.IdEmpresa));
    comp.Concepto = kConcepto;
    TARCompDetalle lineas {};
    TRCompDetalle& linea = lineas[0];
    linea.IdArticulo = 0;
    linea.CodigoArticulo = QStringLiteral("ERRORAFIP");
    linea.DescripcionArticulo = kConcepto;
    linea.Cantidad = 1;
    const bool conIVA = DtMod && DtMod->SucursalBool(QStringLiteral("PreciosConIVAEnFactura"));
    linea.Precio = conIVA || SCLetraB.contiene(tipo) || SCLetraC.contiene(tipo) ? c.impTotal : c.impNeto;

    qint64 id = 0;
    bool detenido = false;
    const bool guardado = FacturarExpressXParametro(
        TFFactArticulos, comp, lineas, false, QString(), id, [&](TEditorFacturador& ed) {
            detenido = !cabeceraComoLaConsultada(ed, idPtoVta, tipo);
            return !detenido;
        });
    if (!guardado || id == 0) {
        // A stop of the check above has said why.
        if (!detenido)
            MsjError(QStringLiteral("Error al Recuperar CAE"));
        return 0;
    }
    if (!GrabarAprobacionFE(id, c.cae, QDate::fromString(c.vencimiento, QStringLiteral("yyyyMMdd")), numero)) {
        MsjError(QStringLiteral("Error al Recuperar CAE"));
        return id;
    }

    if (ConfirmaSiNo(QStringLiteral("Se ha recuperado el comprobante : ") + GetNombreAbrevYNroComprobante(int(id))
            + QStringLiteral("\nDesea realizar la Nota de Credito correspondiente ?"))) {
        TRComprobante recuperado;
        if (LeerComprobante(int(id), recuperado)) {
            qint64 idNota = 0;
            FacturarXParametro(TFNCreArticulos, recuperado, true, true, true, TRFormaPago {}, idNota);
        }
    }
    return id;
}

void RecuperarComprobanteAFIP()
{
    if (DtMod)
        DtMod->RefrescaSucursal();
    Conjunto256 clases;
    clases.incluir(4);
    clases.incluir(5);
    int idPtoVta = 0;
    int tipo = 0;
    if (!ElegirPtoVtaYTipoFE(clases, TipoConsultableFE, idPtoVta, tipo))
        return;
    RecuperarComprobanteFE(idPtoVta, tipo, [](qint64& numero) {
        int valor = 1;
        if (AbrirIntDlg(QStringLiteral("Indique numero de comprobante a Recuperar"), valor) != mrOk)
            return false;
        numero = valor;
        return true;
    });
}
