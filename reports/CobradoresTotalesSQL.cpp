#include "CobradoresTotalesSQL.h"

#include "FiltroSis.h"
#include "RptVentasComun.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QLocale>

namespace {

QString corta(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

QString plural(const TParamCobradoresTotales& p)
{
    return p.NombreClase + (p.Por == TTotalesPor::Garantes ? QStringLiteral("s") : QStringLiteral("es"));
}

QString alcance(const QString& alias)
{
    return GetFiltroPtoVtaDenegados(0x63, alias);
}

} // namespace

QStringList SqlCobradoresTotales(const TParamCobradoresTotales& p)
{
    const QString fechas = FechaSQL(p.Desde);
    const QString hasta = FechaSQL(p.Hasta);
    switch (p.Por) {
    case TTotalesPor::Cobradores: {
        // On the receipts the seller's column holds the collector.
        QStringList sql {
            QStringLiteral("SELECT F.Id_Vendedor, E.Codigo AS Codigo, E.Nombre AS Nombre,"),
            QStringLiteral("       SUM(F.Total*F.CotizacionDivisa)AS Total,"),
            QStringLiteral("       SUM(F.ImporteComisionVendedor*F.CotizacionDivisa) AS ImpComi"),
            QStringLiteral("FROM Facturas AS F"),
            QStringLiteral("  LEFT JOIN Empresas AS E ON E.Id_Empresa = F.Id_Vendedor"),
            QStringLiteral("WHERE (F.Fecha >= %1) AND (F.Fecha<= %2)").arg(fechas, hasta),
            QStringLiteral("      AND EsComprobanteDeCobro(F.TipoComprobante)"),
            QStringLiteral("      AND NOT((F.Id_Vendedor = 0)OR(F.Id_Vendedor IS NULL))"),
        };
        if (const QString a = alcance(QStringLiteral("F.")); !a.trimmed().isEmpty())
            sql << QStringLiteral("      AND (") + a + u')';
        sql << QStringLiteral("GROUP BY F.Id_Vendedor") << QStringLiteral("ORDER BY Total DESC");
        return sql;
    }
    case TTotalesPor::Vendedores: {
        QStringList sql {
            QStringLiteral("SELECT V.Id_Vendedor, E.Codigo AS Codigo,"),
            QStringLiteral("       IF((E.Nombre IS NULL),'Sin vendedor asignado',E.Nombre)AS Nombre,"),
            QStringLiteral("       SUM((%1 * V.CotizacionDivisa) * V.Cantidad)AS Total,")
                .arg(SqlNetoVenta(QStringLiteral("V.Precio"))),
            QStringLiteral("       SUM((V.ComisionVendedor * V.CotizacionDivisa)* V.Cantidad)AS ImpComi"),
            QStringLiteral("FROM Ventas AS V"),
            QStringLiteral("  LEFT JOIN Empresas AS E ON E.Id_Empresa = V.Id_Vendedor"),
            QStringLiteral("WHERE (V.Fecha >= %1) AND (V.Fecha<= %2)").arg(fechas, hasta),
            QStringLiteral("      AND (V.TipoComprobante IN(%1))").arg(ListaIdsONula(p.Tipos)),
            QStringLiteral("      AND(V.Rubro IN(%1))").arg(ListaIdsONula(p.Rubros)),
        };
        if (const QString ids = ListaIds(p.IdsPtosVta); !ids.isEmpty())
            sql << QStringLiteral("      AND (V.Id_PtoVta IN(%1))").arg(ids);
        if (const QString a = alcance(QStringLiteral("V.")); !a.trimmed().isEmpty())
            sql << QStringLiteral("      AND ") + a;
        sql << QStringLiteral("GROUP BY V.Id_Vendedor") << QStringLiteral("ORDER BY Total DESC");
        return sql;
    }
    case TTotalesPor::Garantes:
        break;
    }
    QStringList sql {
        QStringLiteral("SELECT F.Id_Garante AS Id_Vendedor, F.CodigoGarante AS Codigo,"),
        QStringLiteral("       IF((E.Nombre IS NULL),%1,E.Nombre)AS Nombre,")
            .arg(SqlStr(QStringLiteral("Sin ") + p.NombreClase + QStringLiteral(" asignado"))),
        QStringLiteral("       SUM(F.SubTotal)AS Total,"),
        QStringLiteral("       SUM(0)AS ImpComi"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("  LEFT JOIN Empresas AS E ON E.Id_Empresa = F.Id_Garante"),
        QStringLiteral("WHERE (F.Fecha >= %1)AND(F.Fecha<= %2)").arg(fechas, hasta),
        QStringLiteral("      AND (F.TipoComprobante IN(%1))").arg(ListaIdsONula(p.Tipos)),
    };
    if (const QString a = alcance(QStringLiteral("F.")); !a.trimmed().isEmpty())
        sql << QStringLiteral("      AND ") + a;
    sql << QStringLiteral("GROUP BY F.Id_Garante") << QStringLiteral("ORDER BY Total DESC");
    return sql;
}

QString TituloCobradoresTotales(const TParamCobradoresTotales& p)
{
    QString t = QStringLiteral("Totales por ") + plural(p) + QStringLiteral(" entre el ") + corta(p.Desde)
        + QStringLiteral(" y ") + corta(p.Hasta);
    if (p.Por == TTotalesPor::Vendedores)
        t += QStringLiteral(" de los Rubos(") + p.RubrosRango + u')';
    return t;
}
