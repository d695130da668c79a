/*
 * Keeps special price lists: a header row for each list and the article prices that belong to it.
 * Headers are read and written directly, while articles are edited in a temporary table on the
 * program's connection. That table has to be created first, then loaded for one list; adding,
 * importing, surcharging, repricing and removing change only the copy until the save writes it
 * back in a transaction and reloads it. Removing a list or an article sets Estado to 22 and keeps
 * the row, so queries that should show live articles have to filter that value out.
 */
#include "ListasPreciosEspeciales.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "ListasPrecios.h"
#include "PreciosArticulos.h"
#include "qmkFecha.h"
#include "qmkGanchos.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <cmath>

namespace GanchosListasPreciosEspeciales {
// Empty until another part of the program assigns it. Calling an empty std::function throws, so
// test the slot before use.
std::function<int(QString&, bool, quint8&)> importarPreciosDesdePlanilla;
} // namespace GanchosListasPreciosEspeciales

namespace {

const QString kPropietario = QStringLiteral("DtModListasPreciosEspeciales");
// Built from kPropietario, so it must stay below it: globals of one source file are initialised
// from top to bottom.
const SentenciasSQL kSql(kPropietario);
// A temporary table is visible only to the connection that created it, so workstations can share
// this name without mixing their edits. It also means that every step on the copy must run on that
// same connection.
const QString kCopia = QStringLiteral("ListasPreciosEspecialesArticulosTMP");
// The spreadsheet import leaves its rows in this temporary table.
const QString kTablaImportacion = QStringLiteral("TMPTable");

bool ejecutar(const QString& sql)
{
    return kSql.ejecuta(QStringLiteral("MyQExec"), sql);
}

// An invalid date becomes a typed null, so the column receives NULL instead of a made-up date.
QVariant fechaHoraONula(const QDateTime& f)
{
    return f.isValid() ? QVariant(f) : QVariant(QMetaType::fromType<QDateTime>());
}

} // namespace

// Fills the record only; nothing is stored until GrabarListaPrecioEsp. The server clock is read
// once, so the creation date, both ends of the period and the time in the description agree. The
// period starts and ends at the same instant, with Expira off.
void NuevaListaPrecioEsp(TRListaPrecioEsp& r)
{
    r = TRListaPrecioEsp {};
    const QDateTime ahora = GetFechaHoraServidor();
    r.IdEntidad = GetIdEntidadActiva();
    r.FechaAlta = ahora.date();
    r.FechaDesde = ahora;
    r.FechaHasta = r.FechaDesde;
    r.Expira = false;
    r.Descripcion = QStringLiteral("Precios Expeciales - ") + r.FechaDesde.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    r.IdUsuario = Ganchos::IdUsuarioActivo();
    r.NroLista = 0;
}

// The record is reset before the query, so false, whether from a failed statement or an unknown
// id, leaves the defaults and not the previous list. Estado is not tested: a list marked by
// EliminarListaPrecioEsp can still be read.
bool LeerListaPrecioEsp(qint64 idLista, TRListaPrecioEsp& r)
{
    r = TRListaPrecioEsp {};
    ConsultaSQL q(kPropietario, QStringLiteral("QListas"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_ListaPrecioEsp, Id_Entidad, NroLista, FechaAlta, FechaDesde, FechaHasta,\n"
                                   "       Expira, Descripcion, Observacion, Id_Usuario\n"
                                   "FROM ListasPreciosEspeciales\nWHERE (Id_ListaPrecioEsp = ")
            + SqlInt64(idLista) + u')')
        || !q.siguiente())
        return false;
    r.IdListaPrecioEsp = q.valor(0).toLongLong();
    r.IdEntidad = q.valor(1).toLongLong();
    r.NroLista = q.valor(2).toLongLong();
    r.FechaAlta = q.valor(3).toDate();
    r.FechaDesde = q.valor(4).toDateTime();
    r.FechaHasta = q.valor(5).toDateTime();
    r.Expira = q.valor(6).toBool();
    r.Descripcion = q.valor(7).toString();
    r.Observacion = q.valor(8).toString();
    r.IdUsuario = q.valor(9).toInt();
    return true;
}

