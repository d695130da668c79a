#include "MovimientosEmpresa.h"

#include "ClasesEmpresas.h"
#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkFecha.h"

namespace GanchosMovimientosEmpresa {
std::function<SetOfTipoComprobante()> tiposVisibles;
std::function<void(qint64 idComprobante)> abrirComprobante;
} // namespace GanchosMovimientosEmpresa

namespace {

const QString kPropietarioMov = QStringLiteral("FrmArticulosMuestraMovXEmpresa");
const QString kPropietarioVerif
    = QStringLiteral("FrmEmpresasRptVerificacionSaldosCtaCteContraSaldosComprobantes");

constexpr quint8 kEstadoImpago = 2;

std::optional<double> opcional(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// The open balance of the company's unpaid documents of those kinds.
QString saldoComprobantes(const SetOfTipoComprobante& tipos, const QString& alias)
{
    return QStringLiteral("  (SELECT SUM(F.Saldo) FROM Facturas AS F\n"
                          "    WHERE (F.CodigoEmpresa = E.Codigo)AND(F.TipoComprobante IN (")
        + ConjuntoBytesATexto(tipos) + QStringLiteral("))\n      AND(F.Saldo <> 0)AND(F.Estado = ")
        + QString::number(kEstadoImpago) + QStringLiteral(")) AS ") + alias;
}

} // namespace

QString SqlMovimientosEmpresa(int idEmpresa, const QDate& desde, const QDate& hasta)
{
    QStringList sql {
        QStringLiteral("SELECT V.Id_Comprobante, V.Fecha, V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        QStringLiteral("  V.PrecioCosto, V.Precio, GetNombreAbrDivisa(V.Divisa) AS DivisaAbrev, V.CotizacionDivisa,"),
        QStringLiteral("  V.PrecioCosto*V.Cantidad AS CostoTotal,"),
        QStringLiteral("  AplicarDescuentosVenta(V.Precio, V.Descuento, V.DescuentoTotal)*V.Cantidad AS PrecioTotal,"),
        QStringLiteral("  GetNombreAbrevComprobante(V.TipoComprobante) AS TipoCompABrev,"),
        QStringLiteral("  zttables.GetNroComprobanteLegalQel(F.NroPtoVta, F.NroComprobante) AS NroCompLegal,"),
        QStringLiteral("  V.TipoComprobante, F.NroPtoVta, F.NroComprobante,"),
        QStringLiteral("  GetCodEmpresaXId(V.Id_Empresa) AS CodigoEmpresa,"),
        QStringLiteral("  GetCodEmpresaXId(V.Id_Proveedor) AS CodigoProveedor, V.NroDeRenglon"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("  LEFT JOIN Facturas AS F ON (F.Id_Comprobante = V.Id_Comprobante)"),
        QStringLiteral("WHERE (V.Id_Empresa = ") + QString::number(idEmpresa) + u')',
        QStringLiteral("  AND(V.Fecha >= ") + FechaSQL(desde) + QStringLiteral(")AND(V.Fecha <= ") + FechaSQL(hasta)
            + u')',
        QStringLiteral("  AND(EsComprobanteDeCompra(V.TipoComprobante) OR EsComprobanteDeVenta(V.TipoComprobante))"),
        QStringLiteral("ORDER BY V.Fecha, V.TipoComprobante, F.NroPtoVta, F.NroComprobante, V.NroDeRenglon"),
    };
    // Neither annulled nor deleted, of the active branch and own company, as far as the user is
    // bound to them.
    AplicaFiltroSisUsuario(0x63, QStringLiteral("V."), sql);
    return sql.join(u'\n');
}

bool LeerMovimientosEmpresa(
    int idEmpresa, const QDate& desde, const QDate& hasta, QList<TRMovEmpresa>& filas, TTotalesMovEmpresa& totales)
{
    filas.clear();
    totales = TTotalesMovEmpresa {};
    ConsultaSQL q(kPropietarioMov, QStringLiteral("MyQMovDeEmpresa"));
    q.query().setForwardOnly(true);
    if (!q.ejecutar(SqlMovimientosEmpresa(idEmpresa, desde, hasta)))
        return false;
    while (q.siguiente()) {
        TRMovEmpresa f;
        f.IdComprobante = q.valor(0).toLongLong();
        f.Fecha = q.valor(1).toDate();
        f.CodigoArticulo = q.valor(2).toString();
        f.DescripcionArticulo = q.valor(3).toString();
        f.Cantidad = q.valor(4).toDouble();
        f.PrecioCosto = q.valor(5).toDouble();
        f.Precio = q.valor(6).toDouble();
        f.DivisaAbrev = q.valor(7).toString();
        f.CotizacionDivisa = q.valor(8).toDouble();
        f.CostoTotal = q.valor(9).toDouble();
        f.PrecioTotal = q.valor(10).toDouble();
        f.TipoCompABrev = q.valor(11).toString();
        f.NroCompLegal = q.valor(12).toString();
        f.TipoComprobante = quint8(q.valor(13).toUInt());
        f.NroPtoVta = q.valor(14).toString();
        f.NroComprobante = q.valor(15).toString();
        f.CodigoEmpresa = q.valor(16).toString().trimmed();
        f.CodigoProveedor = q.valor(17).toString().trimmed();
        f.NroDeRenglon = q.valor(18).toInt();
        // The sale total takes the undiscounted price, the line's PrecioTotal the discounted one.
        totales.TotalCosto += f.Cantidad * (f.PrecioCosto * f.CotizacionDivisa);
        totales.TotalPrecio += f.Cantidad * (f.Precio * f.CotizacionDivisa);
        filas << f;
    }
    return true;
}

bool PuedeVerComprobanteMovEmpresa(const TRMovEmpresa& fila)
{
    return fila.IdComprobante != 0 && GanchosMovimientosEmpresa::tiposVisibles
        && GanchosMovimientosEmpresa::tiposVisibles().contiene(fila.TipoComprobante);
}

SetOfTipoComprobante TiposVerifSaldoVentas()
{
    return SetOfTipoComprobante { 1, 2, 12, 13, 14, 15, 16, 17, 18, 19, 20, 44, 45, 46, 86, 87 };
}

SetOfTipoComprobante TiposVerifSaldoCompras()
{
    return SetOfTipoComprobante { 3, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 47, 49, 50, 51, 88, 89 };
}

QString SqlVerifSaldosEmpresas(const SetOfClasesEmpresas& clases)
{
    return QStringList {
        QStringLiteral("SELECT E.Codigo, E.Nombre, E.Cuit, E.Clase, E.FechaUltimaOper,"),
        QStringLiteral("  (SELECT SUM(C.Importe) FROM CCEmpre AS C\n"
                       "    WHERE (C.CodigoEmpresa = E.Codigo)AND(IFNULL(C.Estado, 20) NOT IN (3, 22))) AS Saldo,"),
        saldoComprobantes(TiposVerifSaldoVentas(), QStringLiteral("SaldoVentas,")),
        saldoComprobantes(TiposVerifSaldoCompras(), QStringLiteral("SaldoCompras")),
        QStringLiteral("FROM Empresas AS E"),
        QStringLiteral("WHERE (E.FechaUltimaOper) >='2007-01-01' AND (E.Clase IN (") + ConjuntoCharsASql(clases)
            + QStringLiteral("))"),
        QStringLiteral("ORDER BY SaldoVentas DESC, SaldoCompras DESC, Saldo DESC"),
    }
        .join(u'\n');
}

bool LeerVerifSaldosEmpresas(const SetOfClasesEmpresas& clases, QList<TRVerifSaldoEmpresa>& filas)
{
    filas.clear();
    if (EsTodasLasClases(clases))
        return true;
    ConsultaSQL q(kPropietarioVerif, QStringLiteral("MyQVerifCCempreVsSaldoCompro"));
    q.query().setForwardOnly(true);
    if (!q.ejecutar(SqlVerifSaldosEmpresas(clases)))
        return false;
    while (q.siguiente()) {
        TRVerifSaldoEmpresa f;
        f.Codigo = q.valor(0).toString().trimmed();
        f.Nombre = q.valor(1).toString();
        f.Cuit = q.valor(2).toString();
        f.Clase = q.valor(3).toString();
        f.FechaUltimaOper = q.valor(4).toDate();
        f.Saldo = opcional(q.valor(5));
        f.SaldoVentas = opcional(q.valor(6));
        f.SaldoCompras = opcional(q.valor(7));
        filas << f;
    }
    return true;
}
