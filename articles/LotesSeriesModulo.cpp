/*
 * Lets the lots and serials of one article be edited on two temporary tables and written to
 * storage as one unit. cargar builds and fills the tables and remembers the article, supplier and
 * states, so it has to come before the calls that add, delete or list. Additions and deletions
 * touch only the copy: a new row carries stored id 0 and a deleted one is just marked. guardar
 * turns those marks into inserts and updates through the LotesSeries routines and then loads the
 * copy again. A numbered slot per object keeps the tables of several open instances apart on the
 * shared connection.
 */
#include "LotesSeriesModulo.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "FiltroSis.h"
#include "LotesSeries.h"
#include "Registros.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>
#include <bitset>

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosLotesSeriesABM");
const SentenciasSQL kSql(kPropietario);

// Bit i is set while some object owns slot i + 1. The set is shared by the process and has no
// lock, so objects must be created and destroyed on one thread.
std::bitset<TLotesSeriesTrabajo::kMaxInstancias> g_slots;

QString comillas(const QString& texto)
{
    return QStringLiteral("\"") + texto + QStringLiteral("\"");
}

// The WHERE clause used for both stored tables, which works because they share these column names.
// Supplier 0 and an empty set of states each drop their condition: article 15 with neither gives
// WHERE(Id_Articulo = 15) AND followed by the filter. 0x20 is the same 32 that the existence tests
// in LotesSeries pass, so the copy and those tests leave out the same rows.
QString condicionesCopia(int idArticulo, int idEmpProv, const Conjunto256& estados)
{
    QString w = QStringLiteral("WHERE(Id_Articulo = ") + QString::number(idArticulo) + u')';
    if (idEmpProv != 0)
        w += QStringLiteral("AND(Id_EmpProv  = ") + QString::number(idEmpProv) + u')';
    if (!estados.estaVacio())
        w += QStringLiteral("AND(Estado IN (") + ConjuntoBytesATexto(estados) + QStringLiteral("))");
    w += QStringLiteral(" AND ") + GetFiltroSis(0x20, QString());
    return w;
}

} // namespace

// Takes the lowest free slot and names it from 1, so the first object works on LotesTMP1 and
// LotesSeriesTMP1. When the slots are all taken the loop ends without assigning m_slot, and the
// ok() tests in the other methods cover that case.
TLotesSeriesTrabajo::TLotesSeriesTrabajo()
{
    for (int i = 0; i < kMaxInstancias; ++i) {
        if (!g_slots.test(i)) {
            g_slots.set(i);
            m_slot = i + 1;
            return;
        }
    }
}

TLotesSeriesTrabajo::~TLotesSeriesTrabajo()
{
    if (!ok())
        return;
    // Without a connection there is nothing to drop, as temporary tables end with their session.
    // The slot is released in both cases, and only after the drop, so a new object cannot get
    // these table names while the old tables are being removed.
    if (kSql.conectada())
        kSql.ejecuta(QStringLiteral("MySptTMP"),
            QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tablaLotes() + u',' + tablaSeries(), true);
    g_slots.reset(m_slot - 1);
}

int TLotesSeriesTrabajo::instanciasAbiertas()
{
    return int(g_slots.count());
}

QString TLotesSeriesTrabajo::tablaLotes() const
{
    return QStringLiteral("LotesTMP") + QString::number(m_slot);
}

QString TLotesSeriesTrabajo::tablaSeries() const
{
    return QStringLiteral("LotesSeriesTMP") + QString::number(m_slot);
}