// Inserts when the id is 0, otherwise updates. An update writes only the five values in datos;
// entity, creation date, user and list number stay as first stored.
bool GrabarListaPrecioEsp(TRListaPrecioEsp& r)
{
    // These five values come first in both statements, so their order must match the leading
    // placeholders of the UPDATE and of the INSERT.
    const QVariantList datos { fechaHoraONula(r.FechaDesde), fechaHoraONula(r.FechaHasta), r.Expira,
        r.Descripcion.left(120), r.Observacion.left(255) };
    if (r.IdListaPrecioEsp != 0)
        return kSql.ejecutaConValores(QStringLiteral("QListas"),
            QStringLiteral("UPDATE ListasPreciosEspeciales\n  SET FechaDesde = ?, FechaHasta = ?, Expira = ?,\n"
                           "      Descripcion = ?, Observacion = ?\nWHERE (Id_ListaPrecioEsp = ?)"),
            datos + QVariantList { r.IdListaPrecioEsp });
    ConsultaSQL q(kPropietario, QStringLiteral("QListas"));
    if (!q.preparar(QStringLiteral("INSERT INTO ListasPreciosEspeciales(FechaDesde, FechaHasta, Expira, Descripcion,\n"
                                   "       Observacion, Id_Entidad, FechaAlta, Id_Usuario, NroLista)\n"
                                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    const QVariantList valores = datos
        + QVariantList { r.IdEntidad, r.FechaAlta.isValid() ? QVariant(r.FechaAlta) : QVariant(QDate::currentDate()),
              r.IdUsuario, r.NroLista };
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    if (!q.ejecutarPreparada())
        return false;
    // The new id goes back into the record, which makes the next save of the same record an
    // update.
    r.IdListaPrecioEsp = q.idInsertado();
    return r.IdListaPrecioEsp != 0;
}

// The header row stays with Estado 22 and its article rows are not touched.
bool EliminarListaPrecioEsp(qint64 idLista)
{
    return ejecutar(QStringLiteral("UPDATE ListasPreciosEspeciales\nSET Estado:= 22\nWHERE (Id_ListaPrecioEsp = ")
        + SqlInt64(idLista) + QStringLiteral(");"));
}

// Copies the header under the new name, with today's date, the active user and list number 0, then
// its articles. Observacion is not carried over.
bool DuplicarListaPrecioEsp(qint64 idLista, const QString& nombre, qint64& nuevoId)
{
    nuevoId = 0;
    qint64 id = 0;
    // The copy's id is the one this connection's insert got, never "the highest id": another
    // workstation may add a list at the same moment.
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        id = 0;
        ConsultaSQL q(kPropietario, QStringLiteral("MyQExec"));
        if (!q.ejecutar(QStringLiteral("INSERT INTO ListasPreciosEspeciales(Id_Entidad, Id_Empresa, NroLista, ClaseEmpresa,\n"
                                       "       FechaAlta, FechaDesde, FechaHasta, Expira, Descripcion, Id_Usuario)\n"
                                       "SELECT Id_Entidad, 0, 0, NULL, CURDATE(), FechaDesde, FechaHasta, Expira, ")
                + SqlStr(nombre.left(120)) + QStringLiteral(", ") + SqlInt(Ganchos::IdUsuarioActivo())
                + QStringLiteral("\nFROM ListasPreciosEspeciales\nWHERE (Id_ListaPrecioEsp = ") + SqlInt64(idLista)
                + QStringLiteral(");")))
            return false;
        id = q.idInsertado();
        // Without an id the articles would be attached to list 0, so the transaction is given up
        // here.
        if (id == 0)
            return false;
        // The article row's own id is left out, so each copied row gets a new one. Estado is
        // copied as it is, including the 22 of removed articles.
        return ejecutar(QStringLiteral("INSERT INTO ListasPreciosEspecialesArticulos(Id_ListaPrecioEsp, Id_Empresa, Id_Articulo,\n"
                                       "       EsPrecioCompra, Recargo, Precio, Estado)\n"
                                       "SELECT ")
            + SqlInt64(id)
            + QStringLiteral(", 0, Id_Articulo, EsPrecioCompra, Recargo, Precio, Estado\n"
                             "FROM ListasPreciosEspecialesArticulos\nWHERE (Id_ListaPrecioEsp = ")
            + SqlInt64(idLista) + QStringLiteral(");"));
    });
    // The caller sees the id only after the whole transaction succeeded; on failure nuevoId
    // remains 0.
    if (ok)
        nuevoId = id;
    return ok;
}

bool AbrirListasPreciosEspeciales(QSqlQueryModel* modelo)
{
    ConsultaSQL q(kPropietario, QStringLiteral("QListas"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_ListaPrecioEsp, NroLista, FechaAlta, FechaDesde, FechaHasta, Expira,\n"
                                   "       Descripcion\nFROM ListasPreciosEspeciales\nWHERE ")
            + GetFiltroSis(0x21, QString()) + QStringLiteral("\nORDER BY Id_ListaPrecioEsp")))
        return false;
    modelo->setQuery(q.tomar());
    return true;
}

