#include "DashboardSQL.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkRConj.h"
#include "qmkString.h"

namespace {

const QString kProp = QStringLiteral("FrmDashboard");

QString alcance(quint8 flags, bool usuario)
{
    const QString f
        = (usuario ? GetFiltroPtoVtaDenegados(flags, QString()) : GetFiltroSis(flags, QString())).trimmed();
    return f.isEmpty() ? QStringLiteral("TRUE") : f;
}

QString entre(const QString& campo, const QDate& d, const QDate& h)
{
    return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(campo, FechaSQL(d), FechaSQL(h));
}

// A list of codes from the program, never empty inside IN (…).
QString lista(const QString& l)
{
    return l.isEmpty() ? QStringLiteral("NULL") : l;
}

} // namespace

TTiposDashboard TiposDashboard(bool cierresZEnIVA)
{
    SetOfTipoComprobante compras = SCFacturasCompra + SCNDebitoCompra + SCNCreditoCompra;
    compras.incluir(55);
    compras.incluir(127);
    SetOfTipoComprobante ventas = SCFacturasVenta + SCNDebitoVenta + SCNCreditoVenta;
    if (cierresZEnIVA)
        ventas.incluir(80);
    TTiposDashboard t;
    t.ComprasSinRetIVA = ConjuntoBytesATexto(compras);
    compras.incluir(52);
    t.Compras = ConjuntoBytesATexto(compras);
    t.Ventas = ConjuntoBytesATexto(ventas);
    return t;
}

bool IncluyeCierresZEnIVA()
{
    return ValorSQL(DtMod->MyConnection(),
        QStringLiteral("SELECT IncluyeCierresZEnIVA FROM Sucursales WHERE Id_Sucursal = ?"),
        { GetIdSucursalActiva() }, kProp, QStringLiteral("MyQSucursal"))
        .toBool();
}

QString TiposVentaDashboard()
{
    return QStringLiteral("1,2,12,13,14,15,16,17,18,19,20,44,45,46,86,87");
}

QString SqlDashVentasAnual(const QDate& fd)
{
    return QStringList {
        QStringLiteral(
            "SELECT CONCAT(CompletarCodigo(MONTH(MIN(Fecha))),'-',zttables.GetNombreMesAbrev(MIN(Fecha)))AS "
            "Mes,"),
        QStringLiteral("       TRUNCATE(SUM(Total),2)AS Importe"),
        QStringLiteral("FROM ComprobantesINX"),
        QStringLiteral("WHERE (TipoComp IN(%1))").arg(TiposVentaDashboard()),
        QStringLiteral("      AND ")
            + entre(QStringLiteral("Fecha"), PrimerDiaDelAnio(fd), UltimoDiaDelAnio(fd)),
        QStringLiteral("      AND ") + alcance(0x61, false),
        QStringLiteral("GROUP BY MONTH(Fecha)"),
        QStringLiteral("ORDER BY MONTH(Fecha)"),
    }
        .join(u'\n');
}

namespace {

// The seven best of a month by one id column: the month is summed by id first and only the seven
// kept are named (the name functions run once a row shown, not once an id of the month). Equal
// amounts keep the order of their ids.
QString ranking(
    const QString& id, const QString& suma, const QString& alias, const QDate& fd, const QDate& fh)
{
    return QStringList {
        QStringLiteral("SELECT LEFT(CONCAT(GetCodEmpresaXId(%1),' ', GetNombreEmpresaXId(%1)),20)AS %2,")
            .arg(id, alias),
        QStringLiteral("       Importe"),
        QStringLiteral("FROM (SELECT %1, SUM(%2)AS Importe").arg(id, suma),
        QStringLiteral("      FROM ComprobantesINX"),
        QStringLiteral("      WHERE (TipoComp IN(%1))").arg(TiposVentaDashboard()),
        QStringLiteral("            AND ") + entre(QStringLiteral("Fecha"), fd, fh),
        QStringLiteral("            AND ") + alcance(0x61, false),
        QStringLiteral("      GROUP BY %1").arg(id),
        QStringLiteral("      HAVING NOT(%1 IS NULL)").arg(id),
        QStringLiteral("      ORDER BY Importe DESC, %1").arg(id),
        QStringLiteral("      LIMIT 7) AS R"),
        QStringLiteral("ORDER BY Importe DESC, %1;").arg(id),
    }
        .join(u'\n');
}

} // namespace

