/*
 * Reads and writes lot and serial number rows through SQL text assembled here. The two record
 * types share one path: an insert works on a copy cut to the text widths, takes the new id from
 * the statement and reads the row back, while the overloads of leerFila turn a result row into the
 * matching record. The existence tests only count rows under the system filter. No transaction is
 * opened here, so a caller that writes several rows as one unit, such as a lot with its serials,
 * has to open it around these calls.
 */
#include "LotesSeries.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSqlRecord>

namespace {

const QString kPropietario = QStringLiteral("LotesSeries");
// Serves the statements that need no more than a success flag or a single value. Where rows, the
// inserted id or silenced errors are needed, a ConsultaSQL object is created instead.
const SentenciasSQL kSql(kPropietario);

// Keeps the day and drops the time, so an entry made at 17:40 is stored with its day alone. An
// invalid date and time is passed on as a null QDate, which leaves the form of an absent date to
// FechaSQL.
QString fechaSinHora(const QDateTime& f)
{
    return f.isValid() ? FechaSQL(f.date()) : FechaSQL(QDate());
}

// A text as the existence tests compare it: as given, not trimmed, but with nothing in it that
// could end the literal.
QString textoTalCual(const QString& texto)
{
    // SqlStr writes an empty text as NULL, and a comparison with NULL matches no row. Here an
    // empty text stays an empty literal, so the comparison remains an ordinary one.
    return u'\'' + LimpiarTextoSQL(texto) + u'\'';
}

// Inserts one row and answers its new id (0 when it failed). The id comes from the insert itself,
// so no other workstation's row can be taken for ours and nothing needs locking; the row goes with
// a transaction of the caller, if there is one.
qint64 insertaFila(const QString& insert)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    if (!q.ejecutar(insert))
        return 0;
    return q.idInsertado();
}

// The overload is picked by the record type, which is what lets the leer template serve both
// tables. A NULL number converts to 0 and a NULL text to an empty one, so values that the inserts
// stored as NULL come back as the zeros and empty texts they started from.
void leerFila(const QSqlRecord& f, TRLote& r)
{
    r.IdLote = f.value(QStringLiteral("Id_Lote")).toInt();
    r.IdArticulo = f.value(QStringLiteral("Id_Articulo")).toInt();
    r.FechaHoraAlta = f.value(QStringLiteral("FechaHoraAlta")).toDateTime();
    r.FechaVto = f.value(QStringLiteral("FechaVto")).toDate();
    r.IdEmpProv = f.value(QStringLiteral("Id_EmpProv")).toInt();
    r.Lote = f.value(QStringLiteral("Lote")).toString();
    r.Unidades = qint16(f.value(QStringLiteral("Unidades")).toInt());
    r.Usuario = f.value(QStringLiteral("Usuario")).toString();
    r.Estado = quint8(f.value(QStringLiteral("Estado")).toUInt());
    Cortar(r, kTextosRLote);
}

void leerFila(const QSqlRecord& f, TRLoteSerie& r)
{
    r.IdLoteSerie = f.value(QStringLiteral("Id_LoteSerie")).toInt();
    r.IdLote = f.value(QStringLiteral("Id_Lote")).toInt();
    r.Lote = f.value(QStringLiteral("Lote")).toString();
    r.IdArticulo = f.value(QStringLiteral("Id_Articulo")).toInt();
    r.IdEmpProv = f.value(QStringLiteral("Id_EmpProv")).toInt();
    r.FechaHoraAlta = f.value(QStringLiteral("FechaHoraAlta")).toDateTime();
    r.NroSerie = f.value(QStringLiteral("NroSerie")).toString();
    r.Usuario = f.value(QStringLiteral("Usuario")).toString();
    r.Estado = quint8(f.value(QStringLiteral("Estado")).toUInt());
    Cortar(r, kTextosRLoteSerie);
}

