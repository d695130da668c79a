#include "OrdenDePagoSinAplicar.h"

#include "ConsultaSQL.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesConsultas.h"
#include "DtModCuentas.h"
#include "Registros.h"
#include "qmkNumero.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("AplicarOrdenDePagoSinAplicar");

} // namespace

TResultadoOrdenSinAplicar AplicarOrdenDePagoAComprobante(int idOrden, int idComprobante, double* sinAplicar)
{
    if (sinAplicar)
        *sinAplicar = 0;
    if (idOrden == 0 || idComprobante == 0 || !HayConexionPrograma())
        return TResultadoOrdenSinAplicar::Error;
    TResultadoOrdenSinAplicar resultado = TResultadoOrdenSinAplicar::Error;
    double disponible = 0;
    const bool hecho = EjecutaTransaccion(kPropietario, [&] {
        resultado = TResultadoOrdenSinAplicar::Error;
        // The order's row first: a second purchase applying the same order waits here, and reads
        // the unapplied part only after the first one committed. The order's row is also written
        // below, so on a cluster the two meet at commit as well.
        {
            ConsultaSQL q(kPropietario, QStringLiteral("MyQOrden"));
            if (!q.ejecutar(QStringList { QStringLiteral("SELECT Id_Comprobante FROM Facturas"),
                    QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idOrden),
                    QStringLiteral("FOR UPDATE;") }))
                return false;
            if (!q.siguiente())
                return false;
        }
        disponible = GetSaldoSinAplicarCobroPago(idOrden);
        TRComprobante c;
        TRComprobante orden;
        if (!LeerComprobante(idComprobante, c) || !LeerComprobante(idOrden, orden))
            return false;
        if (RedondearStr(2, c.Total) > RedondearStr(2, disponible)) {
            resultado = TResultadoOrdenSinAplicar::Insuficiente;
            return false;
        }
        const TResultadoImputacion r = ImputaComprobanteAfectado(idOrden, idComprobante, c.Total);
        if (r != TResultadoImputacion::Imputado) {
            if (EsImputacionRechazada(r))
                resultado = TResultadoOrdenSinAplicar::Insuficiente;
            return false;
        }
        // Paid today, whatever the order's date.
        if (!SetEstadoComprobante(idComprobante, 1) || !SetSaldoComprobante(idComprobante, 0))
            return false;

        QString concepto
            = (orden.Concepto + u' ' + GetNombreAbrevYNroComprobante(idComprobante) + u' ').left(80);
        if (RedondearStr(2, GetSaldoSinAplicarCobroPago(idOrden)) == 0)
            concepto = ReemplazarTexto(concepto, QStringLiteral("Pago a Cuenta"), QString());
        orden.Concepto = concepto;
        if (!ActualizaComprobante(orden) || !ActualizarConceptoCCEmpre(idOrden, orden.Concepto))
            return false;
        resultado = TResultadoOrdenSinAplicar::Aplicada;
        return true;
    });
    if (sinAplicar)
        *sinAplicar = disponible;
    if (!hecho && resultado == TResultadoOrdenSinAplicar::Aplicada)
        resultado = TResultadoOrdenSinAplicar::Error;
    return resultado;
}

QString TextoOrdenInsuficiente(int idOrden, double sinAplicar, int idComprobante, double total)
{
    return QStringLiteral("La parte sin imputar del ") + GetNombreAbrevYNroComprobante(idOrden)
        + QStringLiteral(" : ") + TextoImporte(sinAplicar) + u'\n'
        + QStringLiteral("este es insuficiente para cubrir el total de ")
        + GetNombreAbrevYNroComprobante(idComprobante) + u' ' + TextoImporte(total);
}
