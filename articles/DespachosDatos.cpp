/*
 * Lists, creates, saves and deletes import dispatches (Despachos) and supplies the choices for
 * their fields. A new record starts in NuevoDespacho, which writes nothing to the database;
 * GuardaDespacho inserts or updates it depending on its id. Deletion is in two steps, since
 * EliminaDespacho does not repeat the check made by PuedeEliminarDespacho. The hooks let other
 * code provide the currency rate and the draft handling without this code depending on it.
 */
#include "DespachosDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "Registros.h"
#include "StockArticulos.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

namespace GanchosDespachos {
// The hooks are empty until someone assigns them. Calling an empty std::function throws, so each
// one has to be tested before use, as NuevoDespacho does with the rate.
std::function<double(QChar)> cotizacionDivisa;
std::function<bool(qint64, TRDespacho&, qint64&)> leerBorrador;
std::function<bool(qint64, const TRDespacho&, qint64)> grabarBorrador;
} // namespace GanchosDespachos

namespace {

const QString kPropietario = QStringLiteral("FrmDespachosABM");
const SentenciasSQL kSql(kPropietario);

} // namespace

// Works in two passes: the query gives the dispatches the user's filter admits, then the stock of
// the article decides which remain. With idArticulo 0 each balance is 0, so soloActivos then
// returns an empty list.
QList<TFilaDespacho> ListaDespachos(const QString& nroContiene, int idArticulo, bool soloActivos)
{
    QList<TFilaDespacho> r;
    if (!kSql.conectada())
        return r;
    QString sql = QStringLiteral(
                      "SELECT Id_Despacho, Despacho, zttables.GetPais(Id_Origen)AS Origen, FOficializacion, "
                      "NombreProveedor, Aduana FROM Despachos\nWHERE ")
        + GetFiltroSis(97, QString());
    // A text of blanks counts as no search, but otherwise the text is passed on untrimmed.
    if (!nroContiene.trimmed().isEmpty())
        sql += QStringLiteral(" AND (Despacho ") + SqlLikeContiene(nroContiene) + u')';
    sql += QStringLiteral("\nORDER BY CompletarCodigo(Despacho)");
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDespachos"));
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente()) {
        TFilaDespacho f;
        f.IdDespacho = q.valor(0).toInt();
        f.Despacho = q.valor(1).toString();
        f.Origen = q.valor(2).toString();
        f.FOficializacion = q.valor(3).toDate();
        f.NombreProveedor = q.valor(4).toString();
        f.Aduana = q.valor(5).toString();
        r << f;
    }
    // The balance of each dispatch for the chosen article; without an article there is none.
    QList<TFilaDespacho> filtradas;
    for (TFilaDespacho& f : r) {
        // The balance is asked for dispatch by dispatch, so the cost grows with the length of the
        // list. Zero and negative balances both count as not active.
        f.Stock = idArticulo != 0 ? GetStockArticuloDespacho(idArticulo, f.IdDespacho) : 0;
        f.Activo = f.Stock > 0 ? QStringLiteral("Sí") : QStringLiteral("No");
        if (!soloActivos || f.Stock > 0)
            filtradas << f;
    }
    return filtradas;
}

void NuevoDespacho(TRDespacho& d)
{
    // The whole record is replaced first, so nothing of a dispatch edited earlier in the same
    // variable remains.
    d = TRDespacho {};
    d.IdEntidad = GetIdEntidadActiva();
    d.IdSucursal = quint8(GetIdSucursalActiva());
    d.IdComprobante = 0;
    d.FechaAlta = GetFechaHoraServidor().date();
    // The official date starts equal to the creation date, taken from the server's clock and not
    // from the workstation's.
    d.FOficializacion = d.FechaAlta;
    d.Divisa = u'D';
    // The rate is asked for the currency set just above, so Divisa has to be assigned first.
    // Without a hook it stays 0.
    d.Cotizacion = GanchosDespachos::cotizacionDivisa ? GanchosDespachos::cotizacionDivisa(d.Divisa) : 0;
    d.CondicionVenta = QStringLiteral("FOB");
    d.Via = QStringLiteral("Barco");
    d.IdOrigen = 310;
    d.IdUnidad = 7;
    d.EsPropio = true;
    d.Estado = 20;
}

