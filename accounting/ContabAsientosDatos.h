#pragma once
// The journal-entry editor's data: the entry being edited lives in two temporary tables of the
// connection (AsientosTMP, one header row; AsientosDetTMP, its lines), made again for each entry,
// and reaches the stored tables only through the two writers, each one transaction that refuses
// an entry whose debits and credits differ.

#include "DtModContab.h"

#include <QDate>
#include <QList>
#include <QString>

class QSqlQuery;
class QSqlQueryModel;

// The header row of the work tables.
struct TCabeceraAsientoTMP {
    int IdTmp = 0;
    int IdAsiento = 0;
    qint64 IdEntidad = 0;
    int IdEjercicio = 0;
    QDate Fecha;
    qint64 NroAsiento = 0;
    QString Concepto;
    QString Divisa;
    double CotizacionDivisa = 0;
};

// One line of the work table, as the grid shows it.
struct TLineaAsientoTMP {
    int IdDetTmp = 0;
    int IdCuentaContab = 0;
    QString CodigoCta;
    QString DescripcionCta;
    double ValorDebe = 0;
    double ValorHaber = 0;
    bool Inicializo = false;
};

// A new empty entry: empty work tables and a header of the active own company and fiscal year,
// dated fecha, state 98.
bool NuevoAsientoTMP(const QDate& fecha);
// A copy of a stored entry (its lines not deleted). With fechaCabecera every line takes the
// header's date (a copy that is to be written as a new entry).
bool CargarAsientoTMP(int idAsiento, bool fechaCabecera);
// An entry prepared by code: its header and every line in use. concepto replaces the header's.
bool CargarAsientoPreparadoTMP(const TAsientoConDetalle& asiento, const QString& concepto);

TCabeceraAsientoTMP CabeceraAsientoTMP();
bool FijarCabeceraAsientoTMP(const QDate& fecha, const QString& concepto);
QList<TLineaAsientoTMP> LineasAsientoTMP();

// Appends a line completed from the account, both amounts 0; its IdDetTmp, 0 on failure.
int AgregarLineaAsientoTMP(const TRCuentaContable& cuenta);
// A line's amounts; a value on one side clears the other.
bool FijarImportesLineaTMP(int idDetTmp, double debe, double haber);
bool EliminarLineaAsientoTMP(int idDetTmp);
void TotalesAsientoTMP(double& debe, double& haber);

// The refusal of an entry whose sides differ: "El Asiento no balancea: Debe 1.000,00 - Haber 990,00."
QString MsjAsientoNoBalancea(double debe, double haber);

// Writes the work entry as a new entry in one transaction: number from the settings row (locked),
// header, lines dated with the header, counter advanced and, for a prepared entry, its links to
// the listed documents. On success idAsiento and nroAsiento hold the new entry; otherwise nothing
// is stored, the counter is kept, and error says why. A listed document already posted is refused,
// unless reasentar: then it is linked to this entry too (a period posted again on purpose).
bool GrabarAsientoNuevo(
    const QString& idsCompProc, int& idAsiento, qint64& nroAsiento, QString& error, bool reasentar = false);
// Writes the work entry over the stored one it was copied from, in one transaction: header, old
// lines deleted, the work lines inserted with the header's date. A refusal keeps the stored entry.
bool GrabarAsientoModificado(QString& error);

// Those of the listed documents whose entries do not balance, joined by ",".
QString IdsComprobantesSinBalancear(const QString& idsComp);

// ---- The entry browser --------------------------------------------------------------------------

struct TFiltroAsientos {
    QDate desde;
    QDate hasta;
    qint64 nroDesde = 0;
    qint64 nroHasta = 0;
    QString concepto; // the entries whose concept begins with it
};

// The browser's statement over the active fiscal year: every column of the entries with the sums
// of their lines as Debe and Haber; the concept as an escaped LIKE literal.
QString SqlConsultaAsientos(const TFiltroAsientos& filtro);
bool AbrirConsultaAsientos(QSqlQueryModel* modelo, const TFiltroAsientos& filtro);
// The report's rows of the listed entries: date, number, concept and, per line not deleted, the
// account's code and description, debit and credit, in entry order.
bool AbrirLineasReporteAsientos(QSqlQuery& query, const QString& idsAsientos);
