/*
 * Builds the SQL for the links between a master article and its replacements and runs it with one
 * owner name. Both lists start from the same block of columns, which follows two options of the
 * branch, and fill the caller's model through abrir. Deleting a link only sets its state to 22,
 * the state that the replacements list and the link count of the masters list skip.
 */
#include "ReemplazosArticulos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosReemplazos");
// Must stay below kPropietario: statics of one file are initialised in order of declaration, and
// this one is built from that string.
const SentenciasSQL kSql(kPropietario);

bool sucursalBool(const char* opcion)
{
    return DtMod && DtMod->SucursalBool(QString::fromLatin1(opcion));
}

// The first columns both lists share.
QString columnasComunes()
{
    QString s = QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.Rubro,\n"
                               "A.PrecioVenta1 AS Precio,\n");
    // Both branches name the column PrecioFinal, so the model keeps the same columns whatever the
    // option says. With a price of 100, a rate of 21 and GravadoIVA 100 the result is 100 * (21 /
    // 100 + 1) = 121.
    s += sucursalBool("MuestraPreciosConImps") ? QStringLiteral(
             "(A.PrecioVenta1 * (GetPorcTasaIVA(A.Id_TasaIVA) / GravadoIVA + 1))AS PrecioFinal,\n")
                                               : QStringLiteral("A.PrecioVenta1 AS PrecioFinal,\n");
    s += QStringLiteral("GetNombreAbrDivisa(A.Divisa) AS DivisaSimbolo,\n");
    s += sucursalBool("UsaMarcasEnArticulos") ? QStringLiteral("GetMarcaArticulo(A.Id_Articulo)AS Marca,\n")
                                              : QStringLiteral("'' AS Marca,\n");
    // The text ends in a comma, so the caller has to add at least one more column before FROM.
    return s;
}

QString stock()
{
    return QStringLiteral("GetStockGral(") + QString::number(GetIdEntidadActiva())
        + QStringLiteral(",A.Id_Articulo)AS Stock");
}

bool abrir(QSqlQueryModel* modelo, const QString& componente, const QString& sql, const QVariantList& valores)
{
    return kSql.conectada() && AbrirModeloConValores(modelo, sql, valores, kPropietario, componente);
}

} // namespace

bool BuscarArticulosMaestros(QSqlQueryModel* modelo, int idArtMaster, bool porCodigo, const QString& texto)
{
    QString sql = columnasComunes() + stock()
        + QStringLiteral(
            ",\nGetNombreEstado(A.Estado)AS EstadoSTR,\n"
            "(SELECT COUNT(*)FROM Articulos_Relaciones AS AR WHERE(A.Id_Articulo = AR.Id_ArtMaestro)AND "
            "NOT(AR.Estado = 22))AS CantRelaciones\n"
            "FROM Articulos AS A\n");
    QVariantList valores;
    // Here the id alone decides: the text, the system filter and the order are added further down
    // and do not apply.
    if (idArtMaster != 0)
        return abrir(modelo, QStringLiteral("MyQMaestros"),
            sql + QStringLiteral("WHERE (A.Id_Articulo = ") + QString::number(idArtMaster)
                + QStringLiteral(");"),
            {});
    const QString t = texto.trimmed();
    if (porCodigo) {
        // The length is taken after trimming: 10 characters still search Codigo, 11 search
        // CodigoExtenso.
        sql += (t.size() > 10 ? QStringLiteral("WHERE (A.CodigoExtenso LIKE ?")
                              : QStringLiteral("WHERE (A.Codigo LIKE ?"))
            + SqlEscapeLike() + QStringLiteral(")\n");
        valores << PatronLikeComienza(t);
    } else {
        sql += QStringLiteral("WHERE (A.Descripcion LIKE ?") + SqlEscapeLike() + QStringLiteral(")\n");
        valores << PatronLikeContiene(t);
    }
    sql += QStringLiteral("AND ") + GetFiltroSis(33, QStringLiteral("A.")) + u'\n';
    sql += porCodigo ? QStringLiteral("ORDER BY CompletarCodigo(A.Codigo)")
                     : QStringLiteral("ORDER BY A.Descripcion");
    return abrir(modelo, QStringLiteral("MyQMaestros"), sql, valores);
}

bool ListarReemplazos(QSqlQueryModel* modelo, int idMaestro)
{
    // Id_ArtRelacion identifies the link, not the article, and is the value EliminaReemplazo
    // expects. An article linked twice appears twice, once for each link.
    const QString sql = columnasComunes() + QStringLiteral("AR.Id_ArtRelacion,\n") + stock()
        + QStringLiteral("\nFROM Articulos AS A, Articulos_Relaciones AS AR\n"
                         "WHERE (A.Id_Articulo = AR.Id_ArtDetalle)AND NOT(AR.Estado = 22)\n"
                         "AND(AR.Id_ArtMaestro = ")
        + QString::number(idMaestro) + QStringLiteral(")\nORDER BY AR.Id_ArtRelacion");
    return abrir(modelo, QStringLiteral("MyQReemplazos"), sql, {});
}

bool InsertaReemplazo(int idMaestro, int idReemplazo)
{
    return kSql.ejecuta(QStringLiteral("MyQReemplazos"),
        QStringLiteral("INSERT INTO Articulos_Relaciones(Id_ArtMaestro, Id_ArtDetalle)VALUES(")
            + QString::number(idMaestro) + QStringLiteral(", ") + QString::number(idReemplazo) + u')');
}

bool EliminaReemplazo(qint64 idRelacion)
{
    return kSql.ejecuta(QStringLiteral("MyQReemplazos"),
        QStringLiteral("UPDATE Articulos_Relaciones SET Estado = 22 WHERE (Id_ArtRelacion = ")
            + QString::number(idRelacion) + u')');
}