bool TLotesSeriesTrabajo::cargar(int idArticulo, int idEmpProv, const Conjunto256& estados)
{
    if (!ok() || !kSql.conectada())
        return false;
    // Kept for later calls: the article and supplier go into the rows added by hand, and guardar
    // repeats the load with the same three values.
    m_idArticulo = idArticulo;
    m_idEmpProv = idEmpProv;
    m_estados = estados;
    TRArticulo a;
    // The code and description are only copied into new lots. If the article cannot be read the
    // load still goes on, with the texts held before.
    if (LeerArticulo(LeerArtXId, idArticulo, a)) {
        m_codigoArt = a.Codigo;
        m_descripcionArt = a.Descripcion;
    }
    const QString w = condicionesCopia(idArticulo, idEmpProv, estados);
    // The order matters: the old pair is dropped first so that a second load can create the tables
    // again, and the fills come last. For a stored lot the working id equals its stored id, so a
    // serial stored under lot 41 gets Id_LoteTMP 41 and meets its lot without any lookup. A serial
    // without a lot has NULL there, which IFNULL turns into 0 because these columns do not accept
    // NULL.
    const QStringList script {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tablaLotes() + u',' + tablaSeries(),
        QStringLiteral("CREATE TEMPORARY TABLE ") + tablaLotes()
            + QStringLiteral(
                "(Id_LoteTMP BIGINT NOT NULL, Id_Lote BIGINT NOT NULL DEFAULT 0, Id_Articulo BIGINT, "
                "CodigoArt VARCHAR(20), DescripcionArt VARCHAR(80), Id_EmpProv BIGINT, "
                "FechaHoraAlta DATETIME, FechaVto DATE, Lote VARCHAR(60), Unidades SMALLINT, "
                "Usuario VARCHAR(20), Estado TINYINT UNSIGNED, PRIMARY KEY (Id_LoteTMP), KEY (Lote))"),
        QStringLiteral("CREATE TEMPORARY TABLE ") + tablaSeries()
            + QStringLiteral(
                "(Id_SerieTMP BIGINT NOT NULL AUTO_INCREMENT, Id_LoteSerie BIGINT NOT NULL DEFAULT 0, "
                "Id_Lote BIGINT NOT NULL DEFAULT 0, Id_LoteTMP BIGINT NOT NULL DEFAULT 0, "
                "Lote VARCHAR(60), Id_Articulo BIGINT, Id_EmpProv BIGINT, FechaHoraAlta DATETIME, "
                "NroSerie VARCHAR(60), Usuario VARCHAR(20), Estado TINYINT UNSIGNED, "
                "PRIMARY KEY (Id_SerieTMP), KEY (Id_LoteTMP, NroSerie))"),
        QStringLiteral("INSERT INTO ") + tablaLotes()
            + QStringLiteral("(Id_LoteTMP, Id_Lote, Id_Articulo, CodigoArt, DescripcionArt, Id_EmpProv, "
                             "FechaHoraAlta, FechaVto, Lote, Unidades, Usuario, Estado) "
                             "SELECT Id_Lote, Id_Lote, Id_Articulo, CodigoArt, DescripcionArt, Id_EmpProv, "
                             "FechaHoraAlta, FechaVto, Lote, Unidades, Usuario, Estado FROM Articulos_Lotes ")
            + w,
        QStringLiteral("INSERT INTO ") + tablaSeries()
            + QStringLiteral(
                "(Id_LoteSerie, Id_Lote, Id_LoteTMP, Lote, Id_Articulo, Id_EmpProv, FechaHoraAlta, "
                "NroSerie, Usuario, Estado) "
                "SELECT Id_LoteSerie, IFNULL(Id_Lote, 0), IFNULL(Id_Lote, 0), Lote, Id_Articulo, "
                "Id_EmpProv, FechaHoraAlta, NroSerie, Usuario, Estado FROM Articulos_LotesSeries ")
            + w + QStringLiteral(" ORDER BY Id_LoteSerie"),
    };
    // The first failure ends the load, and the copy may then be missing or only partly filled, so
    // after a false it should not be edited.
    for (const QString& s : script)
        if (!kSql.ejecuta(QStringLiteral("MySptTMP"), s))
            return false;
    return true;
}

// Rows marked as deleted are included, and the caller tells them apart by Estado. A failed query
// also gives an empty list, the same answer as a copy without lots.
QList<TFilaLoteTmp> TLotesSeriesTrabajo::lotes() const
{
    QList<TFilaLoteTmp> r;
    if (!ok() || !kSql.conectada())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQLotes"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_LoteTMP, Id_Lote, Lote, FechaVto, Unidades, Estado FROM ")
            + tablaLotes() + QStringLiteral(" ORDER BY Id_LoteTMP")))
        return r;
    while (q.siguiente()) {
        TFilaLoteTmp f;
        f.IdLoteTmp = q.valor(0).toLongLong();
        f.IdLote = q.valor(1).toLongLong();
        f.Lote = q.valor(2).toString();
        f.FechaVto = q.valor(3).toDate();
        f.Unidades = q.valor(4).toInt();
        f.Estado = quint8(q.valor(5).toUInt());
        r << f;
    }
    return r;
}

