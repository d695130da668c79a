#include "RptImpagosConDetalleSQL.h"

#include "ConsultaSQL.h"
#include "qmkString.h"

#include <QSqlQuery>

namespace {

const QString kPropietario = QStringLiteral("FrmComprobantesRptImpagosPorVendedorConDetalle");

} // namespace

int EmpresaDeListaComprobantes(const QString& ids)
{
    const QString lista = ListaIds(ids);
    if (lista.isEmpty())
        return 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEmpImpVendedor"));
    if (!q.ejecutar(QStringLiteral("SELECT F.Id_Empresa FROM Facturas AS F WHERE (F.Id_Comprobante IN (%1)) "
                                   "ORDER BY F.Fecha, F.TipoComprobante, F.NroComprobante, F.Id_Comprobante LIMIT 1")
                        .arg(lista))
        || !q.siguiente())
        return 0;
    return q.valor(0).toInt();
}

QStringList SqlComprobantesConDetalleLista(const QString& ids)
{
    const QString lista = ListaIds(ids);
    if (lista.isEmpty())
        return {};
    return {
        QStringLiteral("SELECT X.*, X.PrimeraLinea AS DocCuenta, X.PrimeraLinea * X.SubTotal AS DocSubTotal,"),
        QStringLiteral("  X.PrimeraLinea * X.Total AS DocTotal, X.PrimeraLinea * X.Saldo AS DocSaldo"),
        QStringLiteral("FROM (SELECT F.Id_Comprobante, TC.NombreAbreviado AS TipoComprobante,"),
        QStringLiteral("  CONCAT(F.NroPtoVta, '-', LPAD(F.NroComprobante, 8, '0')) AS NroComprobanteLegal, F.Fecha, F.Vence,"),
        QStringLiteral("  F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.SubTotal, F.Total, F.Saldo, ES.Nombre AS EstadoStr,"),
        QStringLiteral("  F.Concepto, CC.NroOCompra AS OrdenCompra, DATEDIFF(CURDATE(), F.Fecha) AS DifDias,"),
        QStringLiteral("  F.TipoComprobante AS Tipo, F.NroComprobante, V.Id_Venta, V.NroDeRenglon, V.CodigoArticulo,"),
        QStringLiteral("  V.DescripcionArticulo, V.Cantidad, V.Precio, V.Precio * V.Cantidad AS TotalLinea,"),
        QStringLiteral("  DC.Observacion,"),
        QStringLiteral("  IF(ROW_NUMBER() OVER (PARTITION BY F.Id_Comprobante ORDER BY V.NroDeRenglon, V.Id_Venta) = 1, 1, 0)"
                       " AS PrimeraLinea"),
        QStringLiteral("  FROM Facturas AS F"),
        QStringLiteral("    LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante"),
        QStringLiteral("    LEFT JOIN Estados AS ES ON ES.Id_Estado = F.Estado"),
        QStringLiteral("    LEFT JOIN ComprobantesCalc AS CC ON CC.Id_Comp = F.Id_Comprobante"),
        QStringLiteral("    LEFT JOIN Ventas AS V ON V.Id_Comprobante = F.Id_Comprobante"),
        QStringLiteral("    LEFT JOIN CompDetallesCalc AS DC ON DC.Id_CompDetalle = V.Id_Venta"),
        QStringLiteral("  WHERE (F.Id_Comprobante IN (%1))) AS X").arg(lista),
        QStringLiteral("ORDER BY X.Fecha, X.Tipo, X.NroComprobante, X.Id_Comprobante, X.NroDeRenglon, X.Id_Venta"),
    };
}

bool AbrirComprobantesConDetalle(const QStringList& sql, QSqlQuery& q)
{
    ConsultaSQL c(kPropietario, QStringLiteral("MyQComprobantes"));
    c.query().setForwardOnly(true);
    if (!c.ejecutar(sql))
        return false;
    q = c.tomar();
    return true;
}