// LIMIT 0 takes the column layout without rows, and IdDetTmp is added as the copy's own key,
// because rows not yet stored have no id to be addressed by. MySQL does not carry AUTO_INCREMENT
// over in CREATE ... SELECT, so Id_ListaPrecioEspArt gets no number for added rows; the save
// recognises new rows by that. Running this again discards the earlier copy.
bool CrearCopiaPreciosEspeciales()
{
    return ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kCopia + u';')
        && ejecutar(QStringLiteral("CREATE TEMPORARY TABLE ") + kCopia
            + QStringLiteral("(IdDetTmp BIGINT NOT NULL PRIMARY KEY AUTO_INCREMENT)\n"
                             "SELECT * FROM ListasPreciosEspecialesArticulos LIMIT 0;"));
}

// Empties the whole copy, not just this list's rows, so unsaved edits of any list are lost. Rows
// are inserted afresh and numbered again, so IdDetTmp values taken from an earlier opening must
// not be reused.
bool RellenarCopiaPreciosEspeciales(qint64 idLista)
{
    return ejecutar(QStringLiteral("DELETE FROM ") + kCopia + u';')
        && ejecutar(QStringLiteral("INSERT INTO ") + kCopia
            + QStringLiteral("(Id_ListaPrecioEspArt, Id_ListaPrecioEsp, Id_Empresa, Id_Articulo,\n"
                             "       EsPrecioCompra, Recargo, Precio, Estado)\n"
                             "SELECT Id_ListaPrecioEspArt, Id_ListaPrecioEsp, Id_Empresa, Id_Articulo,\n"
                             "       EsPrecioCompra, Recargo, Precio, Estado\n"
                             "FROM ListasPreciosEspecialesArticulos\nWHERE (Id_ListaPrecioEsp = ")
            + SqlInt64(idLista) + QStringLiteral(")\nORDER BY Id_ListaPrecioEspArt;"));
}

// Fills the copy only when it has no rows of this list, which preserves edits in progress. Removed
// rows count too: if a user removes every article, the copy still counts as loaded and the
// articles do not come back.
bool CargarCopiaPreciosEspeciales(qint64 idLista)
{
    bool ok = false;
    const int filas = kSql.valor(QStringLiteral("MyQInt"),
                              QStringLiteral("SELECT COUNT(*)AS Result\nFROM ") + kCopia
                                  + QStringLiteral("\nWHERE (Id_ListaPrecioEsp = ") + SqlInt64(idLista) + u')')
                          .toInt(&ok);
    // COUNT(*) gives a number even for an empty table, so a result that is not a number means the
    // query failed.
    if (!ok)
        return false;
    return filas > 0 || RellenarCopiaPreciosEspeciales(idLista);
}

// IdDetTmp comes first because the price and removal functions address a row by it. The model
// receives the new query only on success.
bool AbrirCopiaPreciosEspeciales(QSqlQueryModel* modelo, qint64 idLista)
{
    ConsultaSQL q(kPropietario, QStringLiteral("QArticulos"));
    if (!q.ejecutar(QStringLiteral("SELECT IdDetTmp, GetCodArticulo(Id_Articulo)AS Codigo,\n"
                                   "       GetDescripcionArticulo(Id_Articulo)AS Descripcion, Precio, Id_Articulo, Recargo\n"
                                   "FROM ")
            + kCopia + QStringLiteral("\nWHERE (Id_ListaPrecioEsp = ") + SqlInt64(idLista)
            + QStringLiteral(")AND NOT(Estado = 22)\nORDER BY IdDetTmp")))
        return false;
    modelo->setQuery(q.tomar());
    return true;
}