QList<TFilaSerieTmp> TLotesSeriesTrabajo::series(qint64 idLoteTmp) const
{
    QList<TFilaSerieTmp> r;
    if (!ok() || !kSql.conectada())
        return r;
    QString sql
        = QStringLiteral("SELECT Id_SerieTMP, Id_LoteSerie, Id_Lote, Id_LoteTMP, NroSerie, Estado FROM ")
        + tablaSeries();
    // A negative id lists the serials of the whole copy, 0 those without a lot, and a positive one
    // those of that working lot.
    if (idLoteTmp >= 0)
        sql += QStringLiteral(" WHERE (Id_LoteTMP = ") + QString::number(idLoteTmp) + u')';
    ConsultaSQL q(kPropietario, QStringLiteral("MyQSeries"));
    if (!q.ejecutar(sql + QStringLiteral(" ORDER BY Id_SerieTMP")))
        return r;
    while (q.siguiente()) {
        TFilaSerieTmp f;
        f.IdSerieTmp = q.valor(0).toLongLong();
        f.IdLoteSerie = q.valor(1).toLongLong();
        f.IdLote = q.valor(2).toLongLong();
        f.IdLoteTmp = q.valor(3).toLongLong();
        f.NroSerie = q.valor(4).toString();
        f.Estado = quint8(q.valor(5).toUInt());
        r << f;
    }
    return r;
}

// The text is trimmed and put in capitals just as agregarLote stores it, so a lot typed in another
// case is still found. The state is not looked at, so a lot marked as deleted in the copy matches
// too. 0 means no match, which works as an answer because working ids start at 1.
qint64 TLotesSeriesTrabajo::idLoteTmpXTexto(const QString& lote) const
{
    const QString t = lote.trimmed().toUpper();
    if (!ok() || t.isEmpty())
        return 0;
    return kSql
        .valor(QStringLiteral("MyQLotes"),
            QStringLiteral("SELECT Id_LoteTMP FROM ") + tablaLotes() + QStringLiteral(" WHERE (Lote = ")
                + SqlStr(t) + QStringLiteral(") ORDER BY Id_LoteTMP LIMIT 1"))
        .toLongLong();
}

QString TLotesSeriesTrabajo::textoLote(qint64 idLoteTmp) const
{
    // Working id 0 stands for serials without a lot, whose lot text is empty.
    if (idLoteTmp == 0)
        return QString();
    return kSql
        .valor(QStringLiteral("MyQLotes"),
            QStringLiteral("SELECT Lote FROM ") + tablaLotes() + QStringLiteral(" WHERE (Id_LoteTMP = ")
                + QString::number(idLoteTmp) + u')')
        .toString();
}

// Adds a lot to the copy only; storage is not touched until guardar. idLoteTmp is set to 0 first
// and receives the new working id only after the insert worked, so a caller cannot mistake an old
// id for the new one.
bool TLotesSeriesTrabajo::agregarLote(
    const QString& lote, const QDate& vence, int unidades, qint64& idLoteTmp)
{
    idLoteTmp = 0;
    // Cut to the 60 characters of the column before the duplicate tests, so that the text compared
    // is the text that will be stored.
    const QString t = lote.trimmed().toUpper().left(60);
    if (!ok() || t.isEmpty())
        return false;
    // Both places are asked because each can hold lots the other lacks: the copy has those not
    // saved yet, and storage has those that the chosen states kept out of the copy.
    const bool enCopia = idLoteTmpXTexto(t) != 0;
    if (enCopia || GetCantLotes(m_idArticulo, m_idEmpProv, t)) {
        MsjInfo(QStringLiteral("Ya existe Lote ") + comillas(t));
        return false;
    }
    const qint64 maxGuardado = kSql.valor(QStringLiteral("MyQLotes"),
                                       QStringLiteral("SELECT IFNULL(MAX(Id_Lote), 0) FROM Articulos_Lotes"))
                                   .toLongLong();
    const qint64 maxCopia = kSql.valor(QStringLiteral("MyQLotes"),
                                    QStringLiteral("SELECT IFNULL(MAX(Id_LoteTMP), 0) FROM ") + tablaLotes())
                                .toLongLong();
    // The new working id must not meet that of a loaded lot, which is its stored id, nor that of a
    // lot added before. With 120 as the highest stored id and 118 in the copy the new lot gets
    // 121, and the next one 122. The number only has to be unique inside the copy; the stored id
    // comes from the insert in guardar.
    const qint64 id = std::max(maxGuardado, maxCopia) + 1;
    // Id_Lote goes in as 0, the mark by which guardar knows that the row must be inserted. The
    // units are held to the range of SMALLINT, so 40000 becomes 32767 and does not overflow the
    // column.
    const bool hecho = kSql.ejecuta(QStringLiteral("MySptTMP"),
        QStringLiteral("INSERT INTO ") + tablaLotes()
            + QStringLiteral("(Id_LoteTMP, Id_Lote, Id_Articulo, CodigoArt, DescripcionArt, Id_EmpProv, "
                             "FechaHoraAlta, FechaVto, Lote, Unidades, Usuario, Estado) VALUES(")
            + QString::number(id) + QStringLiteral(", 0, ") + QString::number(m_idArticulo) + u','
            + SqlStr(m_codigoArt.left(20)) + u',' + SqlStr(m_descripcionArt.left(80)) + u','
            + QString::number(m_idEmpProv) + QStringLiteral(", NOW(), ") + FechaSQL(vence) + u',' + SqlStr(t)
            + u',' + QString::number(qBound(-32768, unidades, 32767)) + u','
            + SqlStr(GetUsuarioActivo().left(20)) + u',' + QString::number(EstadosLote::kNuevo) + u')');
    if (hecho)
        idLoteTmp = id;
    return hecho;
}

