#include "RptVendedoresSQL.h"

#include "FiltroSis.h"
#include "RptVentasComun.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkRConj.h"
#include "qmkString.h"

#include <QLocale>

namespace {

QString fechaCorta(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

QString rangoFechas(const QString& alias, const QDate& desde, const QDate& hasta)
{
    return QStringLiteral("(%1Fecha >= %2)AND(%1Fecha <= %3)").arg(alias, FechaSQL(desde), FechaSQL(hasta));
}

QString alcance(quint8 flags, const QString& alias)
{
    const QString f = GetFiltroPtoVtaDenegados(flags, alias);
    return f.trimmed().isEmpty() ? QString() : QStringLiteral("      AND ") + f;
}

} // namespace

QStringList SqlFacturadoConCostoTmp(const QDate& desde, const QDate& hasta)
{
    QStringList sql {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS Ventas_Tmp;"),
        QStringLiteral("CREATE TEMPORARY TABLE Ventas_Tmp"),
        QStringLiteral("SELECT V.Fecha, F.CodigoEmpresa AS CodEmp, F.NombreEmpresa, V.Id_Comprobante,"),
        QStringLiteral("  TC.NombreAbreviado AS TComp,"),
        QStringLiteral("  zttables.GetNroComprobanteLegalQel(F.NroPtoVta, F.NroComprobante) AS NroFact,"),
        QStringLiteral("  V.Cantidad, ((V.Precio * V.Cantidad) * V.Cotizaciondivisa) AS PrecioX,"),
        QStringLiteral("  (V.PrecioCosto * V.Cantidad) AS CostoX"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("  LEFT JOIN Facturas AS F ON F.Id_Comprobante = V.Id_Comprobante"),
        QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = V.TipoComprobante"),
        QStringLiteral("WHERE ") + rangoFechas(QStringLiteral("V."), desde, hasta),
        QStringLiteral("      AND EsComprobanteDeVenta(V.TipoComprobante)"),
    };
    const QString a = alcance(0x33, QStringLiteral("V."));
    if (!a.isEmpty())
        sql << a;
    sql.last() += u';';
    return sql;
}

QStringList SqlFacturadoConCosto()
{
    return {
        QStringLiteral(
            "SELECT Fecha, TComp, NroFact, CONCAT(TComp, ' ', NroFact) AS TipoYNro, CodEmp, NombreEmpresa,"),
        QStringLiteral("  SUM(PrecioX)AS Total, SUM(CostoX)AS TotalCosto, SUM(Cantidad)AS TotalCantidad,"),
        QStringLiteral("  (SUM(PrecioX) - SUM(CostoX))AS TotalDiferencia,"),
        QStringLiteral("  ((SUM(PrecioX) - SUM(CostoX)) / SUM(PrecioX))*100 AS DiferenciaPorc"),
        QStringLiteral("FROM Ventas_Tmp"),
        QStringLiteral("GROUP BY Id_Comprobante, Fecha, TComp, NroFact, CodEmp, NombreEmpresa"),
        QStringLiteral("ORDER BY Fecha, TComp, NroFact"),
    };
}

QString SqlFacturadoConCostoTotales()
{
    return QStringLiteral("SELECT IFNULL(SUM(PrecioX), 0), IFNULL(SUM(CostoX), 0) FROM Ventas_Tmp");
}

TTitulosRpt TitulosFacturadoConCosto(const QDate& desde, const QDate& hasta)
{
    const QString t = QStringLiteral("Totales Facturados con Costos entre el ") + fechaCorta(desde)
        + QStringLiteral(" y ") + fechaCorta(hasta);
    return { QStringLiteral("Reporte - ") + t, t };
}

QStringList SqlMovimientosPorVendedor(const TParamMovPorVendedor& p)
{
    const QString neto = SqlNetoVenta(QStringLiteral("(V.Precio*V.CotizacionDivisa)"));
    QStringList sql {
        QStringLiteral("SELECT V.CodigoArticulo, V.DescripcionArticulo, V.Fecha, V.Cantidad,"),
        QStringLiteral("  (V.Cantidad * V.Peso) AS PesoTotal,"),
        QStringLiteral("  (V.Cantidad * %1) AS ImporteTotal, %1 AS Precio,").arg(neto),
        QStringLiteral("  DV.Abreviacion AS DivisaSimbolo, V.CotizacionDivisa,"),
        QStringLiteral("  %1 AS TipoYNroComprobanteLegal,").arg(SqlTipoYNroLegal()),
        QStringLiteral("  PR.Codigo AS CodigoProveedor, F.CodigoEmpresa, F.NombreEmpresa, PR.Nombre AS "
                       "NombreProveedor, V.Rubro,"),
        // The document's columns print on its first line only.
        QStringLiteral("  IF(ROW_NUMBER() OVER (PARTITION BY V.Id_Comprobante ORDER BY V.NroDeRenglon, "
                       "V.Id_Venta) = 1, 1, 0) AS PrimeraLinea"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("  LEFT JOIN Facturas AS F ON F.Id_Comprobante = V.Id_Comprobante"),
        QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante"),
        QStringLiteral("  LEFT JOIN Divisas AS DV ON DV.Codigo = V.Divisa"),
        QStringLiteral("  LEFT JOIN Empresas AS PR ON PR.Id_Empresa = V.Id_Proveedor"),
    };
    if (p.IdCategoria)
        sql << QStringLiteral("  LEFT JOIN Empresas AS VE ON VE.Id_Empresa = V.Id_Vendedor");
    if (p.IdMarca)
        sql << QStringLiteral("  LEFT JOIN Articulos AS A ON A.Id_Articulo = V.Id_Articulo");
    sql << QStringLiteral("WHERE ") + rangoFechas(QStringLiteral("V."), p.Desde, p.Hasta)
            + QStringLiteral("AND");
    if (p.IdCategoria)
        sql << QStringLiteral("   (VE.Id_Categoria = %1)AND").arg(SqlInt(p.IdCategoria));
    else
        sql << QStringLiteral("      (V.Id_Vendedor = %1)AND").arg(SqlInt(p.Vendedor.IdEmpresa));
    sql << QStringLiteral("      (V.Rubro IN(%1))AND").arg(ListaIdsONula(p.Rubros))
        << QStringLiteral("      (V.TipoComprobante IN(%1))").arg(ListaIdsONula(p.Tipos));
    if (const QString ids = ListaIds(p.IdsPtosVta); !ids.isEmpty())
        sql << QStringLiteral("     AND(V.Id_PtoVta IN (%1))").arg(ids);
    if (p.IdMarca)
        sql << QStringLiteral("     AND(A.Id_Marca = %1)").arg(SqlInt(p.IdMarca));
    sql << QStringLiteral("ORDER BY V.Fecha, V.CodigoEmisor, F.NroPtoVta, V.TipoComprobante, "
                          "LPAD(F.NroComprobante, 8, '0'), V.Id_Comprobante, V.NroDeRenglon");
    AplicaFiltroSisUsuario(0x63, QStringLiteral("V."), sql);
    return sql;
}

TTitulosRpt TitulosMovimientosPorVendedor(const TParamMovPorVendedor& p)
{
    const QString fechas
        = QStringLiteral(" entre el ") + fechaCorta(p.Desde) + QStringLiteral(" y ") + fechaCorta(p.Hasta);
    if (p.IdCategoria) {
        const QString t = QStringLiteral("Movimentos Por Categoria de Vendedores ( ") + p.Categoria
            + QStringLiteral(" )") + fechas;
        return { QStringLiteral("Reporte - ") + t, t };
    }
    const QString codigo = p.Vendedor.Codigo.trimmed();
    return { QStringLiteral("Reporte - Movimentos Por Vendedor (") + codigo + QStringLiteral(") ") + fechas,
        QStringLiteral("Movimentos Por Vendedor (") + codigo + u')' + fechas };
}

namespace {

QString lineaFechasComisiones(const TParamConComisiones& p)
{
    return p.SoloEstadoPago
        ? QStringLiteral("WHERE(F.FechaPago >= %1)AND(F.FechaPago <= %2)")
              .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta))
        : QStringLiteral("WHERE(F.Fecha >= %1)AND(F.Fecha <= %2)").arg(FechaSQL(p.Desde), FechaSQL(p.Hasta));
}

QString tiposVenta()
{
    return ListaIdsONula(ConjuntoBytesATexto(SCVentas));
}

} // namespace

QStringList SqlDivisasConComisiones(const TParamConComisiones& p)
{
    QStringList sql {
        QStringLiteral("SELECT F.Divisa FROM Facturas AS F"),
        lineaFechasComisiones(p),
        QStringLiteral("      AND (F.TipoComprobante IN (%1))").arg(tiposVenta()),
    };
    if (p.Empresa.IdEmpresa)
        sql << QStringLiteral("     AND(F.Id_Empresa = %1)").arg(SqlInt(p.Empresa.IdEmpresa));
    if (const QString a = alcance(0x61, QStringLiteral("F.")); !a.isEmpty())
        sql << a;
    if (p.SoloEstadoPago)
        sql << QStringLiteral("     AND(F.Estado = 1)");
    sql << QStringLiteral(" GROUP BY F.Divisa;");
    return sql;
}

QStringList SqlConComisiones(const TParamConComisiones& p, const QString& divisa)
{
    const QString neto = SqlNetoVenta(QStringLiteral("(V.Precio*V.CotizacionDivisa)"));
    const QString primera = QStringLiteral(
        "(ROW_NUMBER() OVER (PARTITION BY F.Id_Comprobante ORDER BY V.NroDeRenglon, V.Id_Venta) = 1)");
    QStringList sql {
        QStringLiteral("SELECT F.Id_Comprobante, %1 AS TipoYNroComprobanteLegal,").arg(SqlTipoYNroLegal()),
        QStringLiteral(
            "  F.Fecha, F.Vence, F.FechaPago, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit,"),
        QStringLiteral("  F.SubTotal, F.PorcComisionVendedor, F.ImporteComisionVendedor, F.Total, F.Saldo,"),
        QStringLiteral("  ES.Nombre AS EstadoStr, F.Concepto,"),
        QStringLiteral("  IF(%1, 1, 0) AS DocCantidad, IF(%1, F.SubTotal, 0) AS DocSubTotal,").arg(primera),
        QStringLiteral("  IF(%1, F.ImporteComisionVendedor, 0) AS DocComision,").arg(primera),
        QStringLiteral("  V.Id_Venta, V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        QStringLiteral("  V.Precio AS PrecioUniSD, %1 AS PrecioUniCD,").arg(neto),
        QStringLiteral("  (V.Precio*V.CotizacionDivisa)*V.Cantidad AS ImporteTotalSD,"),
        QStringLiteral("  %1 * V.Cantidad AS ImporteTotalCD,").arg(neto),
        QStringLiteral(
            "  DV.Abreviacion AS DivisaSimbolo, V.CotizacionDivisa, AM.Marca, V.Rubro, V.PrecioCosto,"),
        QStringLiteral("  V.ComisionVendedor*V.CotizacionDivisa AS ComisionVendedorUni,"),
        QStringLiteral("  (V.ComisionVendedor*V.CotizacionDivisa)*V.Cantidad AS ComisionTotal,"),
        QStringLiteral("  ((V.ComisionVendedor*V.CotizacionDivisa)*V.Cantidad) / (%1 * V.Cantidad) * 100 AS "
                       "ComisionPorcTot")
            .arg(neto),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante"),
        QStringLiteral("  LEFT JOIN Estados AS ES ON ES.Id_Estado = F.Estado"),
        // The document's lines of the chosen categories, annulled and deleted lines out.
        QStringLiteral("  LEFT JOIN Ventas AS V ON (V.Id_Comprobante = F.Id_Comprobante)"),
        QStringLiteral("      AND (V.Rubro IN(%1)) AND %2")
            .arg(ListaIdsONula(p.Rubros), GetFiltroSis(0x60, QStringLiteral("V."))),
        QStringLiteral("  LEFT JOIN Divisas AS DV ON DV.Codigo = V.Divisa"),
        QStringLiteral("  LEFT JOIN Articulos AS A ON A.Id_Articulo = V.Id_Articulo"),
        QStringLiteral("  LEFT JOIN Articulos_Marcas AS AM ON AM.Id_Marca = A.Id_Marca"),
    };
    if (p.IdCategoria)
        sql << QStringLiteral("  LEFT JOIN Empresas AS VE ON VE.Id_Empresa = F.Id_Vendedor");
    sql << lineaFechasComisiones(p)
        << QStringLiteral("      AND(F.TipoComprobante IN (%1))").arg(tiposVenta())
        << QStringLiteral("      AND(F.Divisa = %1)").arg(SqlStr(divisa.left(1)));
    if (p.Empresa.IdEmpresa)
        sql << QStringLiteral("     AND(F.Id_Empresa = %1)").arg(SqlInt(p.Empresa.IdEmpresa));
    if (p.IdCategoria)
        sql << QStringLiteral("    AND (VE.Id_Categoria = %1)").arg(SqlInt(p.IdCategoria));
    else
        sql << QStringLiteral("      AND(F.Id_Vendedor = %1)").arg(SqlInt(p.Vendedor.IdEmpresa));
    if (p.SoloEstadoPago)
        sql << QStringLiteral("     AND(F.Estado = 1)");
    sql << QStringLiteral(
        "ORDER BY F.Fecha, F.TipoComprobante, LPAD(F.NroComprobante, 8, '0'), F.Id_Comprobante, "
        "V.NroDeRenglon, V.Id_Venta");
    AplicaFiltroSisUsuario(0x63, QStringLiteral("F."), sql);
    return sql;
}

TTitulosRpt TitulosConComisiones(const TParamConComisiones& p)
{
    const QString codigo = p.Vendedor.Codigo.trimmed();
    const QString fechas = QStringLiteral(" entre el ") + QLocale().toString(p.Desde, QLocale::ShortFormat)
        + QStringLiteral(" y ") + QLocale().toString(p.Hasta, QLocale::ShortFormat);
    QString titulo = QStringLiteral("Reporte - Movimentos con Comisiones del Vendedor (") + codigo
        + QStringLiteral(")  ") + fechas.mid(1);
    QString etiqueta = QStringLiteral("Movimentos con Comisiones del Vendedor (") + codigo + u')' + fechas;
    if (p.IdCategoria)
        etiqueta += QStringLiteral(" Por Categoria de Vendedor ( ") + p.Categoria + QStringLiteral(" ) ");
    if (p.Empresa.IdEmpresa) {
        const QString e = QStringLiteral(" de la Empresa (") + p.Empresa.Codigo.trimmed()
            + QStringLiteral(") ") + p.Empresa.Nombre.trimmed();
        titulo += e;
        etiqueta += e;
    }
    return { titulo, etiqueta };
}