// A failed query also gives 0, the same as a copy without live articles.
int CantidadCopiaPreciosEspeciales(qint64 idLista)
{
    return kSql
        .valor(QStringLiteral("MyQInt"),
            QStringLiteral("SELECT COUNT(*)AS Result\nFROM ") + kCopia + QStringLiteral("\nWHERE (Id_ListaPrecioEsp = ")
                + SqlInt64(idLista) + QStringLiteral(")AND NOT(Estado = 22)"))
        .toInt();
}

bool AgregarArticulosPreciosEspeciales(qint64 idLista, const QString& ids)
{
    // Only a list of whole numbers reaches the statement.
    const QString elegidos = ListaIds(ids);
    // Blank input means nothing to add and counts as success; text that ListaIds turned into an
    // empty list is refused.
    if (elegidos.isEmpty())
        return ids.trimmed().isEmpty();
    // Articles already live in the copy are collected to be skipped. Those marked 22 are not, so a
    // removed article can be added again.
    QStringList ya;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQTMP"));
        if (!q.ejecutar(QStringLiteral("SELECT Id_Articulo\nFROM ") + kCopia + QStringLiteral("\nWHERE (Id_ListaPrecioEsp = ")
                + SqlInt64(idLista) + QStringLiteral(")AND NOT(Estado = 22)")))
            return false;
        while (q.siguiente())
            ya << QString::number(q.valor(0).toLongLong());
    }
    QString sql = QStringLiteral("INSERT INTO ") + kCopia
        + QStringLiteral("(Id_ListaPrecioEsp, Id_Empresa, Id_Articulo, EsPrecioCompra, Recargo, Precio, Estado)\n"
                         "SELECT ")
        + SqlInt64(idLista)
        + QStringLiteral(", 0, Id_Articulo, FALSE, Recargos1, PrecioVenta1, 20\nFROM Articulos\nWHERE (Id_Articulo IN (")
        + elegidos + QStringLiteral("))");
    // The clause is added only when there are ids, since an empty IN () is a syntax error in
    // MySQL.
    if (!ya.isEmpty())
        sql += QStringLiteral("AND NOT(Id_Articulo IN (") + ya.join(u',') + QStringLiteral("))");
    // Articles of TipoArticulo 7 take Porcentaje as their price, in place of the PrecioVenta1 just
    // inserted.
    return ejecutar(sql + u';')
        && ejecutar(QStringLiteral("UPDATE ") + kCopia
            + QStringLiteral(" AS TMP, Articulos AS A\n  SET TMP.Precio:= A.Porcentaje\n"
                             "WHERE (TMP.Id_Articulo = A.Id_Articulo)AND(A.TipoArticulo = 7);"));
}

bool ImportarPreciosEspeciales(qint64 idLista, const QString& tabla, quint8 tipoPrecio)
{
    // Only the import's own work table is read, and only a price column of the article table.
    if (tabla.compare(kTablaImportacion, Qt::CaseInsensitive) != 0)
        return false;
    // A column name cannot be bound as a parameter, so it is joined into the statement text. The
    // name stored for the price type therefore passes through ColumnaPrecioArticulo first, and an
    // empty answer stops the import.
    const QString columna = ColumnaPrecioArticulo(
        kSql.valor(QStringLiteral("MyQString"),
                QStringLiteral("SELECT EqEnTablaArticulos AS Result\nFROM TipoDePrecios\nWHERE (Tipo = ")
                    + SqlInt(tipoPrecio) + u')')
            .toString());
    if (columna.isEmpty())
        return false;
    return ejecutar(QStringLiteral("INSERT INTO ") + kCopia
        + QStringLiteral("(Id_ListaPrecioEsp, Id_Empresa, Id_Articulo, EsPrecioCompra, Precio, Estado)\nSELECT ")
        + SqlInt64(idLista) + QStringLiteral(", 0, Id_Articulo, FALSE, ") + columna + QStringLiteral(", 20\nFROM ")
        + kTablaImportacion + QStringLiteral("\nWHERE (Id_Articulo > 0);"));
}

// The factor ignores the sign and is cut, not rounded, to two decimals: 25 and -25 both give 1.25,
// and 12.5 gives 1.12 from 1.125.
QString FactorRecargoPreciosEspeciales(double porcentaje)
{
    return SqlFloat(TruncarDecimales(2, std::abs(porcentaje) / 100 + 1), 2);
}