// Writes the numbers as given, without looking for duplicates, so callers must have compared them
// with seriesExistentes. An empty list counts as done.
bool TLotesSeriesTrabajo::agregarSeries(qint64 idLoteTmp, const QStringList& nros)
{
    if (nros.isEmpty())
        return true;
    // Gives 0 for a lot not saved yet and also for working id 0, which has no row. In the first
    // case guardar puts in the real id once the lot is inserted.
    const qint64 idLote
        = kSql.valor(QStringLiteral("MyQLotes"),
                  QStringLiteral("SELECT Id_Lote FROM ") + tablaLotes()
                      + QStringLiteral(" WHERE (Id_LoteTMP = ") + QString::number(idLoteTmp) + u')')
              .toLongLong();
    // comunes and cola hold the values that are the same for all the numbers, cut around the
    // serial number. Their order has to follow the column list of the INSERT below.
    const QString comunes = QString::number(idLote) + u',' + QString::number(idLoteTmp) + u','
        + SqlStr(textoLote(idLoteTmp)) + u',' + QString::number(m_idArticulo) + u','
        + QString::number(m_idEmpProv) + QStringLiteral(", NOW(), ");
    const QString cola
        = u',' + SqlStr(GetUsuarioActivo().left(20)) + u',' + QString::number(EstadosLote::kNuevo) + u')';
    constexpr int kFilasPorSentencia = 500;
    // Groups of 500 rows keep a long range from becoming one huge statement; 1200 numbers make
    // three.
    for (qsizetype desde = 0; desde < nros.size(); desde += kFilasPorSentencia) {
        QStringList filas;
        for (const QString& nro : nros.mid(desde, kFilasPorSentencia))
            filas << QStringLiteral("(0, ") + comunes + SqlStr(nro) + cola;
        if (!kSql.ejecuta(QStringLiteral("MySptTMP"),
                QStringLiteral("INSERT INTO ") + tablaSeries()
                    + QStringLiteral("(Id_LoteSerie, Id_Lote, Id_LoteTMP, Lote, Id_Articulo, Id_EmpProv, "
                                     "FechaHoraAlta, NroSerie, Usuario, Estado) VALUES")
                    + filas.join(u',')))
            return false;
    }
    return true;
}

QSet<QString> TLotesSeriesTrabajo::seriesExistentes(qint64 idLoteTmp) const
{
    // The copy's serials of the lot and the article's stored ones of that lot (without lot when
    // the text is empty), compared as the server compares them: case and trailing blanks aside.
    QSet<QString> r;
    for (const TFilaSerieTmp& s : series(idLoteTmp))
        if (s.Estado != EstadosLote::kEliminado)
            r.insert(s.NroSerie.trimmed().toUpper());
    // Storage is asked as well, because serials in states not loaded are absent from the copy. A
    // stored serial deleted only in the copy still counts here, since its stored row has not
    // changed yet.
    const QString lote = textoLote(idLoteTmp);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQSeries"));
    if (q.ejecutar(QStringLiteral("SELECT NroSerie FROM Articulos_LotesSeries WHERE (Id_Articulo = ")
            + QString::number(m_idArticulo) + QStringLiteral(") AND ")
            + (lote.isEmpty() ? QStringLiteral("(Lote IS NULL)")
                              : QStringLiteral("(Lote = '") + LimpiarTextoSQL(lote) + QStringLiteral("')"))
            + QStringLiteral(" AND ") + GetFiltroSis(0x20, QString())))
        while (q.siguiente())
            r.insert(q.valor(0).toString().trimmed().toUpper());
    return r;
}

