/*
 * Rewrites stored rows in bulk when an article changes rubro, when one article or company is
 * replaced by another, or when past costs are corrected. Each public function checks its
 * arguments, builds its UPDATE statements as text and hands the list to enTransaccion, so the
 * tables involved change together or not at all. A replaced article or company is not removed: its
 * references move to the new id and its own row is set to state 22.
 */
#include "ReasignaHistoricos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <cmath>

namespace {

const QString kRubro = QStringLiteral("FrmArticulosCambiaRubro");
const QString kCodigo = QStringLiteral("FrmToolsCambiaCodigo");
const QString kCosto = QStringLiteral("FrmToolsCambiaCosto");

// The statements of one change, run in order inside one transaction; the first failure rolls
// every earlier one back.
bool enTransaccion(const QString& propietario, const QStringList& sentencias)
{
    if (!HayConexionDtMod())
        return false;
    QSqlDatabase db = ConexionDtMod();
    // The lambda's result tells EjecutaTransaccion how the work ended: false at the first failing
    // statement, which also skips the rest, and true once all have run.
    return EjecutaTransaccion(db, propietario, [&] {
        for (const QString& s : sentencias)
            if (!EjecutaSQL(db, propietario, QStringLiteral("MySpt"), s))
                return false;
        return true;
    });
}

QString n(qint64 v)
{
    return QString::number(v);
}

} // namespace

bool CambiaRubroArticulo(int idArticulo, quint16 rubroNuevo)
{
    if (idArticulo <= 0)
        return false;
    // Ventas keeps its own copy of Rubro, so the article's past lines are updated along with the
    // article itself.
    return enTransaccion(kRubro,
        { QStringLiteral("UPDATE Articulos\nSET Rubro:= ") + n(rubroNuevo)
                + QStringLiteral("\nWHERE (Id_Articulo=") + n(idArticulo) + QStringLiteral(");"),
            QStringLiteral("UPDATE Ventas\nSET Rubro:= ") + n(rubroNuevo)
                + QStringLiteral("\nWHERE (Id_Articulo=") + n(idArticulo) + QStringLiteral(");") });
}

bool CambiaRubroCompleto(quint16 rubroViejo, quint16 rubroNuevo)
{
    if (rubroViejo == rubroNuevo)
        return false;
    // Both tables share this tail, and each row is matched by the Rubro it holds itself, not
    // through its article. Moving 5 to 8 merges the rows into those already at 8, so a later call
    // from 8 to 5 would move both groups and not restore the earlier split.
    const QString set = QStringLiteral("\nSET Rubro:= ") + n(rubroNuevo) + QStringLiteral("\nWHERE (Rubro = ")
        + n(rubroViejo) + QStringLiteral(");");
    return enTransaccion(
        kRubro, { QStringLiteral("UPDATE Articulos") + set, QStringLiteral("UPDATE Ventas") + set });
}

bool CambiaCodigoArticulo(const TRArticulo& viejo, const TRArticulo& nuevo)
{
    // Equal ids must be refused: the updates would leave the references where they are and then
    // mark that same article deleted.
    if (viejo.IdArticulo <= 0 || nuevo.IdArticulo <= 0 || viejo.IdArticulo == nuevo.IdArticulo)
        return false;
    const QString v = n(viejo.IdArticulo);
    const QString w = n(nuevo.IdArticulo);
    // The bill of materials is Articulos_Insumos, which names articles by id only.
    return enTransaccion(kCodigo,
        { QStringLiteral("UPDATE Articulos_Insumos\n  SET Id_Articulo:= ") + w
                + QStringLiteral("\nWHERE (Id_Articulo = ") + v + QStringLiteral(");"),
            QStringLiteral("UPDATE Articulos_Insumos\n  SET Id_ArtInsumo:= ") + w
                + QStringLiteral("\nWHERE (Id_ArtInsumo = ") + v + QStringLiteral(");"),
            QStringLiteral("UPDATE Articulos\n  SET Estado:= 22\nWHERE (Id_Articulo = ") + v
                + QStringLiteral(");"),
            QStringLiteral("UPDATE Ventas\n  SET Id_Articulo:= ") + w
                + QStringLiteral(",\n      CodigoArticulo:= ") + SqlStr(nuevo.Codigo.left(20))
                + QStringLiteral("\nWHERE (Id_Articulo = ") + v + QStringLiteral(");") });
}