bool GuardaDespacho(TRDespacho& d)
{
    if (!kSql.conectada())
        return false;
    // The caller's record changes too, so it shows the number as stored: " ab-12 " becomes
    // "AB-12". Trimming before the cut keeps leading blanks from using up the 40 characters.
    d.Despacho = d.Despacho.trimmed().toUpper().left(40);
    // One list of assignments serves both INSERT ... SET and UPDATE, so a new column is added in a
    // single place. The other texts are cut only in the SQL, and the record keeps them in full.
    // Id_Usuario is the active user at the time of saving, not a value from the record.
    const QString valores = QStringLiteral("Id_Entidad = ") + SqlInt64(d.IdEntidad)
        + QStringLiteral(", Id_Sucursal = ") + SqlInt(d.IdSucursal) + QStringLiteral(", Id_Comprobante = ")
        + QString::number(d.IdComprobante) + QStringLiteral(", FechaAlta = ") + FechaSQL(d.FechaAlta)
        + QStringLiteral(", Despacho = ") + SqlStr(d.Despacho) + QStringLiteral(", Id_Proveedor = ")
        + SqlInt(d.IdProveedor) + QStringLiteral(", CUITProveedor = ") + SqlStr(d.CUITProveedor.left(20))
        + QStringLiteral(", NombreProveedor = ") + SqlStr(d.NombreProveedor.left(60))
        + QStringLiteral(", FOficializacion = ") + FechaSQL(d.FOficializacion) + QStringLiteral(", Via = ")
        + SqlStr(d.Via.left(20)) + QStringLiteral(", Id_Origen = ") + SqlInt(d.IdOrigen)
        + QStringLiteral(", Aduana = ") + SqlStr(d.Aduana.left(50)) + QStringLiteral(", Id_Despachante = ")
        + SqlInt(d.IdDespachante) + QStringLiteral(", CUITDespachante = ")
        + SqlStr(d.CUITDespachante.left(20)) + QStringLiteral(", Divisa = ")
        + SqlStrODefecto(QString(d.Divisa), QStringLiteral("'D'")) + QStringLiteral(", Cotizacion = ")
        + SqlFloat(d.Cotizacion, 9) + QStringLiteral(", CondicionVenta = ") + SqlStr(d.CondicionVenta.left(3))
        + QStringLiteral(", Id_Unidad = ") + QString::number(d.IdUnidad) + QStringLiteral(", EsPropio = ")
        + (d.EsPropio ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) + QStringLiteral(", Id_Usuario = ")
        + SqlInt(GetIdUsuarioActivo()) + QStringLiteral(", Estado = ") + QString::number(d.Estado);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDespacho"));
    if (d.IdDespacho == 0) {
        if (!q.ejecutar(QStringLiteral("INSERT INTO Despachos SET ") + valores))
            return false;
        // Storing the new key in the record makes the next save of the same record an update
        // instead of a second insert.
        d.IdDespacho = int(q.idInsertado());
        return true;
    }
    return q.ejecutar(QStringLiteral("UPDATE Despachos SET ") + valores
        + QStringLiteral(" WHERE (Id_Despacho = ") + QString::number(d.IdDespacho) + u')');
}

// Decides from the record in memory without any query: a dispatch linked to a voucher is refused,
// and the user gets the message here, so the caller need not show another.
bool PuedeEliminarDespacho(const TRDespacho& d)
{
    if (d.IdComprobante != 0) {
        MsjError(QStringLiteral("Imposible eliminar Despacho : \"") + d.Despacho
            + QStringLiteral("\", ya que existen movimientos con el mismo."));
        return false;
    }
    return true;
}

// The row is only marked with state 22, so other rows that refer to its id still find it.
bool EliminaDespacho(int idDespacho)
{
    return kSql.ejecuta(QStringLiteral("MyQDespacho"),
        QStringLiteral("UPDATE Despachos SET Estado = 22 WHERE (Id_Despacho = ") + QString::number(idDespacho)
            + u')');
}

// Pairs of id and name for a selection list, limited by class and by the session's filter. An
// empty list can mean no matches, no connection or a failed query.
QList<std::pair<qint64, QString>> EmpresasDeClase(QChar clase)
{
    QList<std::pair<qint64, QString>> r;
    if (!kSql.conectada())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEmpresas"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Empresa, Nombre FROM Empresas WHERE (Clase = ")
            + SqlStr(QString(clase)) + QStringLiteral(")\n      AND ") + GetFiltroSis(33, QString())
            + QStringLiteral(" ORDER BY Nombre")))
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toLongLong(), q.valor(1).toString() });
    return r;
}

QList<std::pair<qint64, QString>> PaisesDespacho()
{
    QList<std::pair<qint64, QString>> r;
    if (!kSql.conectada())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPaises"));
    if (!q.ejecutar(
            QStringLiteral("SELECT Codigo, Denominacion FROM zttables.afip_paises ORDER BY Denominacion")))
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toLongLong(), q.valor(1).toString() });
    return r;
}

// The currencies come in order of Id_Divisa and not by name, leaving out states 3 and 22.
QList<std::pair<QChar, QString>> DivisasDespacho()
{
    QList<std::pair<QChar, QString>> r;
    if (!kSql.conectada())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDivisas"));
    if (!q.ejecutar(QStringLiteral(
            "SELECT Codigo, Nombre FROM Divisas WHERE NOT(Estado IN (3, 22)) ORDER BY Id_Divisa")))
        return r;
    while (q.siguiente()) {
        const QString c = q.valor(0).toString();
        // The code is reduced to its first character because a dispatch holds its currency as a
        // single QChar; the check for empty text protects at(0), which needs at least one
        // character.
        if (!c.isEmpty())
            r.append({ c.at(0), q.valor(1).toString().trimmed() });
    }
    return r;
}