// Adds prefix plus number for desde to hasta, both included, and answers how many were added.
// Numbers already present are reported and skipped while the rest go on. 0 covers a failed insert,
// a range with nothing new and a range whose start is above its end.
int TLotesSeriesTrabajo::generarRango(qint64 idLoteTmp, const QString& prefijo, qint64 desde, qint64 hasta)
{
    if (!ok() || !kSql.conectada())
        return 0;
    // One look-up of the lot's serials, not one per number.
    QSet<QString> existentes = seriesExistentes(idLoteTmp);
    QStringList nuevas;
    for (qint64 n = desde; n <= hasta; ++n) {
        // The number gets no leading zeros: prefix AB with 8 to 11 gives AB8, AB9, AB10 and AB11.
        // The 60 character limit cuts from the right, so a very long prefix loses digits.
        const QString nro = (prefijo.trimmed() + QString::number(n)).left(60);
        if (existentes.contains(nro.toUpper())) {
            MsjInfo(QStringLiteral("Ya existe la serie ") + comillas(nro));
            continue;
        }
        // Numbers of this same run must count too, because the cut can make two of them equal:
        // after a prefix of 59 characters, 10 and 11 both end in just 1, and the second is then
        // reported as existing.
        existentes.insert(nro.toUpper());
        nuevas << nro;
    }
    return agregarSeries(idLoteTmp, nuevas) ? int(nuevas.size()) : 0;
}

bool TLotesSeriesTrabajo::generarSerie(qint64 idLoteTmp, const QString& prefijo, const QString& numero)
{
    if (!ok())
        return false;
    // The number is joined as text and not converted, so leading zeros survive: AB and 007 give
    // AB007, which generarRango would not produce.
    const QString nro = (prefijo.trimmed() + numero.trimmed()).left(60);
    if (seriesExistentes(idLoteTmp).contains(nro.toUpper())) {
        MsjInfo(QStringLiteral("Ya existe la serie ") + comillas(nro));
        return false;
    }
    return agregarSeries(idLoteTmp, { nro });
}

// Marks the lot and its serials and leaves the rows in place, because guardar needs them to carry
// the deleted state to storage. The serials are marked only if the lot was.
bool TLotesSeriesTrabajo::eliminarLote(qint64 idLoteTmp)
{
    if (!ok())
        return false;
    const QString id = QString::number(idLoteTmp);
    const QString e = QString::number(EstadosLote::kEliminado);
    return kSql.ejecuta(QStringLiteral("MySptTMP"),
               QStringLiteral("UPDATE ") + tablaLotes() + QStringLiteral(" SET Estado = ") + e
                   + QStringLiteral(" WHERE (Id_LoteTMP = ") + id + u')')
        && kSql.ejecuta(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE ") + tablaSeries() + QStringLiteral(" SET Estado = ") + e
                + QStringLiteral(" WHERE (Id_LoteTMP = ") + id + u')');
}

// Only the mark changes here. For a stored serial guardar writes the state back, and for one that
// was never saved it writes nothing.
bool TLotesSeriesTrabajo::eliminarSerie(qint64 idSerieTmp)
{
    if (!ok())
        return false;
    return kSql.ejecuta(QStringLiteral("MySptTMP"),
        QStringLiteral("UPDATE ") + tablaSeries() + QStringLiteral(" SET Estado = ")
            + QString::number(EstadosLote::kEliminado) + QStringLiteral(" WHERE (Id_SerieTMP = ")
            + QString::number(idSerieTmp) + u')');
}