bool CambiaCodigoEmpresa(const TREmpresa& vieja, const TREmpresa& nueva)
{
    // As with articles, equal ids would end with the company still in use marked deleted.
    if (vieja.IdEmpresa <= 0 || nueva.IdEmpresa <= 0 || vieja.IdEmpresa == nueva.IdEmpresa)
        return false;
    const QString v = n(vieja.IdEmpresa);
    const QString id = n(nueva.IdEmpresa);
    // Texts are cut before SqlStr quotes them, so the cut cannot fall inside an escape or drop the
    // closing quote.
    const QString codigo = SqlStr(nueva.Codigo.left(10));
    const QString nombre = SqlStr(nueva.Nombre.left(120));
    // Builds one UPDATE for a table and one column that names a company; the WHERE always looks
    // for the old id in that column, whatever is being assigned.
    const auto update = [&](const QString& tabla, const QString& asignaciones, const QString& columna) {
        return QStringLiteral("UPDATE ") + tabla + QStringLiteral("\n  SET ") + asignaciones
            + QStringLiteral("\nWHERE (") + columna + QStringLiteral(" = ") + v + QStringLiteral(");");
    };
    // A cheque can name the old company as giver, as receiver or as both, so each column gets its
    // own statement and the other one is left as it was.
    QStringList s {
        update(QStringLiteral("Cheques"), QStringLiteral("Id_EntregadoA:= ") + id,
            QStringLiteral("Id_EntregadoA")),
        update(QStringLiteral("Cheques"), QStringLiteral("Id_RecibidoDe:= ") + id,
            QStringLiteral("Id_RecibidoDe")),
        update(QStringLiteral("Caja"), QStringLiteral("Id_EmpreOri:= ") + id, QStringLiteral("Id_EmpreOri")),
        update(QStringLiteral("CCEmpre"),
            QStringLiteral("Id_Empresa:= ") + id + QStringLiteral(",\n      CodigoEmpresa:= ") + codigo
                + QStringLiteral(",\n      NombreEmpresa:= ") + nombre,
            QStringLiteral("Id_Empresa")),
    };
    for (const char* t :
        { "Empresas_ConstanciasCUIT", "Empresas_Mensajes", "Empresas_PercRet", "Empresas_Zonas" })
        s << update(
            QString::fromLatin1(t), QStringLiteral("Id_Empresa:= ") + id, QStringLiteral("Id_Empresa"));
    // One statement per role, because each role carries its own copied code. Replacing 9 by 4 on
    // an invoice with Id_Empresa 7 and Id_Vendedor 9 changes only Id_Vendedor and CodigoVendedor;
    // a joint update would overwrite the data of company 7 as well.
    s << update(QStringLiteral("Facturas"),
        QStringLiteral("Id_Empresa:= ") + id + QStringLiteral(",\n      CodigoEmpresa:= ") + codigo
            + QStringLiteral(",\n      NombreEmpresa:= ") + nombre,
        QStringLiteral("Id_Empresa"))
      << update(QStringLiteral("Facturas"),
             QStringLiteral("Id_Emisor:= ") + id + QStringLiteral(",\n      CodigoEmisor:= ") + codigo,
             QStringLiteral("Id_Emisor"))
      << update(QStringLiteral("Facturas"),
             QStringLiteral("Id_Garante:= ") + id + QStringLiteral(",\n      CodigoGarante:= ") + codigo,
             QStringLiteral("Id_Garante"))
      << update(QStringLiteral("Facturas"),
             QStringLiteral("Id_Vendedor:= ") + id + QStringLiteral(",\n      CodigoVendedor:= ") + codigo,
             QStringLiteral("Id_Vendedor"));
    // The lines carry the companies by id only.
    for (const char* c : { "Id_Empresa", "Id_Proveedor", "Id_Vendedor" })
        s << update(QStringLiteral("Ventas"), QString::fromLatin1(c) + QStringLiteral(":= ") + id,
            QString::fromLatin1(c));
    // Here the column only selects the row: the old company keeps its id and changes state, in the
    // same transaction that moved its references.
    s << update(QStringLiteral("Empresas"), QStringLiteral("Estado:= 22"), QStringLiteral("Id_Empresa"));
    return enTransaccion(kCodigo, s);
}

bool CambiaCostoHistorico(int idArticulo, double costo, const QDate& desde, const QDate& hasta)
{
    // Both dates are included, so desde equal to hasta covers a single day. NaN and infinity are
    // refused because they have no numeric literal in SQL.
    if (idArticulo <= 0 || !desde.isValid() || !hasta.isValid() || desde > hasta || !std::isfinite(costo))
        return false;
    const QString c = SqlFloat(costo, GetDecimalesPrecios());
    // A line without exchange rate would fail the whole statement in the strict mode: it takes
    // the cost as it is.
    return enTransaccion(kCosto,
        { QStringLiteral("UPDATE Ventas\nSET PrecioCosto:= IF(CotizacionDivisa <> 0, ") + c
            + QStringLiteral("/CotizacionDivisa, ") + c + QStringLiteral(")\nWHERE (Id_Articulo=")
            + n(idArticulo)
            + QStringLiteral(" AND NOT EsComprobanteDeCompra(TipoComprobante))\n      AND (Fecha >= ")
            + FechaSQL(desde) + QStringLiteral(") AND (Fecha<= ") + FechaSQL(hasta) + QStringLiteral(");") });
}
