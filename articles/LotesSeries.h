#pragma once
// Storage of lots (Articulos_Lotes) and serial numbers (Articulos_LotesSeries): insert, update,
// read, existence tests and state changes, and the lot lines of a document annulled or deleted.
// The states mean what the lots module and the invoicing make of them; any state given is stored.
//
// Statements run on the program's connection through ConsultaSQL with the owner "LotesSeries";
// a server error is reported there and the routine answers false (AnularLotesComprobante answers
// false without reporting).

#include "Registros.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

struct TRLote {
    int IdLote = 0;
    int IdArticulo = 0;
    QDateTime FechaHoraAlta;
    QDate FechaVto;
    int IdEmpProv = 0;
    QString Lote;
    qint16 Unidades = 0;
    QString Usuario;
    quint8 Estado = 0;

    friend bool operator==(const TRLote&, const TRLote&) = default;
};

inline constexpr TextoFijo<TRLote> kTextosRLote[] = {
    { &TRLote::Lote, 60 },
    { &TRLote::Usuario, 20 },
};

struct TRLoteSerie {
    int IdLoteSerie = 0;
    int IdLote = 0;
    QString Lote;
    int IdArticulo = 0;
    int IdEmpProv = 0;
    QDateTime FechaHoraAlta;
    QString NroSerie;
    QString Usuario;
    quint8 Estado = 0;

    friend bool operator==(const TRLoteSerie&, const TRLoteSerie&) = default;
};

inline constexpr TextoFijo<TRLoteSerie> kTextosRLoteSerie[] = {
    { &TRLoteSerie::Lote, 60 },
    { &TRLoteSerie::NroSerie, 60 },
    { &TRLoteSerie::Usuario, 20 },
};

void LimpiaRLote(TRLote& r);
void LimpiaRLoteSerie(TRLoteSerie& r);

// Modes of LeerLote and LeerLoteSerie.
enum TModoLeerLote : quint8 {
    LeerLoteXId = 0,
    // By the lot text (LeerLote) or the serial number (LeerLoteSerie), among rows not deleted.
    LeerLoteXTexto = 1,
};

// Inserts the lot and reloads the record from the new row, so that IdLote is set. Ids, units and
// the state 0 are stored as NULL, empty texts as NULL, and both dates without their time. True
// when the new row was read back.
bool InsertaLote(TRLote& r);
// Writes the record into the row IdLote; with IdLote 0 nothing is written and "Parametro debe
// tener cargo el campo Id" is shown.
bool ActualizaLote(const TRLote& r);
// Clears the record and reads the first row by id (mode 0) or by lot text (mode 1). True when a
// row was found.
bool LeerLote(quint8 modo, const QVariant& valor, TRLote& r);

// The same three for serial numbers; the update does not rewrite the lot text.
bool InsertaLoteSerie(TRLoteSerie& r);
bool ActualizaLoteSerie(const TRLoteSerie& r);
// Many new serial numbers at once, with the value rules of InsertaLoteSerie, in statements of a
// few hundred rows; their ids are not read back. True when every row was written.
bool InsertaLotesSeries(const QList<TRLoteSerie>& series);
bool LeerLoteSerie(quint8 modo, const QVariant& valor, TRLoteSerie& r);

// The article already has a lot with that text (and, for a supplier other than 0, from that
// supplier) that is not deleted.
bool GetCantLotes(int idArticulo, int idProveedor, const QString& lote);
// The article already has that serial number inside that lot or, for an empty lot text, without
// lot, not deleted.
bool GetCantLotesSeries(int idArticulo, const QString& lote, const QString& nroSerie);

// Set the state of a lot or a serial number; false without writing for id 0.
bool SetEstadoLote(int idLote, quint8 estado);
bool SetEstadoLoteSerie(int idLoteSerie, quint8 estado);

// The lot lines of a document's snapshot: removed (borrar) or given the state. False for a
// document id of 0 or below and when the statement failed (not reported).
bool AnularLotesComprobante(qint64 idComprobante, bool borrar, quint8 estado);