QString SqlDashRankVendedores(const QDate& fd, const QDate& fh)
{
    return ranking(
        QStringLiteral("Id_Vendedor"), QStringLiteral("SubTotal"), QStringLiteral("CodVendedor"), fd, fh);
}

QString SqlDashRankEmpresas(const QDate& fd, const QDate& fh)
{
    return ranking(
        QStringLiteral("Id_Empresa"), QStringLiteral("Total"), QStringLiteral("CodEmpresa"), fd, fh);
}

namespace {

QString subSelect(const QString& suma, const QString& tipos, const QString& fecha, const QDate& fd,
    const QDate& fh, const QString& alias)
{
    return QStringLiteral("(SELECT %1\n        FROM ComprobantesINX\n        WHERE (TipoComp IN(%2))AND %3\n"
                          "              AND %4)AS %5")
        .arg(suma, lista(tipos), entre(fecha, fd, fh), alcance(0x61, false), alias);
}

QString conteo(int tipo, int estado, const QDate& fd, const QDate& fh, const QString& alias)
{
    return QStringLiteral(
        "(SELECT COUNT(*) FROM ComprobantesINX WHERE (TipoComp = %1) AND (Estado = %2) AND %3"
        " AND %4)AS %5")
        .arg(tipo)
        .arg(estado)
        .arg(entre(QStringLiteral("Fecha"), fd, fh), alcance(0x01, false), alias);
}

} // namespace

QString SqlDashTotalVentasCompras(const QDate& fd, const QDate& fh, const TTiposDashboard& t)
{
    return QStringLiteral("SELECT ")
        + subSelect(QStringLiteral("SUM(SubTotal)"), t.Ventas, QStringLiteral("Fecha"), fd, fh,
            QStringLiteral("TotalVentas"))
        + QStringLiteral(",\n")
        + subSelect(QStringLiteral("SUM(SubTotal)"), t.ComprasSinRetIVA, QStringLiteral("Fecha"), fd, fh,
            QStringLiteral("TotalCompras"));
}

QString SqlDashIVA(const QDate& fd, const QDate& fh, const TTiposDashboard& t)
{
    return QStringLiteral("SELECT ")
        + subSelect(QStringLiteral("SUM(IVA)"), t.Ventas, QStringLiteral("FechaLIVA"), fd, fh,
            QStringLiteral("IVAVentas"))
        + QStringLiteral(",\n")
        + subSelect(QStringLiteral("SUM(IVA)"), t.Compras, QStringLiteral("FechaLIVA"), fd, fh,
            QStringLiteral("IVACompras"));
}

QString SqlDashPedidos()
{
    const QString a = alcance(0x01, false);
    return QStringLiteral(
        "SELECT (SELECT SUM(SubTotal) FROM ComprobantesINX WHERE (TipoComp = 6) AND (Estado = 7) AND %1)"
        "AS PedFacturados,\n"
        "       (SELECT SUM(SubTotal) FROM ComprobantesINX WHERE (TipoComp = 6) AND (Estado = 8) AND %1)"
        "AS PedPendientes")
        .arg(a);
}

QString SqlDashRemitos(const QDate& fd, const QDate& fh)
{
    return QStringLiteral("SELECT ") + conteo(25, 7, fd, fh, QStringLiteral("RemFacturados"))
        + QStringLiteral(",\n       ") + conteo(25, 8, fd, fh, QStringLiteral("RemNoFacturados"));
}

QString SqlDashOTrabajo(const QDate& fd, const QDate& fh)
{
    return QStringLiteral("SELECT ") + conteo(126, 5, fd, fh, QStringLiteral("OTPendientes"))
        + QStringLiteral(",\n       ") + conteo(126, 42, fd, fh, QStringLiteral("OTFinalizado"));
}

// ---- Articles page ----

