#include "RptPedidosSQL.h"

#include "FiltroSis.h"
#include "RptVentasComun.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QLocale>

namespace {

// The columns both reports read; the price is in the document's currency.
QStringList select()
{
    const QString neto = SqlNetoVenta(QStringLiteral("V.Precio"));
    return {
        QStringLiteral("SELECT V.Fecha, V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        QStringLiteral(
            "  CDC.Entregado AS CantEntregado, CDC.Pendiente AS CantPendiente, CDC.FechaEntregaMax,"),
        QStringLiteral("  CDC.AfectaStock, IF(CDC.AfectaStock, 'Si', 'No') AS AfectaStockStr,"),
        QStringLiteral("  F.CodigoEmpresa, F.NombreEmpresa, CONCAT_WS(' ', F.CodigoEmpresa, F.NombreEmpresa) "
                       "AS Empresa,"),
        QStringLiteral("  (V.Cantidad * V.PrecioCosto) AS CostoTotal, V.PrecioCosto,"),
        QStringLiteral("  (V.Cantidad * %1) AS PrecioTotal, %1 AS Precio,").arg(neto),
        QStringLiteral("  DV.Abreviacion AS DivisaSimbolo, %1 AS TipoAbrevYNroLegal,")
            .arg(SqlTipoYNroLegal()),
        QStringLiteral("  V.Rubro, V.Estado, ES.Nombre AS EstadoStr,"),
        QStringLiteral("  CASE V.Estado WHEN 7 THEN 'Fact' WHEN 8 THEN 'Pend' ELSE '' END AS EstadoAbrev"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("  LEFT JOIN Facturas AS F ON F.Id_Comprobante = V.Id_Comprobante"),
        QStringLiteral("  LEFT JOIN CompDetallesCalc AS CDC ON CDC.Id_CompDetalle = V.Id_Venta"),
        QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante"),
        QStringLiteral("  LEFT JOIN Divisas AS DV ON DV.Codigo = V.Divisa"),
        QStringLiteral("  LEFT JOIN Estados AS ES ON ES.Id_Estado = V.Estado"),
    };
}

QString fechas(const TParamPedidos& p)
{
    return QStringLiteral(" entre el ") + QLocale().toString(p.Desde, QLocale::ShortFormat)
        + QStringLiteral(" y ") + QLocale().toString(p.Hasta, QLocale::ShortFormat);
}

const QString kOrden = QStringLiteral(
    "ORDER BY V.Fecha, V.TipoComprobante, F.NroPtoVta, LPAD(F.NroComprobante, 8, '0'), V.Id_Comprobante, "
    "V.NroDeRenglon");

} // namespace

QStringList SqlPedidosDeEmpresa(const TParamPedidos& p)
{
    QStringList sql = select();
    sql << QStringLiteral("WHERE(V.Fecha >= %1) AND (V.Fecha<= %2)").arg(FechaSQL(p.Desde), FechaSQL(p.Hasta))
        // The company as the document's header names it.
        << QStringLiteral("    AND (F.CodigoEmpresa=%1)").arg(SqlStr(p.Empresa.Codigo))
        << QStringLiteral("     AND (V.Rubro IN(%1))").arg(ListaIdsONula(p.Rubros))
        << QStringLiteral("     AND (V.TipoComprobante IN(%1))")
               .arg(ListaIdsONula(ConjuntoBytesATexto(p.Tipos)));
    if (!p.Estados.estaVacio())
        sql << QStringLiteral("     AND (V.Estado IN(%1))").arg(ConjuntoBytesATexto(p.Estados));
    sql << kOrden;
    AplicaFiltroSisUsuario(0x63, QStringLiteral("V."), sql);
    return sql;
}

TTitulosRpt TitulosPedidosDeEmpresa(const TParamPedidos& p)
{
    const QString deA = p.Tipo == 6 ? QStringLiteral("De ") : QStringLiteral("A ");
    const QString codigo = p.Empresa.Codigo.trimmed();
    const QString resto = QStringLiteral(") de los Rubros (") + p.RubrosRango + u')' + fechas(p);
    return { QStringLiteral("Reporte - Pedidos de Articulos") + deA + QStringLiteral(" Empresa (") + codigo
            + resto,
        QStringLiteral("Pedidos de Articulos ") + deA + u'(' + codigo + resto };
}

QStringList SqlPedidosDeUnArticulo(const TParamPedidos& p)
{
    QStringList sql = select();
    sql << QStringLiteral("WHERE (V.Fecha >= %1)AND(V.Fecha <= %2)").arg(FechaSQL(p.Desde), FechaSQL(p.Hasta))
        << QStringLiteral("      AND(V.Id_Articulo = %1)").arg(SqlInt64(p.Articulo.IdArticulo))
        << QStringLiteral("      AND(V.TipoComprobante IN(%1))")
               .arg(ListaIdsONula(ConjuntoBytesATexto(p.Tipos)));
    if (!p.Estados.estaVacio())
        sql << QStringLiteral("     AND(V.Estado IN(%1))").arg(ConjuntoBytesATexto(p.Estados));
    if (const QString a = GetFiltroPtoVtaDenegados(0x63, QStringLiteral("V.")); !a.trimmed().isEmpty())
        sql << QStringLiteral(" AND ") + a;
    sql << kOrden;
    return sql;
}

TTitulosRpt TitulosPedidosDeUnArticulo(const TParamPedidos& p)
{
    return { QStringLiteral("Reporte - Pedidos de Artículo ") + fechas(p),
        QStringLiteral("Pedidos de Articulo") + fechas(p) };
}
