/*
 * Builds the statement and the title of a report on articles without sales in a period. Nothing is
 * run here: the caller gets the texts. seleccionarMovimientos is a hook that stays empty until
 * assigned, and calling it empty throws.
 */
#include "ArticulosSinMovimientos.h"

#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QLocale>

namespace GanchosArticulosSinMovimientos {
std::function<int(QString&, QString&, QString&)> seleccionarMovimientos;
} // namespace GanchosArticulosSinMovimientos

namespace {
// Neither annulled nor deleted, of the active own company.
constexpr quint8 kAlcance = 0x40 | 0x20 | 0x01;
} // namespace

// Without document types the NOT EXISTS part is left out and sales exclude no article; points of
// sale narrow it only when given. Both dates count as part of the period.
QString SqlArticulosSinMovimientos(const TParamArticulosSinMovimientos& p)
{
    QString sql = QStringLiteral("SELECT *, GetStockGral(%1, Id_Articulo)AS Stock\nFROM Articulos\nWHERE ")
                      .arg(GetIdEntidadActiva())
        + GetFiltroSis(kAlcance, QString());
    const QString tipos = ListaIds(p.Tipos);
    if (!tipos.isEmpty()) {
        sql += QStringLiteral(
                   "\nAND NOT EXISTS(SELECT 1 FROM Ventas AS V WHERE (V.Id_Articulo = Articulos.Id_Articulo)"
                   "\n  AND (V.Fecha >= %1) AND (V.Fecha <= %2)\n  AND ")
                   .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta))
            + GetFiltroSis(kAlcance, QStringLiteral("V."))
            + QStringLiteral("\n  AND (V.TipoComprobante IN(%1))").arg(tipos);
        const QString ptos = ListaIds(p.PtosVta);
        if (!ptos.isEmpty())
            sql += QStringLiteral("\n  AND (V.Id_PtoVta IN(%1))").arg(ptos);
        // Closes the subquery after its optional last condition.
        sql += u')';
    }
    // Stock is an alias, hence HAVING. This drops negative stock as well as zero.
    if (!p.ConStockCero)
        sql += QStringLiteral("\nHAVING (Stock > 0)");
    return sql + QStringLiteral("\nORDER BY Codigo");
}

// The dates follow the default locale's short format.
QString TituloArticulosSinMovimientos(const QDate& desde, const QDate& hasta)
{
    const QString formato = QLocale().dateFormat(QLocale::ShortFormat);
    return QStringLiteral("Reporte - Articulos sin movimientos entre el ") + desde.toString(formato)
        + QStringLiteral(" y ") + hasta.toString(formato);
}