namespace {

QString itemPer(TPeriodoArts p)
{
    switch (p) {
    case TPeriodoArts::Diario:
        return QStringLiteral("SELECT TIME_FORMAT(MIN(Hora), '%H:%i') AS ItemPer,");
    case TPeriodoArts::Mensual:
        return QStringLiteral("SELECT CONCAT(CompletarCodigo(DAYOFMONTH(MIN(Fecha))),' "
                              "',zttables.GetNombreDiaAbrv(MIN(Fecha)))AS ItemPer,");
    case TPeriodoArts::Anual:
        break;
    }
    return QStringLiteral(
        "SELECT CONCAT(CompletarCodigo(MONTH(MIN(Fecha))),'-',zttables.GetNombreMesAbrev(MIN(Fecha)))AS "
        "ItemPer,");
}

QString medida(const TParamDashArts& p)
{
    return p.Cantidades ? QStringLiteral("      SUM(Cantidad)AS Total")
                        : QStringLiteral("      SUM(Precio * Cantidad)AS Total");
}

QStringList filtro(const TParamDashArts& p, const QString& condicion)
{
    QStringList f { QStringLiteral("FROM ComprobantesDetINX"),
        QStringLiteral("WHERE (Fecha BETWEEN %1 AND %2)").arg(FechaSQL(p.FD), FechaSQL(p.FH)),
        QStringLiteral("      AND (TipoComp IN(%1))").arg(lista(p.TiposVenta)) };
    if (!condicion.isEmpty())
        f << QStringLiteral("      AND ") + condicion;
    f << QStringLiteral("      AND ") + alcance(0x21, true);
    return f;
}

QStringList agrupar(TPeriodoArts p)
{
    switch (p) {
    case TPeriodoArts::Diario:
        return { QStringLiteral("GROUP BY HOUR(Hora)"), QStringLiteral("ORDER BY HOUR(Hora)") };
    case TPeriodoArts::Mensual:
        return { QStringLiteral("GROUP BY DAY(Fecha)"),
            QStringLiteral("ORDER BY DATE_FORMAT(MIN(Fecha),'%Y%m%d')") };
    case TPeriodoArts::Anual:
        break;
    }
    return { QStringLiteral("GROUP BY MONTH(Fecha)"),
        QStringLiteral("ORDER BY DATE_FORMAT(MIN(Fecha),'%Y%m')") };
}

QString rubrosIn(const QString& rango)
{
    return lista(ExpandirRangos(rango));
}

} // namespace

QString SqlDashArtsGrafico(const TParamDashArts& p, const QString& condicion)
{
    return (QStringList { itemPer(p.Periodo), medida(p) } + filtro(p, condicion) + agrupar(p.Periodo))
        .join(u'\n');
}

QString SqlDashArtsConjuntos(const TParamDashArts& p, const QList<TConjuntoArts>& conjuntos)
{
    // The period's lines are summed by category in one pass; each set then adds up its categories
    // from those sums (a table referred to by each set's own sub-select would be read once a set).
    QStringList sets;
    for (const TConjuntoArts& c : conjuntos) {
        TConjunto2048 rubros;
        if (c.Rubros.trimmed().isEmpty() || !ConjuntoDesdeTexto(c.Rubros, rubros))
            continue;
        sets << QStringLiteral("SELECT %1 AS K, %2 AS Conjunto, %3 AS Rubros, %4 AS Lista")
                    .arg(sets.size())
                    .arg(SqlStr(c.Nombre), SqlStr(c.Rubros), SqlStr(rubrosIn(c.Rubros)));
    }
    if (sets.isEmpty())
        return {};
    // Two sets of one name and range give one row, as a union of their sub-selects would.
    return (QStringList { QStringLiteral("SELECT DISTINCT Conjunto, Rubros, Total"),
                QStringLiteral("FROM (SELECT S.Conjunto, S.Rubros, SUM(R.Total) AS Total"),
                QStringLiteral("      FROM (SELECT Rubro,"), medida(p) }
        + filtro(p, QString())
        + QStringList { QStringLiteral("            GROUP BY Rubro) AS R"),
            QStringLiteral("      JOIN (")
                + sets.join(QStringLiteral("\n            UNION ALL\n            "))
                + QStringLiteral(") AS S"),
            QStringLiteral("        ON (FIND_IN_SET(R.Rubro, S.Lista) > 0)"),
            QStringLiteral("      GROUP BY S.K"), QStringLiteral("      HAVING NOT(Total = 0)) AS X"),
            QStringLiteral("ORDER BY Total DESC") })
        .join(u'\n');
}

