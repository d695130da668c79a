#include "ComprobantesUi.h"

#include "Acciones.h"
#include "ComprobanteDetalle.h"
#include "ComprobantesMuestra.h"
#include "ComprobantesSucursalYNumero.h"
#include "ComprobantesTiposEstados.h"
#include "DtModComprobantesConsultas.h"
#include "EmpresasCodigo.h"
#include "PuntosDeVentasMuestra.h"
#include "SucursalesConf.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

namespace {

// Comprobantes > Muestra: kinds and states, then the browser over them; a chosen document opens in
// the viewer. Runs until the kinds are cancelled.
bool MuestraComprobantes()
{
    for (;;) {
        SetOfTipoComprobante tipos;
        SetOfEstadoComprobante estados;
        if (AbrirComprobantesTiposEstados(tipos, estados, true, true, true) != mrOk)
            return false;
        TRComprobante c;
        LimpiaRComprobante(c);
        if (AbrirComprobantesMuestra(QString(), false, false, c, estados, tipos, 0) == mrOk)
            RegistroPantallas::Abrir(QStringLiteral("AbrirComprobantesABM"), c.IdComprobante);
    }
}

// The lines of one document given by kind, point of sale and number (of the company, for
// purchases). Any step cancelled ends it.
bool DetallePorNumero(const SetOfTipoComprobante& permitidos, bool compra)
{
    TREmpresa empresa;
    LimpiaREmpresa(empresa);
    if (compra
        && AbrirEmpresasCodigo(QStringLiteral("Comprobantes de Empresa"), empresa, false,
               SetOfClasesEmpresas { '*' })
            != mrOk)
        return false;
    SetOfTipoComprobante tipos = permitidos;
    SetOfEstadoComprobante estados;
    if (AbrirComprobantesTiposEstados(tipos, estados, true, false, false) != mrOk || tipos.estaVacio())
        return false;
    quint16 idPtoVta = 0;
    QString ptoVta;
    QString numero;
    if (AbrirComprobantesSucursalYNumero(!compra, idPtoVta, ptoVta, numero) != mrOk)
        return false;
    TRComprobante c;
    GetIdComprobanteEmpresaXNro(ConjuntoPrimero(tipos), compra ? empresa.IdEmpresa : 0, ptoVta, c, numero);
    AbrirComprobanteDetalle(c);
    return true;
}

} // namespace

void RegistrarComprobantesUi()
{
    GanchosSelectores::elegirPuntoDeVenta = [](qint64 idEntidad, int& idPtoVta) {
        quint16 id = 0;
        const int resultado = AbrirPuntosDeVentasMuestra(Conjunto256 {}, id, idEntidad);
        idPtoVta = id;
        return resultado;
    };
    RegistroPantallas::Registrar(
        QStringLiteral("ActCompMuestraExecute"), [](const QVariant&) { return MuestraComprobantes(); });
    RegistroPantallas::Registrar(QStringLiteral("ActArticuloMuestraVentasXCompExecute"),
        [](const QVariant&) { return DetallePorNumero(SCVentas, false); });
    RegistroPantallas::Registrar(QStringLiteral("ActArticuloMuestraComprasXCompExecute"),
        [](const QVariant&) { return DetallePorNumero(SCCompras, true); });
}
