#pragma once
// Paper receipt books of the pre-printed-form points of sale: each book covers a range of legal
// numbers of one document kind. The books, how many numbers each has left, their notes, and the
// documents issued within a book's range, number by number.

#include "qmkRConj.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class QSqlQueryModel;

// Id_PtoVta, NroPtoVta and Descripcion of the session's points of sale of class 1 (pre-printed
// forms): not deleted, of the active own company and branch, none denied to the user; by number.
bool AbrirPuntosDeVentasTalonarios(QSqlQueryModel* modelo);

// The kinds a book may be kept for: receipts, sales invoices and delivery notes, without the
// ticket (2), the plain receipt (4), the collection (42), the transport guide (54) and the
// purchase delivery note (114).
SetOfTipoComprobante TiposConTalonario();
inline constexpr int kTipoTalonarioInicial = 90; // "Recibo-X"

// How many numbers a book holds and how many are left above the highest number issued (unset:
// none issued). A book whose last number lies below its first holds none. A highest number beyond
// the book leaves the whole book, one below its first number too.
int CantidadTalonario(int desde, int hasta);
int RestanTalonario(int desde, int hasta, std::optional<qint64> ultimoEmitido);

struct TRTalonario {
    qint64 IdPtoVtaTalonario = 0;
    int IdPtoVta = 0;
    QDate FechaAlta;
    QDate FechaEnvio;
    QDate FechaRecibido;
    int NroDesde = 0;
    int NroHasta = 0;
    int Cantidad = 0;
    int Restan = 0;

    // "1-499".
    QString Talonario() const { return QString::number(NroDesde) + u'-' + QString::number(NroHasta); }
};

// The highest number issued of the kind at the point of sale (digits-only numbers of documents not
// deleted); unset when there is none.
std::optional<qint64> UltimoNroEmitido(int tipo, int idPtoVta);
// The books of the point of sale and kind that are not deleted, in the order they were entered.
QList<TRTalonario> LeerTalonarios(int idPtoVta, int tipo);

// Registers a book of the active own company; false when the statement failed.
bool InsertaTalonario(int idPtoVta, const QString& nroPtoVta, int tipo, const QDate& fechaAlta, int desde, int hasta);
// Marks the book deleted (state 22).
bool EliminaTalonario(qint64 idTalonario);
QString GetObservacionTalonario(qint64 idTalonario);
bool GuardaObservacionTalonario(qint64 idTalonario, const QString& observacion);

// One number of a book: the document issued with it, or none (IdComprobante 0).
struct TRCompTalonario {
    int Numero = 0;
    int IdComprobante = 0;
    QDate Fecha;
    QString CompStr; // "0003-00000012", or "* NO SE ENCUENTRA 12 *" when nothing was issued
    QString CodigoEmpresa;
    QString EstadoStr;
};

// Every number of the book from the first to the last (nothing when the last is below the first),
// with the document of the kind issued at the point of sale with that number, for any company and
// within the user's points of sale. One statement over the whole range; where a number was taken
// twice the first document entered stands for it.
QList<TRCompTalonario> ComprobantesDeTalonario(int tipo, const QString& nroPtoVta, int desde, int hasta);