QList<TConjuntoArts> LeerConjuntosArts()
{
    QList<TConjuntoArts> r;
    ConsultaSQL q(kProp, QStringLiteral("MyQConjuntos"));
    if (!q.ejecutar(QStringLiteral("SELECT Nombre, ConjuntoRubros FROM Articulos_Conjuntos\nWHERE %1\n"
                                   "      AND NOT(CodConjunto = 0)\nORDER BY CodConjunto")
                        .arg(alcance(0x21, true))))
        return r;
    while (q.siguiente())
        r << TConjuntoArts { q.valor(0).toString(), q.valor(1).toString() };
    return r;
}

QList<TRubroArts> LeerRubrosArts(const QString& rango)
{
    QList<TRubroArts> r;
    ConsultaSQL q(kProp, QStringLiteral("MyQRubros"));
    const QString r2 = rango.trimmed().isEmpty() ? QStringLiteral("0-2047") : rango;
    if (!q.ejecutar(QStringLiteral("SELECT CodRubro, Nombre FROM Articulos_Rubros\nWHERE Activo\n"
                                   "      AND (CodRubro IN (%1))\nORDER BY CodRubro")
                        .arg(rubrosIn(r2))))
        return r;
    while (q.siguiente())
        r << TRubroArts { q.valor(0).toInt(), q.valor(1).toString() };
    return r;
}

QString SqlDashArtsRubros(const TParamDashArts& p, const QList<TRubroArts>& rubros)
{
    // One grouped pass gives what a sub-select per category gives, without a pass per category.
    if (rubros.isEmpty())
        return {};
    QStringList nombres, codigos;
    for (const TRubroArts& r : rubros) {
        codigos << QString::number(r.Codigo);
        nombres << QStringLiteral("WHEN %1 THEN %2")
                       .arg(r.Codigo)
                       .arg(SqlStr(
                           r.Nombre.trimmed().isEmpty() ? QStringLiteral("Sin Nombre de Rubro") : r.Nombre));
    }
    return (
        QStringList { QStringLiteral("SELECT Rubro,"),
            QStringLiteral("       CASE Rubro %1 END AS NombreRubro,").arg(nombres.join(u' ')), medida(p) }
        + filtro(p, QStringLiteral("(Rubro IN(%1))").arg(codigos.join(u',')))
        + QStringList { QStringLiteral("GROUP BY Rubro"), QStringLiteral("HAVING NOT(Total = 0)"),
            QStringLiteral("ORDER BY Total DESC") })
        .join(u'\n');
}

QString SqlDashArtsArticulos(const TParamDashArts& p, int rubro, bool variantes)
{
    const QString id = variantes ? QStringLiteral("IF(IFNULL(Id_ArtBase, 0) = 0, Id_Articulo, Id_ArtBase)")
                                 : QStringLiteral("Id_Articulo");
    return (QStringList { QStringLiteral("SELECT %1 AS Id_Art,").arg(id),
                QStringLiteral("       GetCodYDescripcionArticulo(%1) AS Articulo,").arg(id),
                QStringLiteral("       SUM(Precio * Cantidad)AS Total,"),
                QStringLiteral("       SUM(Cantidad)AS TtlCantidad") }
        + filtro(p, QStringLiteral("(Rubro = %1)").arg(rubro))
        + QStringList { QStringLiteral("GROUP BY Id_Art"), QStringLiteral("ORDER BY Total DESC") })
        .join(u'\n');
}

QString SqlDashArtsVariantes(const TParamDashArts& p, qint64 idArtBase)
{
    return (QStringList { QStringLiteral("SELECT Id_Articulo,"),
                QStringLiteral("       GetCodYDescripcionArticulo(Id_Articulo) AS Articulo,"),
                QStringLiteral("       SUM(Precio * Cantidad)AS Total,"),
                QStringLiteral("       SUM(Cantidad)AS TtlCantidad") }
        + filtro(p, QStringLiteral("(Id_ArtBase = %1)").arg(idArtBase))
        + QStringList { QStringLiteral("GROUP BY Id_Articulo"), QStringLiteral("ORDER BY Total DESC") })
        .join(u'\n');
}
