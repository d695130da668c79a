#pragma once
// The dispatch screen's data: the dispatches whose open step is in a state, the carriers' list,
// sending a dispatch one state back, and the merge of sale invoices into one delivery note.

#include <QString>
#include <QVariant>
#include <functional>

class TConsultaPorPaginas;

// The list of the dispatches whose open step is in the state, of the active own company and branch,
// neither annulled nor deleted; with a carrier other than "Todos" and a customer id other than 0,
// only theirs. Columns Id_ExpComp, Id_Comprobante, Id_Empresa, FechaHoraAlta, Expreso, CompStr,
// CodEmpresa, FechaHoraEstado (when the open step began), ordered by FechaHoraAlta and then the
// record. The carrier reaches the statement as a value bound to its "?" mark, given in valores.
// With limite ("LIMIT n OFFSET m") only those rows of the list.
QString SqlExpedicionesEnEstado(int idEstadoExp, const QString& expreso, int idEmpresa, QVariantList& valores,
    const QString& limite = QString());

// Rows of the dispatch screen's first page (and of each one after it).
constexpr int kFilasPaginaExpedicion = 100;
// The same list into the dispatch screen's grid: the first page at once, the rest as it scrolls.
bool AbrirExpedicionesEnEstado(
    TConsultaPorPaginas* modelo, int idEstadoExp, const QString& expreso, int idEmpresa);

// Rebuilds the connection's table ExpresosTMP: 'Todos' and the carrier of every dispatch record of
// the active own company and branch that is neither annulled nor deleted.
bool CrearExpresosTMP();

// Marks the dispatch's step of the state removed (22) and opens again the confirmed step of the
// state before it, in one transaction.
bool EliminarEstadoExpedicion(qint64 idExpComp, int idEstadoExp);

// Merges the documents (ids joined by ",") into one delivery note of their customer, numbered on
// the point of sale: the header, its snapshot with one line per article (quantities and line totals
// summed), the documents' dispatch records set to 22 and the delivery note's own dispatch, all in
// one transaction. capacidad answers how many lines the delivery-note form holds, or a negative
// number when it cannot be loaded (the loader has said why). Shows the refusals; answers the new
// document's id, 0 when nothing was written.
int AunarEnRemito(const QString& ids, int idPtoVta, const std::function<int()>& capacidad);
