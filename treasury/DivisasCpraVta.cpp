#include "DivisasCpraVta.h"

#include "DtMod.h"
#include "DtModCaja.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModDivisas.h"
#include "Registros.h"
#include "TesoreriaSQL.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QTime>

namespace {

const QString kPropietario = QStringLiteral("FrmDivisasCpraVta");
constexpr quint8 kTipoRetiro = 108;
constexpr quint8 kTipoAporte = 109;
constexpr quint8 kMovCajaDivisas = 3;

struct TParte {
    quint8 tipo;
    QString descripcion;
    double total;
    QChar divisa;
    double cotizacion;
    double importe;
    QChar rubro;
};

bool GrabaParte(const TParte& parte, const QDateTime& fecha, const QTime& hora, int& id)
{
    TRComprobante c;
    InicRComprobante(c);
    TREmpresa sinEmpresa;
    LimpiaREmpresa(sinEmpresa);
    if (!GetProxNroComprobante(sinEmpresa, parte.tipo, c))
        return false;
    c.Fecha = fecha.date();
    c.Hora = hora;
    c.FechaPago = fecha.date();
    c.FechaRecibido = fecha.date();
    c.IdUsuario = UsuarioActivo.IdUsuario;
    c.NombreEmpresa = parte.descripcion.left(40);
    c.SubTotal = parte.total;
    c.Total = parte.total;
    c.Divisa = parte.divisa;
    c.CotizacionDivisa = parte.cotizacion;
    if (!InsertaComprobante(c))
        return false;
    TRMovCaja mov;
    if (!InicMovCajaDeComprobante(c, parte.rubro, mov))
        return false;
    mov.Detalle = parte.descripcion;
    mov.Divisa = parte.divisa;
    mov.Cotizacion = parte.cotizacion;
    mov.Importe = parte.importe;
    mov.TipoRubroCaja = QString(parte.rubro);
    mov.TipoMovCaja = kMovCajaDivisas;
    if (!InsertaCaja(mov))
        return false;
    id = c.IdComprobante;
    return true;
}

} // namespace

double TotalCpraVtaDivisa(double cantidad, double cotizacion)
{
    return cantidad * cotizacion;
}

double CantidadCpraVtaDivisa(double total, double cotizacion)
{
    return cotizacion == 0 ? 0 : total / cotizacion;
}

bool RegistrarCpraVtaDivisa(const TRCpraVtaDivisa& op, int& idRetiro, int& idAporte)
{
    idRetiro = idAporte = 0;
    const QChar base = DivisaSucursal();
    if (op.Divisa == base) {
        MsjError(QStringLiteral("No se puede Comprar/Vender la Divisa Base del Sistema"));
        return false;
    }
    const QString simboloBase = NombreAbrDivisa(base);
    const double cotizacionBase = CotizacionDivisa(base);
    const QString formato = GetFormatoImporte();
    const QString cantidad = FormatFloat(formato, op.Cantidad);
    const QString cotizacion = FormatFloat(formato, op.Cotizacion);
    TParte retiro;
    TParte aporte;
    if (op.Compra) {
        retiro = { kTipoRetiro,
            QStringLiteral("Ret. %1 por CprDiv %2 %3 Cotiz:%4").arg(simboloBase, op.Simbolo, cantidad, cotizacion),
            op.Total, base, cotizacionBase, -op.Total, u'R' };
        aporte = { kTipoAporte, QStringLiteral("Compra Divisa %1 %2 Cotiz:%3").arg(op.Simbolo, cantidad, cotizacion),
            op.Cantidad, op.Divisa, op.Cotizacion, op.Cantidad, u'S' };
    } else {
        retiro = { kTipoRetiro, QStringLiteral("Ret. %1 por VtaDiv %2 Cotiz:%3").arg(op.Simbolo, cantidad, cotizacion),
            op.Cantidad, op.Divisa, op.Cotizacion, -op.Cantidad, u'K' };
        aporte = { kTipoAporte, QStringLiteral("Venta Divisa %1 %2 Cotiz:%3").arg(op.Simbolo, cantidad, cotizacion),
            op.Total, base, cotizacionBase, op.Total, u'A' };
    }
    const QDateTime fecha = GetFechaHoraServidor();
    const QTime hora = QTime::currentTime();
    int r = 0;
    int a = 0;
    const bool ok = Tesoreria::EnTransaccion(kPropietario, [&] {
        return GrabaParte(retiro, fecha, hora, r) && GrabaParte(aporte, fecha, hora, a);
    });
    if (!ok) {
        MsjError(QStringLiteral("Operación Cancelada."));
        return false;
    }
    idRetiro = r;
    idAporte = a;
    return true;
}
