#pragma once
// The working copy of the lots-and-serials module: the lots and serial numbers of one article
// copied into temporary tables of the connection, edited there (lots added, serials generated,
// rows deleted) and written back in one transaction.
//
// Each module instance takes a slot (1..32) and names its tables after it (LotesTMP7,
// LotesSeriesTMP7): an entry-mode module opened from a selection-mode one works on tables of its
// own, so cancelling it leaves the selection's rows as they were.
//
// States: 98 added in the copy, 36 saved and waiting to come into stock, 33 available, 42
// consumed, 22 deleted.

#include "qmkRConj.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace EstadosLote {
constexpr quint8 kNuevo = 98;
constexpr quint8 kGuardado = 36;
constexpr quint8 kDisponible = 33;
constexpr quint8 kConsumido = 42;
constexpr quint8 kEliminado = 22;
} // namespace EstadosLote

// A lot of the working copy. IdLote is 0 for a lot added in the copy; IdLoteTmp ties the serials.
struct TFilaLoteTmp {
    qint64 IdLoteTmp = 0;
    qint64 IdLote = 0;
    QString Lote;
    QDate FechaVto;
    int Unidades = 0;
    quint8 Estado = 0;
};

// A serial of the working copy; IdLoteSerie is 0 for one generated in the copy.
struct TFilaSerieTmp {
    qint64 IdSerieTmp = 0;
    qint64 IdLoteSerie = 0;
    qint64 IdLote = 0;
    qint64 IdLoteTmp = 0;
    QString NroSerie;
    quint8 Estado = 0;
};

class TLotesSeriesTrabajo {
public:
    static constexpr int kMaxInstancias = 32;

    // Takes a free slot; ok() is false when every slot is in use.
    TLotesSeriesTrabajo();
    // Drops the instance's tables and frees its slot.
    ~TLotesSeriesTrabajo();
    TLotesSeriesTrabajo(const TLotesSeriesTrabajo&) = delete;
    TLotesSeriesTrabajo& operator=(const TLotesSeriesTrabajo&) = delete;

    bool ok() const { return m_slot > 0; }
    int slot() const { return m_slot; }
    QString tablaLotes() const;
    QString tablaSeries() const;

    // (Re)creates the copy from the stored, not deleted rows of the article, of the supplier when
    // one is given and in the allowed states when the set is not empty.
    bool cargar(int idArticulo, int idEmpProv, const Conjunto256& estados);
    int idArticulo() const { return m_idArticulo; }
    int idEmpProv() const { return m_idEmpProv; }

    QList<TFilaLoteTmp> lotes() const;
    // The serials of a lot of the copy; every serial for idLoteTmp < 0.
    QList<TFilaSerieTmp> series(qint64 idLoteTmp = -1) const;
    // The copy's lot with that text (upper-cased as the lots are); 0 when none.
    qint64 idLoteTmpXTexto(const QString& lote) const;

    // Adds a lot in state 98 with a temporary id above every stored lot and every lot of the copy.
    // A text the copy or the article already holds is refused with "Ya existe Lote "...""; an
    // empty one is refused silently. True with the new temporary id.
    bool agregarLote(const QString& lote, const QDate& vence, int unidades, qint64& idLoteTmp);
    // Adds prefijo + number for every number from desde to hasta into the lot (0 for an article
    // without lots), each refused with "Ya existe la serie "..."" when the lot of the copy or the
    // stored article already has it. Answers how many were added.
    int generarRango(qint64 idLoteTmp, const QString& prefijo, qint64 desde, qint64 hasta);
    // One serial, prefijo + numero; false when refused.
    bool generarSerie(qint64 idLoteTmp, const QString& prefijo, const QString& numero);

    // The lot and every serial of it, or the serial, in state 22 in the copy.
    bool eliminarLote(qint64 idLoteTmp);
    bool eliminarSerie(qint64 idSerieTmp);

    // Writes the copy in one transaction: new rows are inserted in state 36, rows added and
    // deleted in the copy are skipped, the rest are written back with their state; serials under
    // their lot's stored id and text (lot 0 and no text when the article uses no lots). Then the
    // copy is loaded again.
    bool guardar(bool usaLotes, bool usaSeries);

    // Slots in use, for the message when none is free.
    static int instanciasAbiertas();

private:
    bool agregarSeries(qint64 idLoteTmp, const QStringList& nros);
    QSet<QString> seriesExistentes(qint64 idLoteTmp) const;
    QString textoLote(qint64 idLoteTmp) const;

    int m_slot = 0;
    int m_idArticulo = 0;
    int m_idEmpProv = 0;
    Conjunto256 m_estados;
    QString m_codigoArt;
    QString m_descripcionArt;
};

class QSqlQueryModel;

// The lots and batches recorded on saved document lines, for the inquiry: the article's when
// idArticulo is not 0, otherwise those whose lot (porPartida false) or batch contains the text,
// bound as a value. Within the active own company, not deleted. Columns: Id_Comp, Id_Articulo,
// CodArticulo, Lote, FVtoLote, Partida, FVtoPartida, CompEgreso, IdEmpOUT, Empresa.
bool ConsultaLotesSeriesMuestra(
    QSqlQueryModel* modelo, int idArticulo, bool porPartida, const QString& texto);
