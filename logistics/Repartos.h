#pragma once
// Delivery runs (Repartos, RepartosDet): the work copies of a run in the connection's temporary
// tables RepartosTMP and RepartosDetTMP, taking documents' lines in, saving a new or existing run,
// the confirmation of delivered documents, and the deletion of a run. Each save is one transaction.

#include <QDate>
#include <QString>

// The editable header of a run, as the editor holds it.
struct TRReparto {
    qint64 IdReparto = 0;
    QDate FechaDesde;
    int TipoAgrupaPor = 2; // 1 by documents, 2 by articles
    bool ImprimeTotal = true;
    double SeEntregaVuelto = 0;
    QString Repartidor;
    QString Comentario;
    QString IdCompIN; // the last list of document ids taken in
    qint64 IdZona = 0;
    qint64 IdVendedor = 0;
    QString Rubros = QStringLiteral("0-2047");
    QString Descripcion;
    quint8 Estado = 20;
};

// Builds the work tables: a copy of the run and its lines that are not removed, or, for id 0, an
// empty copy with a new header (own company, branch, today, kinds, layout 2, all categories).
bool CrearTMPReparto(qint64 idReparto, TRReparto& r);
// The SQL of the work list: one row per document not removed, in line-number order (CompStr
// added; EstadoSTR with conEstado).
QString SqlRepartoTMPLista(bool conEstado);
// How many documents the work list holds.
int CantComprobantesRepartoTMP();
bool EstaEnRepartoTMP(int idComprobante);

// Takes in the lines of the document, or of the listed documents (ids joined by ","), under the
// line number; the list also follows the run's zone, seller and categories. True when the list
// is not empty afterwards.
bool InsertarComprobantesReparto(const TRReparto& r, int idComprobante, const QString& ids, int nroRenglon);
// The run (other than the one given, not removed) that holds a line of the document; 0 when none.
qint64 EstaEnOtroReparto(int idComprobante, qint64 idRepartoActual);
QString GetDescripcionReparto(qint64 idReparto);
// Marks every work line of the document with the state (22 removed, 9 delivered).
bool MarcarComprobanteRepartoTMP(int idComprobante, quint8 estado);
bool SetComentarioRepartoTMP(int idComprobante, const QString& comentario);
// The state of the document's lines in the work list (0 when it is not there).
int EstadoComprobanteRepartoTMP(int idComprobante);

// The description of a new run: "Guia de Carga y Reparto del dd/mm/yy Nro. N", and the zone.
QString DescripcionNuevoReparto(const QDate& desde, qint64 idReparto, const QString& codigoZona, const QString& zona);

// Saves the work copy: a new run (r.IdReparto 0) gets its number from the insert and its
// description; an existing one has its header values rewritten and its lines replaced. One
// transaction.
bool GuardarReparto(TRReparto& r);
// Writes the delivered states and comments of the work lines and confirms the run (9) when every
// line is delivered. One transaction.
bool GuardarConfirmacion(qint64 idReparto);
// Marks the run and its lines deleted (22). One transaction.
bool EliminarReparto(qint64 idReparto);