// Builds the single-row SELECT for either table. porId and porTexto each leave a parenthesis open
// that is closed here after the value: id 57 on lots gives WHERE(Id_Lote = 57) and then LIMIT 1.
// The record is blanked first, so after a false the caller holds defaults and not its former
// values.
template <class R>
bool leer(const QString& tabla, const QString& porId, const QString& porTexto, quint8 modo,
    const QVariant& valor, R& r)
{
    r = R {};
    if (!HayConexionPrograma())
        return false;
    QString sql = QStringLiteral("SELECT * FROM ") + tabla + u'\n';
    switch (modo) {
    // By id the system filter is not applied, so a row is found whatever its state. The inserts
    // need this, since they reread a row that may have been given any state.
    case LeerLoteXId:
        sql += porId + QString::number(valor.toLongLong()) + u')';
        break;
    case LeerLoteXTexto:
        // The filter comes first because porTexto starts with its own AND. There is no ORDER BY,
        // so if several rows share the text, which one is returned is up to the server.
        sql += QStringLiteral("WHERE ") + GetFiltroSis(32, QString()) + porTexto + SqlStr(valor.toString())
            + u')';
        break;
    default:
        return false;
    }
    sql += QStringLiteral("\nLIMIT 1");
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    if (!q.ejecutar(sql) || !q.siguiente())
        return false;
    leerFila(q.registro(), r);
    return true;
}

bool existe(const QString& sql)
{
    return kSql.valor(QStringLiteral("MyQBool"), sql).toLongLong() > 0;
}

bool setEstado(const QString& sql)
{
    return kSql.ejecuta(QStringLiteral("MySptTMP"), sql);
}

} // namespace

void LimpiaRLote(TRLote& r)
{
    r = TRLote {};
}

void LimpiaRLoteSerie(TRLoteSerie& r)
{
    r = TRLoteSerie {};
}

// The insert works on a cut copy, so if it fails the caller's record is unchanged. Once the row
// exists, LeerLote replaces the record with what the server stored; if that reading fails, the
// record is left blank.
bool InsertaLote(TRLote& r)
{
    if (!HayConexionPrograma())
        return false;
    TRLote c = r;
    Cortar(c, kTextosRLote);
    const qint64 id = insertaFila(
        QStringLiteral("INSERT INTO Articulos_Lotes(FechaHoraAlta, Id_Articulo, Id_EmpProv, Lote, FechaVto, "
                       "Unidades, Usuario, Estado)VALUES\n(")
            + QStringList { fechaSinHora(c.FechaHoraAlta), SqlInt(c.IdArticulo), SqlInt(c.IdEmpProv),
                SqlStr(c.Lote), FechaSQL(c.FechaVto), SqlInt(c.Unidades), SqlStr(c.Usuario),
                SqlInt(c.Estado) }
                  .join(u',')
            + QStringLiteral(");"));
    if (id == 0)
        return false;
    return LeerLote(LeerLoteXId, id, r);
}

