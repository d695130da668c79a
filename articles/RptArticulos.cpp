/*
 * Builds the article report as SQL text and leaves running it to the caller. The price column is
 * resolved first and the number list second; if either comes out empty the answer is an empty
 * string, which the caller must test before executing. The rest is gathered as fragments in a
 * list, scoped to the user and joined last.
 */
#include "RptArticulos.h"

#include "FiltroSis.h"
#include "PreciosArticulos.h"

#include <QStringList>

QString ListaEnteros(const QString& lista)
{
    // The text "4, 007,abc,,1.5" gives "4,7": blanks are trimmed, empty parts skipped and parts
    // that toLongLong rejects dropped. Repeated numbers stay.
    QStringList numeros;
    for (const QString& parte : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = parte.trimmed().toLongLong(&ok);
        if (ok)
            numeros << QString::number(v);
    }
    return numeros.join(u',');
}

QString SqlArticulosRptArticulos(const TParamRptArticulos& p)
{
    // Only a name the article table knows as a price column becomes part of the statement.
    const QString columna = ColumnaPrecioArticulo(p.ColumnaPrecio);
    if (columna.isEmpty())
        return QString();
    // Ids win as soon as they hold more than blanks: "abc" in Ids with "3" in Rubros gives no
    // statement, not a list of category 3.
    const bool porIds = !p.Ids.trimmed().isEmpty();
    const QString lista = ListaEnteros(porIds ? p.Ids : p.Rubros);
    if (lista.isEmpty())
        return QString();
    // With a rate of 21 and GravadoIVA 100 the factor is 21 / 100 + 1 = 1.21, so 200 is listed as
    // 242.
    const QString precio = p.ConImpuestos
        ? QStringLiteral("(A.") + columna + QStringLiteral(" * (GetPorcTasaIVA(A.Id_TasaIVA) / A.GravadoIVA + 1))")
        : QStringLiteral("A.") + columna;
    QStringList sql { QStringLiteral("SELECT A.Codigo, A.Descripcion, A.Rubro, GetStockGral(A.Id_Entidad, "
                                     "A.Id_Articulo)AS Stock,"),
        QStringLiteral("A.CostoUltimaCompra,"), precio, QStringLiteral("AS Precio"),
        QStringLiteral("FROM Articulos AS A"), QStringLiteral("WHERE A.EstaEnLista") };
    if (porIds) {
        sql << QStringLiteral("AND (A.Id_Articulo IN (") + lista + QStringLiteral("))");
        sql << (p.PorDescripcion ? QStringLiteral("Order By A.Descripcion") : QStringLiteral("Order By A.Codigo"));
    } else {
        sql << QStringLiteral("AND (A.Rubro IN (") + lista + QStringLiteral("))");
        if (p.IdMarca != 0)
            sql << QStringLiteral("AND(A.Id_Marca = ") + QString::number(p.IdMarca) + u')';
        sql << (p.PorDescripcion ? QStringLiteral("Order By A.Descripcion")
                                 : QStringLiteral("Order By CompletarCodigo(A.Codigo)"));
    }
    // Own company's articles, deleted ones left out, as far as the user is bound to them.
    AplicaFiltroSisUsuario(33, QStringLiteral("A."), sql);
    return sql.join(u'\n');
}
