#include "CompraVentaSQL.h"

#include "FiltroSis.h"
#include "RptVentasComun.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QLocale>

namespace {

QString corta(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

bool todasLasClases(const SetOfClasesEmpresas& c)
{
    return c.estaVacio() || c.contiene('*');
}

QString enZona(const QString& idEmpresa, int zona)
{
    return QStringLiteral(
        "EXISTS(SELECT 1 FROM Empresas_Zonas AS EZ WHERE EZ.Id_Empresa = %1 AND EZ.Id_Zona = "
        "%2 AND EZ.Estado = 20)")
        .arg(idEmpresa, SqlInt(zona));
}

} // namespace

QStringList SqlUltCompraVenta(const TParamUltCompraVenta& p)
{
    QStringList ultimo {
        QStringLiteral("  LEFT JOIN (SELECT F.Id_Empresa, MAX(F.Id_Comprobante) AS Id"),
        QStringLiteral("             FROM Facturas AS F"),
        QStringLiteral("             WHERE (F.TipoComprobante IN (%1))").arg(ListaIdsONula(p.Tipos)),
    };
    if (const QString a = GetFiltroPtoVtaDenegados(0x61, QStringLiteral("F.")); !a.trimmed().isEmpty())
        ultimo << QStringLiteral("                   AND ") + a;
    if (const QString ids = ListaIds(p.IdsPtosVta); !ids.isEmpty())
        ultimo << QStringLiteral("                   AND (F.Id_PtoVta IN (%1))").arg(ids);
    ultimo << QStringLiteral("             GROUP BY F.Id_Empresa) AS U ON U.Id_Empresa = E.Id_Empresa");

    QStringList sql {
        QStringLiteral("SELECT E.Codigo, E.Nombre, E.Cuit, E.Telefono,"),
        QStringLiteral("       E.Contacto, E.Clase, E.Direccion, E.Localidad, E.Provincia,"),
        QStringLiteral("       E.CodigoVendedor AS Vendedor,"),
        QStringLiteral("       U.Id, UF.Fecha, UF.Fecha AS varFecha,"),
        QStringLiteral("       CAST(DATEDIFF(CURDATE(), UF.Fecha) AS CHAR(10)) AS Dias,"),
        QStringLiteral("       %1 AS TipoYNroComprobanteLegal")
            .arg(SqlTipoYNroLegal(QStringLiteral("UF."), QStringLiteral("TC."))),
        QStringLiteral("FROM Empresas AS E"),
    };
    sql << ultimo << QStringLiteral("  LEFT JOIN Facturas AS UF ON UF.Id_Comprobante = U.Id")
        << QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = UF.TipoComprobante")
        << QStringLiteral("WHERE ") + GetFiltroPtoVtaDenegados(0x63, QStringLiteral("E."));
    if (!todasLasClases(p.Clases))
        sql << QStringLiteral("AND(E.Clase IN (%1))").arg(ConjuntoCharsASql(p.Clases));
    if (p.IdZona)
        sql << QStringLiteral("AND(%1)").arg(enZona(QStringLiteral("E.Id_Empresa"), p.IdZona));
    sql << QStringLiteral("ORDER BY UF.Fecha DESC, E.Nombre;");
    return sql;
}

QString TituloUltCompraVenta(const TParamUltCompraVenta& p)
{
    return QStringLiteral("Ultimas operaciones ") + p.TituloTipos;
}

namespace {

// The conditions of the currencies and of the lines, up to the currency.
QStringList condicionesMovPorEmpresas(const TParamMovPorEmpresas& p)
{
    QStringList sql {
        QStringLiteral("WHERE (V.Fecha >= %1)AND(V.Fecha <= %2)").arg(FechaSQL(p.Desde), FechaSQL(p.Hasta)),
        QStringLiteral("     AND(V.TipoComprobante IN(%1))")
            .arg(ListaIdsONula(ConjuntoBytesATexto(SCVentas))),
        QStringLiteral("     AND (V.Rubro IN(%1))").arg(ListaIdsONula(p.Rubros)),
    };
    if (p.Vendedor.IdEmpresa)
        sql << QStringLiteral("AND(V.Id_Vendedor = %1)").arg(SqlInt(p.Vendedor.IdEmpresa));
    if (p.IdZona)
        sql << QStringLiteral("AND(%1)").arg(enZona(QStringLiteral("V.Id_Empresa"), p.IdZona));
    return sql;
}

} // namespace

QStringList SqlDivisasMovPorEmpresas(const TParamMovPorEmpresas& p)
{
    QStringList sql { QStringLiteral("SELECT V.Divisa FROM Ventas AS V") };
    sql << condicionesMovPorEmpresas(p);
    if (const QString a = GetFiltroPtoVtaDenegados(0x61, QStringLiteral("V.")); !a.trimmed().isEmpty())
        sql << QStringLiteral("      AND ") + a;
    sql << QStringLiteral("GROUP BY V.Divisa;");
    return sql;
}

QStringList SqlMovPorEmpresas(const TParamMovPorEmpresas& p, const QString& divisa)
{
    const QString neto = SqlNetoVenta(QStringLiteral("V.Precio"));
    QStringList sql {
        QStringLiteral("SELECT V.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa,"),
        QStringLiteral(
            "       EM.Direccion, EM.Localidad, EM.Telefono, EM.Contacto, EM.CodigoVendedor, EM.Email,"),
        QStringLiteral("       V.Fecha, V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        QStringLiteral("       %1 AS PrecioCD, (V.Cantidad * %1) AS PrecioTotal,").arg(neto),
        QStringLiteral("       V.Rubro, DV.Abreviacion AS DivisaSimbolo, V.CotizacionDivisa,"),
        QStringLiteral("       %1 AS TipoYNroComprobanteLegal").arg(SqlTipoYNroLegal()),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("  LEFT JOIN Facturas AS F ON F.Id_Comprobante = V.Id_Comprobante"),
        QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante"),
        QStringLiteral("  LEFT JOIN Divisas AS DV ON DV.Codigo = V.Divisa"),
        QStringLiteral("  LEFT JOIN Empresas AS EM ON EM.Id_Empresa = V.Id_Empresa"),
    };
    sql << condicionesMovPorEmpresas(p)
        << QStringLiteral("     AND (V.Divisa = %1)").arg(SqlStr(divisa.left(1)));
    if (p.IdCategoria)
        sql << QStringLiteral("AND (EM.Id_Categoria = %1)").arg(SqlInt(p.IdCategoria));
    sql << QStringLiteral(
        "ORDER BY CompletarCodigo(F.CodigoEmpresa), V.Id_Empresa, V.Fecha, V.TipoComprobante, "
        "F.NroPtoVta, LPAD(F.NroComprobante, 8, '0'), V.Id_Comprobante, V.NroDeRenglon");
    AplicaFiltroSisUsuario(0x63, QStringLiteral("V."), sql);
    return sql;
}

TTitulosRpt TitulosMovPorEmpresas(const TParamMovPorEmpresas& p)
{
    QString t = QStringLiteral("Reporte Operaciones de Empresas de Rubros (") + p.RubrosRango + u')'
        + QStringLiteral(" del ") + corta(p.Desde) + QStringLiteral(" al ") + corta(p.Hasta);
    if (p.Vendedor.IdEmpresa)
        t += QStringLiteral(" del Vendedor (") + p.Vendedor.Codigo.trimmed() + QStringLiteral(") ");
    if (p.IdZona)
        t += QStringLiteral(" Zona :") + p.CodigoZona;
    if (p.IdCategoria)
        t += QStringLiteral(" Cat.:") + p.Categoria;
    return { t, t };
}

QStringList SqlTotalesRubros(const TParamTotalesRubros& p)
{
    const QString neto = SqlNetoVenta(QStringLiteral("(v.Precio*v.CotizacionDivisa)"), QStringLiteral("v."));
    QStringList sql {
        QStringLiteral("SELECT v.Rubro, CONCAT(v.Rubro, ' ', IFNULL(R.Nombre, '')) AS Rubros, R.Nombre AS "
                       "NombreRubroStr,"),
        QStringLiteral("  SUM(v.Cantidad) AS TotalCantidad,"),
        QStringLiteral("  IF(EsComprobanteDeCompra(v.TipoComprobante),SUM(v.Precio*v.Cantidad), "
                       "SUM(v.PrecioCosto*v.Cantidad)) AS TotalCosto,"),
        QStringLiteral("  SUM(%1*v.Cantidad) AS TotalPrecio,").arg(neto),
        QStringLiteral(
            "  SUM(%1*v.Cantidad) -IF(EsComprobanteDeCompra(v.TipoComprobante),"
            "SUM((v.Precio*v.CotizacionDivisa)*v.Cantidad),SUM((v.PrecioCosto*v.CotizacionDivisa)*v."
            "Cantidad)) AS TotalDiferencia")
            .arg(neto),
        QStringLiteral("FROM Ventas AS v"),
        QStringLiteral("  LEFT JOIN Articulos_Rubros AS R ON R.CodRubro = v.Rubro"),
        QStringLiteral("WHERE (v.Fecha >= %1)AND(v.Fecha <= %2)").arg(FechaSQL(p.Desde), FechaSQL(p.Hasta)),
        QStringLiteral("     AND (v.Rubro IN(%1))").arg(ListaIdsONula(p.Rubros)),
        QStringLiteral("     AND (v.TipoComprobante IN(%1))").arg(ListaIdsONula(p.Tipos)),
    };
    if (const QString ids = ListaIds(p.IdsPtosVta); !ids.isEmpty())
        sql << QStringLiteral("     AND (v.Id_PtoVta IN(%1))").arg(ids);
    sql << QStringLiteral("GROUP BY v.Rubro") << QStringLiteral("ORDER BY v.Rubro");
    AplicaFiltroSisUsuario(0x63, QStringLiteral("v."), sql);
    return sql;
}

TTitulosRpt TitulosTotalesRubros(const TParamTotalesRubros& p)
{
    const QString t = QStringLiteral("Totales de los Rubros (") + p.RubrosRango + u')'
        + QStringLiteral(" entre el ") + corta(p.Desde) + QStringLiteral(" y ") + corta(p.Hasta);
    return { QStringLiteral("Reporte - ") + t, t };
}

QStringList OrdenesCompraVenta()
{
    return { QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("TotVta"),
        QStringLiteral("Diferencia"), QStringLiteral("Porcentaje") };
}