// Rewrites the whole row apart from its id, so the record must be complete, normally one read
// before. A field left at its default overwrites the stored value.
bool ActualizaLote(const TRLote& r)
{
    if (r.IdLote == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    if (!HayConexionPrograma())
        return false;
    TRLote c = r;
    Cortar(c, kTextosRLote);
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    return q.ejecutar(QStringLiteral("UPDATE Articulos_Lotes\n  SET Id_Articulo    := ")
        + SqlInt(c.IdArticulo) + QStringLiteral(",\n      FechaHoraAlta  := ") + fechaSinHora(c.FechaHoraAlta)
        + QStringLiteral(",\n      Lote           := ") + SqlStr(c.Lote)
        + QStringLiteral(",\n      FechaVto       := ") + FechaSQL(c.FechaVto)
        + QStringLiteral(",\n      Unidades       := ") + SqlInt(c.Unidades)
        + QStringLiteral(",\n      Id_EmpProv     := ") + SqlInt(c.IdEmpProv)
        + QStringLiteral(",\n      Usuario        := ") + SqlStr(c.Usuario)
        + QStringLiteral(",\n      Estado         := ") + SqlInt(c.Estado)
        + QStringLiteral("\nWHERE(Id_Lote = ") + QString::number(c.IdLote) + QStringLiteral(");"));
}

bool LeerLote(quint8 modo, const QVariant& valor, TRLote& r)
{
    return leer(QStringLiteral("Articulos_Lotes"), QStringLiteral("WHERE(Id_Lote = "),
        QStringLiteral("AND(Lote      = "), modo, valor, r);
}

bool InsertaLoteSerie(TRLoteSerie& r)
{
    if (!HayConexionPrograma())
        return false;
    // The texts are cut on a copy, because the caller's record must survive a failed insert as it
    // was.
    TRLoteSerie c = r;
    Cortar(c, kTextosRLoteSerie);
    const qint64 id = insertaFila(
        QStringLiteral("INSERT INTO Articulos_LotesSeries(Id_Lote, Lote, Id_Articulo, Id_EmpProv, "
                       "FechaHoraAlta, NroSerie, Usuario, Estado)VALUES\n(")
            + QStringList { SqlInt(c.IdLote), SqlStr(c.Lote), SqlInt(c.IdArticulo), SqlInt(c.IdEmpProv),
                fechaSinHora(c.FechaHoraAlta), SqlStr(c.NroSerie), SqlStr(c.Usuario), SqlInt(c.Estado) }
                  .join(u',')
            + QStringLiteral(");"));
    if (id == 0)
        return false;
    return LeerLoteSerie(LeerLoteXId, id, r);
}

bool InsertaLotesSeries(const QList<TRLoteSerie>& series)
{
    if (!HayConexionPrograma())
        return false;
    constexpr int kFilasPorSentencia = 500;
    // Sends the rows in groups so that one statement does not grow with the list: 1200 serials go
    // as 500, 500 and 200, since mid stops at the end of the list. An empty list skips the loop
    // and answers true, which lets a caller pass whatever it gathered. A failure stops the loop,
    // and undoing the groups already sent is left to the caller's transaction.
    for (qsizetype desde = 0; desde < series.size(); desde += kFilasPorSentencia) {
        QStringList filas;
        // Taken by value because Cortar changes the element, while the caller's list is constant.
        for (TRLoteSerie c : series.mid(desde, kFilasPorSentencia)) {
            Cortar(c, kTextosRLoteSerie);
            filas << u'(' + QStringList { SqlInt(c.IdLote), SqlStr(c.Lote), SqlInt(c.IdArticulo), SqlInt(c.IdEmpProv),
                fechaSinHora(c.FechaHoraAlta), SqlStr(c.NroSerie), SqlStr(c.Usuario), SqlInt(c.Estado) }
                        .join(u',')
                    + u')';
        }
        if (!kSql.ejecuta(QStringLiteral("MySptTMP"),
                QStringLiteral("INSERT INTO Articulos_LotesSeries(Id_Lote, Lote, Id_Articulo, Id_EmpProv, "
                               "FechaHoraAlta, NroSerie, Usuario, Estado)VALUES\n")
                    + filas.join(QStringLiteral(",\n"))))
            return false;
    }
    return true;
}

bool ActualizaLoteSerie(const TRLoteSerie& r)
{
    if (r.IdLoteSerie == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    if (!HayConexionPrograma())
        return false;
    // As with lots, the record has to be complete: apart from the lot text, the columns are
    // overwritten with what it holds, including the link to the lot.
    TRLoteSerie c = r;
    Cortar(c, kTextosRLoteSerie);
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    return q.ejecutar(QStringLiteral("UPDATE Articulos_LotesSeries\n  SET Id_Lote        := ")
        + SqlInt(c.IdLote) + QStringLiteral(",\n      Id_Articulo    := ") + SqlInt(c.IdArticulo)
        + QStringLiteral(",\n      Id_EmpProv     := ") + SqlInt(c.IdEmpProv)
        + QStringLiteral(",\n      FechaHoraAlta  := ") + fechaSinHora(c.FechaHoraAlta)
        + QStringLiteral(",\n      NroSerie       := ") + SqlStr(c.NroSerie)
        + QStringLiteral(",\n      Usuario        := ") + SqlStr(c.Usuario)
        + QStringLiteral(",\n      Estado         := ") + SqlInt(c.Estado)
        + QStringLiteral("\nWHERE(Id_LoteSerie = ") + QString::number(c.IdLoteSerie) + QStringLiteral(");"));
}

bool LeerLoteSerie(quint8 modo, const QVariant& valor, TRLoteSerie& r)
{
    return leer(QStringLiteral("Articulos_LotesSeries"), QStringLiteral("WHERE (Id_LoteSerie = "),
        QStringLiteral("AND (NroSerie  = "), modo, valor, r);
}

bool GetCantLotes(int idArticulo, int idProveedor, const QString& lote)
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS Result\nFROM Articulos_Lotes\nWHERE (Id_Articulo = ")
        + QString::number(idArticulo) + u')';
    // Supplier 0 adds no condition, so a lot with the same text from another supplier counts as
    // existing too.
    if (idProveedor != 0)
        sql += QStringLiteral("\n    AND(Id_EmpProv = ") + QString::number(idProveedor) + u')';
    sql += QStringLiteral("\n     AND(Lote = ") + textoTalCual(lote) + QStringLiteral(")\n     AND ")
        + GetFiltroSis(32, QString());
    return existe(sql);
}

bool GetCantLotesSeries(int idArticulo, const QString& lote, const QString& nroSerie)
{
    QString sql
        = QStringLiteral("SELECT COUNT(*) AS Result\nFROM Articulos_LotesSeries\nWHERE (Id_Articulo = ")
        + QString::number(idArticulo) + u')';
    // The inserts store an empty lot text as NULL, and NULL does not satisfy an equality, so
    // serials without a lot are found only with IS NULL.
    if (lote.isEmpty())
        sql += QStringLiteral("\n    AND(Lote IS NULL)");
    else
        sql += QStringLiteral("\n    AND(Lote = ") + textoTalCual(lote) + u')';
    sql += QStringLiteral("\n     AND(NroSerie = ") + textoTalCual(nroSerie) + QStringLiteral(")\n     AND ")
        + GetFiltroSis(32, QString());
    return existe(sql);
}

bool SetEstadoLote(int idLote, quint8 estado)
{
    if (idLote == 0)
        return false;
    // The state is written as a plain number, so 0 is stored as 0 here, while InsertaLote and
    // ActualizaLote store it as NULL.
    return setEstado(QStringLiteral("UPDATE Articulos_Lotes\n  SET Estado:= ") + QString::number(estado)
        + QStringLiteral("\nWHERE(Id_Lote = ") + QString::number(idLote) + QStringLiteral(");"));
}

bool SetEstadoLoteSerie(int idLoteSerie, quint8 estado)
{
    if (idLoteSerie == 0)
        return false;
    return setEstado(QStringLiteral("UPDATE Articulos_LotesSeries\n  SET Estado         := ")
        + QString::number(estado) + QStringLiteral("\nWHERE(Id_LoteSerie = ") + QString::number(idLoteSerie)
        + QStringLiteral(");"));
}

bool AnularLotesComprobante(qint64 idComprobante, bool borrar, quint8 estado)
{
    if (idComprobante <= 0 || !HayConexionPrograma())
        return false;
    const QString id = QString::number(idComprobante);
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    q.silenciar();
    // With borrar the rows go and estado is ignored. Either way only the document's own lines
    // change: the lots and serials in Articulos_Lotes and Articulos_LotesSeries keep their state.
    return q.ejecutar(borrar
            ? QStringLiteral("DELETE FROM CompDetalleCalcLotes\nWHERE (Id_Comp = ") + id
                + QStringLiteral(");")
            : QStringLiteral("UPDATE CompDetalleCalcLotes\n  SET Estado:= ") + QString::number(estado)
                + QStringLiteral("\nWHERE (Id_Comp = ") + id + QStringLiteral(");"));
}
