#include "HojaDeRutaDatos.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"

#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("FrmHojaDeRuta");

// The document's weight is the sum of its lines' Peso, joined once per document.
const QStringList kSelect { QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, F.TipoComprobante,"),
    QStringLiteral("       GetNombreAbrevComprobante(F.TipoComprobante)AS TipoAbrevComprobante,"),
    QStringLiteral("       zttables.GetNroComprobanteLegalQel(F.NroPtoVta,F.NroComprobante)AS NroComprobante,"),
    QStringLiteral("       F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT, F.DireccionEmpresa, F.LocalidadEmpresa,"),
    QStringLiteral("       F.Id_Vendedor, F.CodigoVendedor, '' AS Observacion, F.Total,"),
    QStringLiteral("       IFNULL(SUM(V.Peso), 0)AS TotalPeso, TRUE AS Imprimir"),
    QStringLiteral("     FROM Facturas AS F"),
    QStringLiteral("          LEFT JOIN Ventas AS V ON (V.Id_Comprobante = F.Id_Comprobante)") };

const QString kColumnas = QStringLiteral("Id_Comprobante, Fecha, TipoComprobante, TipoAbrevComprobante, NroComprobante, "
                                         "CodigoEmpresa, NombreEmpresa, NroCUIT, DireccionEmpresa, LocalidadEmpresa, "
                                         "Id_Vendedor, CodigoVendedor, Observacion, Total, TotalPeso, Imprimir");

bool Ejecuta(const QStringList& lineas)
{
    return EjecutaSQL(kPropietario, QStringLiteral("MySpt"), lineas.join(u'\n'));
}

int Cantidad()
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM CompTMP"), kPropietario, QStringLiteral("MyQComp")).toInt();
}
} // namespace

bool CrearCompTMP()
{
    QStringList crear { QStringLiteral("CREATE TEMPORARY TABLE CompTMP") };
    crear << kSelect << QStringLiteral("     GROUP BY F.Id_Comprobante") << QStringLiteral("LIMIT 0;");
    return Ejecuta({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CompTMP;") }) && Ejecuta(crear)
        && Ejecuta({ QStringLiteral("ALTER TABLE CompTMP MODIFY Observacion VARCHAR(120), MODIFY Imprimir BOOLEAN;") });
}

bool VaciarCompTMP()
{
    return Ejecuta({ QStringLiteral("DELETE FROM CompTMP;") });
}

SetOfTipoComprobante TiposHojaDeRuta(bool facturas, bool remitos)
{
    SetOfTipoComprobante t;
    if (facturas)
        t += SCFacturasVenta;
    if (remitos)
        t.incluir(25);
    return t;
}

int GenerarHojaDeRutaPeriodo(const SetOfTipoComprobante& tipos, const QDate& desde, const QDate& hasta)
{
    QStringList sql { QStringLiteral("INSERT INTO CompTMP (%1)").arg(kColumnas) };
    sql << kSelect;
    sql << QStringLiteral("     WHERE(F.Fecha >= %1)AND(F.Fecha <= %2)").arg(FechaSQL(desde), FechaSQL(hasta))
        << QStringLiteral("          AND(F.TipoComprobante IN (%1))").arg(ConjuntoBytesATexto(tipos));
    const QString filtro = GetFiltroPtoVtaDenegados(0x23, QStringLiteral("F."));
    if (!filtro.isEmpty())
        sql << QStringLiteral("          AND ") + filtro;
    sql << QStringLiteral("     GROUP BY F.Id_Comprobante;");
    if (!VaciarCompTMP() || !Ejecuta(sql))
        return Cantidad();
    return Cantidad();
}

int AgregarComprobanteHojaDeRuta(int idComprobante)
{
    QStringList sql { QStringLiteral("INSERT INTO CompTMP (%1)").arg(kColumnas) };
    sql << kSelect << QStringLiteral("     WHERE(F.Id_Comprobante = %1)").arg(idComprobante)
        << QStringLiteral("     GROUP BY F.Id_Comprobante;");
    Ejecuta(sql);
    return Cantidad();
}

bool EstaEnHojaDeRuta(int idComprobante)
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM CompTMP WHERE Id_Comprobante = %1").arg(idComprobante),
               kPropietario, QStringLiteral("MyQComp"))
               .toInt()
        > 0;
}

QString SqlHojaDeRuta(bool soloImprimir)
{
    return QStringLiteral("SELECT *\nFROM CompTMP\n%1ORDER BY Fecha, TipoComprobante, NroComprobante")
        .arg(soloImprimir ? QStringLiteral("WHERE Imprimir\n") : QString());
}

QString IdsHojaDeRutaImprimir()
{
    QStringList ids;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQComp"));
    if (q.ejecutar(SqlHojaDeRuta(true)))
        while (q.siguiente())
            ids << q.valor(QStringLiteral("Id_Comprobante")).toString();
    return ids.join(u',');
}

QString SqlResumenArticulosHojaDeRuta(const QString& ids, const QString& rubrosIn)
{
    QStringList sql { QStringLiteral("SELECT V.Id_Articulo,"), QStringLiteral("       V.CodigoArticulo,"),
        QStringLiteral("       V.CodigoArticuloExtenso,"), QStringLiteral("       V.DescripcionArticulo,"),
        QStringLiteral("       SUM(V.Cantidad) AS CantidadTotal"), QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("WHERE (V.Id_Comprobante IN(%1))").arg(ids.isEmpty() ? QStringLiteral("0") : ids) };
    if (!rubrosIn.isEmpty())
        sql << QStringLiteral("   AND(V.Rubro IN(%1))").arg(rubrosIn);
    sql << QStringLiteral("GROUP BY V.Id_Articulo") << QStringLiteral("ORDER BY V.DescripcionArticulo;");
    return sql.join(u'\n');
}
