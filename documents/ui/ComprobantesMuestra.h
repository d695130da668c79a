#pragma once
// "Muestra Comprobantes": the grid of stored documents that the rest of the program uses to show or
// pick documents. One browser at a time; each entry procedure creates it, shows it modally and
// frees it, and answers its modal result (0 when it could not open).

#include "Registros.h"
#include "qmkRConj.h"

#include <QString>
#include <functional>

namespace GanchosComprobantesMuestra {
// Prints the documents report for the listed ids (joined by ","). Empty: "&Imprimir [F7]" is
// disabled.
extern std::function<void(const QString& ids)> imprimirComprobantes;
} // namespace GanchosComprobantesMuestra

// A single pick over the documents of the company (0: every company) of the kinds and states,
// within a date range asked first when BuscaXFecha ("Comprobantes entre Fechas"; a range without
// documents says so and asks again). C's id is preselected; on OK C is the chosen document. XEmpresa
// is accepted for the callers' sake and changes nothing.
int AbrirComprobantesMuestra(const QString& Titulo, bool BuscaXFecha, bool XEmpresa, TRComprobante& C,
    const SetOfEstadoComprobante& Estados, const SetOfTipoComprobante& Tipos, int IdEmpresa);

// Several picks over exactly the listed documents ("12,15" or "(12,15)"); on OK Ids holds the
// chosen ones in the order they were chosen. An empty list opens nothing and answers 0.
int SeleccionaComprobantesXIds(const QString& Titulo, QString& Ids);
// The same, showing how far each document's entry is from balancing ("Dif.S.Bal").
int SeleccionaComprobantesSinBalancear(const QString& Titulo, QString& Ids);

// The unpaid documents (state 2) of the kinds, of every company, several picks of one company.
// Fila is the row shown first (1 when 0) and, on return, the row that was current. On OK Ids holds
// the chosen ids and E their company.
int MuestraComprobantesImpagos(
    const QString& Titulo, const SetOfTipoComprobante& Tipos, int& Fila, QString& Ids, TREmpresa& E);

// A single pick over the listed documents; on OK C is the chosen one.
int MuestraComprobantesXIds(const QString& Titulo, const QString& Ids, TRComprobante& C);

// One row per company over the documents of the kinds and states (in a date range asked first when
// BuscaXFecha); on OK Ids holds every document of the chosen company with those kinds and states
// in the range.
int SeleccionaComprobantesLote(const QString& Titulo, bool BuscaXFecha, const SetOfTipoComprobante& Tipos,
    QString& Ids, const SetOfEstadoComprobante& Estados);
