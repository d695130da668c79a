#pragma once
// Housekeeping of the open editor's draft: the company into the header, a stored document copied
// into the draft (to make a similar one or to edit it), lines of one article merged, quantities
// divided, lines or the whole draft deleted, line flags and quantities set in one statement,
// whether the document moves stock, and the document cancelled. Every statement is restricted to
// the editor's draft id. With no editor or draft open each procedure does nothing (and answers
// false or 0, but for the copies, which have nothing to do and answer true).

#include "Registros.h"
#include "TiposComprobantes.h"
#include "qmkRConj.h"

// The company into the draft header; with an empty record the editor's company read again, and
// without either the header cleared for an unidentified customer.
void CargarEmpresaEnComprobante(const TREmpresa& emp);
// The same as plain statements, to be sent before a read of the header in one request; empty when
// there is no draft or a value has no exact literal (CargarEmpresaEnComprobante then writes it).
QString SentenciasEmpresaEnComprobante(const TREmpresa& emp);

// A stored document's calculation copied into the draft as a new document: its header figures, its
// lines but the amounts computed from other lines (article type 7), and, where they apply, its
// vehicles and lotes. The header and the lines run as one unit: when a statement fails the draft
// is left as it was and the answer is false.
bool CopiarCalculoAComprobanteTmp(qint64 idComp);
// The same for editing the stored document: every line (type 7 included) keeps its links to the
// stored lines and its pending quantity; no vehicles or lotes.
bool EditarCalculoEnComprobanteTmp(qint64 idComp);
// A stored base document (order, quotation, delivery note, invoice, work order…) loaded into the
// draft to be completed by another document: its header data and reference numbers, its lines still
// pending (only those of the comma-separated snapshot line ids in renglones, all when empty) with
// their vehicles and lotes, and an order's mixed payment. Amounts of a base in another currency are
// turned into the editor's at that currency's current rate. The load runs as one unit: false when a
// statement failed or renglones is not a list of ids, and the draft is then as it was. True with
// nothing done when the editor has no draft.
bool CargarComprobanteBase(const TRComprobante& comp, const QString& renglones);

// The lines of the first article that is on more than one live line merged into one: quantities
// and amounts summed, the higher unit price kept. True, with the article, when lines were merged.
bool AgruparRenglonesArticulo(qint64& idArticulo);
// Every live line's quantity divided; the lines and the totals recomputed. A divisor of 0 changes
// nothing.
void DividirCantidades(double divisor);

void BorrarRenglones();
// The draft's header and every companion row (lines, lotes, series, VAT rates, other taxes and
// mixed payments) deleted in one unit.
void BorrarComprobanteTmp();
void BorrarRenglonesXTipoArticulo(const Conjunto256& tiposArticulo);
void AsignarPtoVtaRenglones(int idPtoVta);
// Live lines of the stored order not yet scanned in the checking modes.
int ContarRenglonesSinVerificar();
// The whole quantity still to be delivered, for the documents that deliver later.
void PendienteIgualCantidad();
void AsignarPuedeSuperarCantidad(bool puede);
void CantidadOriginalIgualCantidad();

// What decides whether a document moves stock.
struct TRReglaAfectoStock {
    quint8 Tipo = 0;
    bool EsConcepto = false;
    bool EsFacturacionAgrupadaDeRemitos = false;
    bool BajaStockSoloConRemito = false;
    bool ReservaStock = false; // the branch reserves stock with orders
    bool ProcesandoComprobanteBase = false;
    quint8 TipoBase = 0; // the type of the base document
};
bool DecideAfectoStock(const TRReglaAfectoStock& r, const TConjuntosTiposComprobantes& conjuntos);
// Decides for the open editor's document and stores it on the header and its lines. tipo: the
// header's type when the caller has just read it (-1: read here).
void MarcarAfectoStock(int tipo = -1);
// The decision alone, for the open editor's document of type tipo (-1: the header's, read here).
bool BorradorAfectaStock(int tipo = -1);
// What stores the decision in an UPDATE of the draft header C left-joined to its lines D: the join
// on the articles it needs after them (empty when none) and the assignments. A line without an
// article keeps its flag, one with an article takes the article's (none when the article is gone).
struct TMarcaAfectoStock {
    QString unionArticulos;
    QString asignaciones;
};
TMarcaAfectoStock MarcaAfectoStock(bool afecta);

// The single customs dispatch of an internal stock movement onto its imported lines.
void AsignarDespachoUnico();
// The draft deleted and the editor left without a document; with reiniciar the editor is prepared
// for a new one.
void CancelarComprobante(bool reiniciar);
// The sum of the draft's other-tax rows of a tax code.
double SumaOtrosTributosXTipo(quint8 idTributo);
