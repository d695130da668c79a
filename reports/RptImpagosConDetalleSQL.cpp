#include "RptImpagosConDetalleSQL.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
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

namespace {

// One row per document line, with the company printed above it: E, joined on `empresa`.
QStringList select(const QString& empresa, const QStringList& condiciones, const QString& orden)
{
    QStringList sql {
        QStringLiteral(
            "SELECT X.*, X.PrimeraLinea AS DocCuenta, X.PrimeraLinea * X.SubTotal AS DocSubTotal,"),
        QStringLiteral("  X.PrimeraLinea * X.Total AS DocTotal, X.PrimeraLinea * X.Saldo AS DocSaldo"),
        QStringLiteral("FROM (SELECT F.Id_Comprobante, TC.NombreAbreviado AS TipoComprobante,"),
        QStringLiteral("  CONCAT(F.NroPtoVta, '-', LPAD(F.NroComprobante, 8, '0')) AS NroComprobanteLegal, "
                       "F.Fecha, F.Vence,"),
        QStringLiteral("  F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.SubTotal, F.Total, F.Saldo, "
                       "ES.Nombre AS EstadoStr,"),
        QStringLiteral(
            "  F.Concepto, CC.NroOCompra AS OrdenCompra, DATEDIFF(CURDATE(), F.Fecha) AS DifDias,"),
        QStringLiteral(
            "  F.TipoComprobante AS Tipo, F.NroComprobante, V.Id_Venta, V.NroDeRenglon, V.CodigoArticulo,"),
        QStringLiteral("  V.DescripcionArticulo, V.Cantidad, V.Precio, V.Precio * V.Cantidad AS TotalLinea,"),
        QStringLiteral(
            "  DC.Observacion, E.Id_Empresa AS GrupoEmpresa, CompletarCodigo(E.Codigo) AS OrdenEmpresa,"),
        QStringLiteral("  E.Codigo AS EmpCodigo, E.Nombre AS EmpNombre, E.Direccion AS EmpDireccion,"),
        QStringLiteral("  E.Localidad AS EmpLocalidad, E.Telefono AS EmpTelefono,"),
        QStringLiteral("  IF(ROW_NUMBER() OVER (PARTITION BY F.Id_Comprobante ORDER BY V.NroDeRenglon, "
                       "V.Id_Venta) = 1, 1, 0)"
                       " AS PrimeraLinea"),
        QStringLiteral("  FROM Facturas AS F"),
        QStringLiteral("    LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante"),
        QStringLiteral("    LEFT JOIN Estados AS ES ON ES.Id_Estado = F.Estado"),
        QStringLiteral("    LEFT JOIN ComprobantesCalc AS CC ON CC.Id_Comp = F.Id_Comprobante"),
        QStringLiteral("    LEFT JOIN Ventas AS V ON V.Id_Comprobante = F.Id_Comprobante"),
        QStringLiteral("    LEFT JOIN CompDetallesCalc AS DC ON DC.Id_CompDetalle = V.Id_Venta"),
        QStringLiteral("    LEFT JOIN Empresas AS E ON E.Id_Empresa = ") + empresa,
    };
    sql << condiciones;
    sql << QStringLiteral("  ) AS X") << orden;
    return sql;
}

} // namespace

QStringList SqlComprobantesConDetalleLista(const QString& ids)
{
    const QString lista = ListaIds(ids);
    if (lista.isEmpty())
        return {};
    return select(SqlInt(EmpresaDeListaComprobantes(lista)),
        { QStringLiteral("  WHERE (F.Id_Comprobante IN (%1))").arg(lista) },
        QStringLiteral(
            "ORDER BY X.Fecha, X.Tipo, X.NroComprobante, X.Id_Comprobante, X.NroDeRenglon, X.Id_Venta"));
}

QStringList SqlComprobantesConDetalle(const TParamConDetalle& p)
{
    QStringList w { QStringLiteral("  WHERE (F.TipoComprobante IN(%1))")
                        .arg(ConjuntoBytesATexto(p.Tipos).isEmpty() ? QStringLiteral("NULL")
                                                                    : ConjuntoBytesATexto(p.Tipos)) };
    if (!p.Estados.estaVacio())
        w << QStringLiteral("  AND (F.Estado IN (%1))").arg(ConjuntoBytesATexto(p.Estados));
    if (p.Vendedor.IdEmpresa)
        w << QStringLiteral("  AND (F.Id_Vendedor = %1)").arg(SqlInt(p.Vendedor.IdEmpresa));
    if (p.IdZona)
        w << QStringLiteral(
            "  AND EXISTS (SELECT 1 FROM Empresas_Zonas AS EZ WHERE EZ.Id_Empresa = F.Id_Empresa"
            " AND EZ.Id_Zona = %1 AND EZ.Estado = 20)")
                 .arg(SqlInt(p.IdZona));
    if (p.Desde.isValid())
        w << QStringLiteral("  AND (F.Fecha >= %1) AND (F.Fecha <= %2)")
                 .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta));
    SetOfClasesEmpresas todas;
    todas.incluir('*');
    if (p.Empresa.IdEmpresa)
        w << QStringLiteral("  AND(F.Id_Empresa = %1)").arg(SqlInt(p.Empresa.IdEmpresa));
    else if (!p.Clases.estaVacio() && !(p.Clases == todas))
        w << QStringLiteral("  AND(E.Clase IN (%1))").arg(ConjuntoCharsASql(p.Clases));
    if (const QString alcance = GetFiltroPtoVtaDenegados(0x21, QStringLiteral("F.")); !alcance.isEmpty())
        w << QStringLiteral("  AND ") + alcance;
    return select(QStringLiteral("F.Id_Empresa"), w,
        QStringLiteral(
            "ORDER BY X.OrdenEmpresa, X.GrupoEmpresa, X.Fecha, X.Tipo, X.NroComprobante, X.Id_Comprobante, "
            "X.NroDeRenglon, X.Id_Venta"));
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