namespace {

// The working rows as the storage routines take them, read before the transaction so that a unit
// run again after a conflict starts from the same rows.
struct TLoteAGuardar {
    TRLote lote;
    qint64 idLoteTmp = 0;
    QList<TRLoteSerie> series;
};

// Id_LoteTMP has no place in the storage record, so guardar reads it separately to pair the
// serials with their lot.
TRLote loteDeFila(const QSqlRecord& f)
{
    TRLote l;
    l.IdLote = f.value(QStringLiteral("Id_Lote")).toInt();
    l.IdArticulo = f.value(QStringLiteral("Id_Articulo")).toInt();
    l.FechaHoraAlta = f.value(QStringLiteral("FechaHoraAlta")).toDateTime();
    l.FechaVto = f.value(QStringLiteral("FechaVto")).toDate();
    l.IdEmpProv = f.value(QStringLiteral("Id_EmpProv")).toInt();
    l.Lote = f.value(QStringLiteral("Lote")).toString();
    l.Unidades = qint16(f.value(QStringLiteral("Unidades")).toInt());
    l.Usuario = f.value(QStringLiteral("Usuario")).toString();
    l.Estado = quint8(f.value(QStringLiteral("Estado")).toUInt());
    return l;
}

// IdLote and Lote are left at their defaults on purpose: guardarSerie fills them from the lot as
// it was saved, since a new lot has no id at this point.
TRLoteSerie serieDeFila(const QSqlRecord& f)
{
    TRLoteSerie s;
    s.IdLoteSerie = f.value(QStringLiteral("Id_LoteSerie")).toInt();
    s.IdArticulo = f.value(QStringLiteral("Id_Articulo")).toInt();
    s.IdEmpProv = f.value(QStringLiteral("Id_EmpProv")).toInt();
    s.FechaHoraAlta = f.value(QStringLiteral("FechaHoraAlta")).toDateTime();
    s.NroSerie = f.value(QStringLiteral("NroSerie")).toString();
    s.Usuario = f.value(QStringLiteral("Usuario")).toString();
    s.Estado = quint8(f.value(QStringLiteral("Estado")).toUInt());
    return s;
}

// A new row is inserted as saved (gathered in nuevas, written together), one added and deleted in
// the copy is left out, any other is written back as it is.
bool guardarSerie(TRLoteSerie s, int idLote, const QString& lote, QList<TRLoteSerie>& nuevas)
{
    // The link comes from the caller and not from the working row, which still says 0 for a serial
    // added under a new lot.
    s.IdLote = idLote;
    s.Lote = lote;
    if (s.IdLoteSerie == 0) {
        if (s.Estado == EstadosLote::kEliminado)
            return true;
        s.Estado = EstadosLote::kGuardado;
        nuevas << s;
        return true;
    }
    // A stored serial keeps the state it has in the copy, and this is how a deletion reaches
    // storage.
    return ActualizaLoteSerie(s);
}

} // namespace