// A positive percentage multiplies and a negative one divides by the same factor, so -25 undoes
// +25: 100 becomes 125, then 100 again. Applied to 100 directly, -25 gives 80, not 75. It works on
// the copy's current price, so 10 applied twice turns 100 into 121 while Recargo keeps only the
// last 10. With redondea the result has one decimal: 33.30 with 15 is 38.295, stored as 38.3. Rows
// with a zero or null price keep their Recargo as well.
bool RecargoPreciosEspeciales(qint64 idLista, double porcentaje, bool redondea)
{
    if (porcentaje == 0)
        return true;
    const QString op = porcentaje > 0 ? QStringLiteral(" * ") : QStringLiteral(" / ");
    const QString precio = QStringLiteral("(Precio") + op + FactorRecargoPreciosEspeciales(porcentaje) + u')';
    return ejecutar(QStringLiteral("UPDATE ") + kCopia + QStringLiteral("\n  SET Recargo:= ") + SqlFloat(porcentaje, 2)
        + QStringLiteral(",\n      Precio:= ") + (redondea ? QStringLiteral("ROUND(") + precio + QStringLiteral(", 1)") : precio)
        + QStringLiteral("\nWHERE (Id_ListaPrecioEsp = ") + SqlInt64(idLista)
        + QStringLiteral(")AND NOT((Precio = 0)OR(Precio IS NULL));"));
}

// Sets the price of one row of the copy; Recargo keeps its former value.
bool PrecioCopiaPreciosEspeciales(qint64 idDetTmp, double precio)
{
    return ejecutar(QStringLiteral("UPDATE ") + kCopia + QStringLiteral("\n  SET Precio:= ") + SqlFloat(precio, 9)
        + QStringLiteral("\nWHERE (IdDetTmp = ") + SqlInt64(idDetTmp) + QStringLiteral(");"));
}

// The row must stay in the copy: GuardarCopiaPreciosEspeciales carries its 22 to the stored row,
// and deleting it here would leave the stored article live.
bool EliminarCopiaPreciosEspeciales(qint64 idDetTmp)
{
    return ejecutar(QStringLiteral("UPDATE ") + kCopia + QStringLiteral("\n  SET Estado:= 22\nWHERE (IdDetTmp = ")
        + SqlInt64(idDetTmp) + QStringLiteral(");"));
}

// Two steps in one transaction. Stored rows are matched by list and article, and take every value
// from the copy, Estado included, which is how removals reach the stored table. Then rows without
// a stored id are inserted, except those marked 22, so an article added and removed before saving
// is not inserted. False can also mean that the save succeeded and only the reload failed.
bool GuardarCopiaPreciosEspeciales(qint64 idLista)
{
    const QString lista = SqlInt64(idLista);
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        return ejecutar(QStringLiteral("UPDATE ListasPreciosEspecialesArticulos AS EP, ") + kCopia
                   + QStringLiteral(" AS TMP\n"
                                    "  SET EP.Id_ListaPrecioEsp:= TMP.Id_ListaPrecioEsp, EP.Id_Empresa:= TMP.Id_Empresa,\n"
                                    "      EP.Id_Articulo:= TMP.Id_Articulo, EP.EsPrecioCompra:= TMP.EsPrecioCompra,\n"
                                    "      EP.Recargo:= TMP.Recargo, EP.Precio:= TMP.Precio, EP.Estado:= TMP.Estado\n"
                                    "WHERE (EP.Id_ListaPrecioEsp = ")
                   + lista + QStringLiteral(")AND(TMP.Id_ListaPrecioEsp = ") + lista
                   + QStringLiteral(")AND(EP.Id_Articulo = TMP.Id_Articulo);"))
            && ejecutar(QStringLiteral("INSERT INTO ListasPreciosEspecialesArticulos(Id_ListaPrecioEsp, Id_Empresa,\n"
                                       "       Id_Articulo, EsPrecioCompra, Recargo, Precio, Estado)\n"
                                       "SELECT Id_ListaPrecioEsp, Id_Empresa, Id_Articulo, EsPrecioCompra, Recargo, Precio, Estado\n"
                                       "FROM ")
                + kCopia + QStringLiteral("\nWHERE (Id_ListaPrecioEsp = ") + lista
                + QStringLiteral(")AND((Id_ListaPrecioEspArt = 0)OR(Id_ListaPrecioEspArt IS NULL))AND NOT(Estado = 22);"));
    });
    // The rows just inserted have their stored ids only in the stored table: read them back, so a
    // second save updates them instead of inserting them again.
    return ok && RellenarCopiaPreciosEspeciales(idLista);
}