// Runs in three steps: gather the working rows in memory, write them in one transaction, load the
// copy again. usaLotes and usaSeries choose which of the two kinds are written.
bool TLotesSeriesTrabajo::guardar(bool usaLotes, bool usaSeries)
{
    if (!ok() || !kSql.conectada())
        return false;
    QList<TLoteAGuardar> lotesAGuardar;
    QList<TRLoteSerie> sinLote;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQLotes"));
        if (!q.ejecutar(
                QStringLiteral("SELECT * FROM ") + tablaLotes() + QStringLiteral(" ORDER BY Id_LoteTMP")))
            return false;
        while (q.siguiente()) {
            TLoteAGuardar l;
            l.lote = loteDeFila(q.registro());
            l.idLoteTmp = q.valor(QStringLiteral("Id_LoteTMP")).toLongLong();
            lotesAGuardar << l;
        }
        ConsultaSQL s(kPropietario, QStringLiteral("MyQSeries"));
        if (!s.ejecutar(
                QStringLiteral("SELECT * FROM ") + tablaSeries() + QStringLiteral(" ORDER BY Id_SerieTMP")))
            return false;
        while (s.siguiente()) {
            const qint64 idLoteTmp = s.valor(QStringLiteral("Id_LoteTMP")).toLongLong();
            const TRLoteSerie serie = serieDeFila(s.registro());
            bool ubicada = false;
            // Pairs a serial with its lot by working id, the only key that new lots have. Serials
            // without a lot carry 0, which matches no lot, and end in sinLote.
            for (TLoteAGuardar& l : lotesAGuardar)
                if (l.idLoteTmp == idLoteTmp) {
                    l.series << serie;
                    ubicada = true;
                    break;
                }
            if (!ubicada)
                sinLote << serie;
        }
    }
    const bool hecho = EjecutaTransaccion(kPropietario, [&] {
        // Declared inside the unit so that a second run starts empty; kept outside, the serials
        // gathered by the first run would be inserted twice.
        QList<TRLoteSerie> nuevas;
        // Either the lots are written, together with their serials, or only the serials of
        // sinLote. The second path also serves a copy with no lot rows.
        if (usaLotes && !lotesAGuardar.isEmpty()) {
            for (const TLoteAGuardar& l : lotesAGuardar) {
                // Worked on as a copy because InsertaLote fills in the new id. If the gathered row
                // took that id, a second run would try to update a row that was rolled back when
                // it should insert it.
                TRLote lote = l.lote;
                if (lote.IdLote == 0) {
                    // A lot added and deleted before saving leaves no trace: the continue skips
                    // its serials too.
                    if (lote.Estado == EstadosLote::kEliminado)
                        continue;
                    lote.Estado = EstadosLote::kGuardado;
                    if (!InsertaLote(lote))
                        return false;
                } else if (!ActualizaLote(lote)) {
                    return false;
                }
                // By now lote.IdLote is the stored id in both cases, reread after the insert or
                // carried over by the update, so the serials can be linked to it.
                if (usaSeries)
                    for (const TRLoteSerie& s : l.series)
                        if (!guardarSerie(s, lote.IdLote, lote.Lote, nuevas))
                            return false;
            }
        } else if (usaSeries) {
            for (const TRLoteSerie& s : sinLote)
                if (!guardarSerie(s, 0, QString(), nuevas))
                    return false;
        }
        // New serials go last and together, once the ids of their lots are known, and still inside
        // the transaction, so a failure here also makes the unit fail.
        return InsertaLotesSeries(nuevas);
    });
    // The unit reads only the rows in memory and does not write to the temporary tables, so after
    // a failure the copy still holds the user's changes and saving can be tried again.
    if (!hecho)
        return false;
    // New rows now have stored ids, and the copy must take them or the next save would insert them
    // again. Working ids change with this, so a caller has to list the rows anew and drop the ids
    // it held. The result is that of the load.
    return cargar(m_idArticulo, m_idEmpProv, m_estados);
}

// Fills the model with the lot lines of documents, in order of document. An article other than 0
// decides the search alone, and porPartida and texto are then ignored; with 0 the text is searched
// in Partida or in Lote.
bool ConsultaLotesSeriesMuestra(QSqlQueryModel* modelo, int idArticulo, bool porPartida, const QString& texto)
{
    if (!modelo || !kSql.conectada())
        return false;
    // The company id is kept in a session variable so that the next column can get the name
    // without repeating the subquery. The column that assigns it therefore has to stay before the
    // one that uses it.
    QString sql = QStringLiteral("SELECT L.*,\n"
                                 "GetCodArticulo(Id_Articulo)AS CodArticulo,\n"
                                 "GetNombreAbrevYNroLegalComprobante(L.Id_Comp)AS CompEgreso,\n"
                                 "@IdEmpOUT:= (SELECT F.Id_Empresa FROM Facturas AS F WHERE "
                                 "(F.Id_Comprobante = L.Id_Comp))AS IdEmpOUT,\n"
                                 "GetNombreEmpresaXId(@IdEmpOUT)AS Empresa\n"
                                 "FROM CompDetalleCalcLotes AS L\n");
    QVariantList valores;
    if (idArticulo != 0) {
        sql += QStringLiteral("WHERE (Id_Articulo = ") + QString::number(idArticulo) + u')';
    } else {
        sql += (porPartida ? QStringLiteral("WHERE (Partida LIKE ?") : QStringLiteral("WHERE (Lote LIKE ?"))
            + SqlEscapeLike() + u')';
        // The typed text travels as a bound value, so quotes in it cannot break the statement. The
        // list must hold one value per question mark, which is why it stays empty in the article
        // branch.
        valores << PatronLikeContiene(texto);
    }
    // The prefix ties the filter's columns to the alias L used in this query.
    sql += QStringLiteral(" AND ") + GetFiltroSis(0x21, QStringLiteral("L."))
        + QStringLiteral(" ORDER BY L.Id_Comp");
    return AbrirModeloConValores(modelo, sql, valores, kPropietario, QStringLiteral("MyQMuestra"));
}
