#pragma once
// Documents entered by their totals: the header goes straight into Facturas, while its VAT rows,
// other taxes and lines are edited on three working copies (temporary tables of the connection,
// so each workstation has its own) and written back when the header is saved.
//
// Working copies: CompTasasIVATMP (of ComprobantesTasasIva), CompOTTMP (of
// ComprobantesFacturasOtrosTributos) and CompDetTMP (of Ventas), each with its stored table's
// columns in the same order. A row added to a copy carries a provisional negative key, unique in
// the copy, so that one new row can be marked deleted or found again on its own; the write-back
// turns those keys to 0 and the server gives the stored rows their keys. Deleting a row only marks
// it with state 22.
//
// The save writes the header and the three copies in one transaction: a document is stored whole
// or not at all, and its rows carry the id the header's own insert returned.

#include "Registros.h"
#include "qmkRConj.h"

#include <QList>
#include <QString>
#include <functional>

namespace GanchosComprobantesABMLIva {
// The treasury's rewrite of a document's current-account rows from its header. Empty: an edit of
// a document that has such rows cannot be saved (its ledger would be left stale).
extern std::function<bool(const TRComprobante& c)> ActualizarCCEmpre;
} // namespace GanchosComprobantesABMLIva

enum TModoABMLIva : quint8 { ModoConsultaABMLIva = 1, ModoEdicionABMLIva = 2, ModoAltaABMLIva = 3 };

// ---- Working copies -----------------------------------------------------------------------------

// Edit: the copies start with the document's rows that are not deleted, keys kept. Insert: empty
// copies. Browse: nothing is done.
bool CreaTablasTrabajo(quint8 modo, int idComprobante);

// Sums over the rows of the copies that are not deleted, cut to two decimals by the server; 0 when
// there is none. An empty list of rates means every rate, a tax kind of 0 every kind.
void SumaTasasIVATMP(const QList<int>& tasas, double& baseImp, double& importeIVA);
double SumaPercepcionesTMP(quint8 idTributo);
double SumaCptosNoGravadosTMP(quint8 idTributo);

// Whether the copy already holds a live row of the rate / a perception of that kind and province.
bool TasaIVAAsignadaTMP(quint8 idTasaIVA);
bool PercepcionAsignadaTMP(quint8 idTributo, quint8 idProvincia);

// The VAT percentage of a rate of the active own company (0 for rates 1, 2 and 3, which carry no
// VAT), and the VAT of a base at that rate, unrounded.
double PorcentajeTasaIVA(quint8 idTasaIVA);

// Adds a VAT row to the copy (document id 0 is written as NULL).
bool InsertaTasaIVATMP(
    int idComprobante, quint8 idTasaIVA, double porcIVA, double noGravado, double baseImp, double importeIVA);
// Adds an other-tax row (perception or non-taxed concept); a failure shows "Error al grabar Otros
// Tributos del Comprobante.".
bool InsertaOtroTributoTMP(const TROtrosTributos& t);
// Adds a line (its key is given here); a failure shows "Error al grabar Detalle del Comprobante.".
bool InsertaRenglonTMP(TRCompDetalle& d);
// Rewrites the line found by its key alone. A line not saved yet (key 0 or a provisional one) gets
// "Parametro debe tener cargo el campo Id"; a line that is not in the copy answers false.
bool ActualizaRenglonTMP(const TRCompDetalle& d);
// Reads one line of the copy by key.
bool LeeRenglonTMP(qint64 idVenta, TRCompDetalle& d);

// Marks one row of a copy deleted (state 22) by its key.
bool EliminaTasaIVATMP(qint64 idCompTasasIVA);
bool EliminaOtroTributoTMP(qint64 idOtroTributo);
bool EliminaRenglonTMP(qint64 idVenta);

// ---- Totals assistant ---------------------------------------------------------------------------

// The subtotal of a letter-B total, which includes 21 % VAT: total / 1.21 cut to two decimals.
double SubTotalDeTotalB(double total);

// What the subtotal leaves to be taxed once the VAT rows of the copy are counted: |subtotal| minus
// their taxable bases (a rate-1 amount is not taxed and does not count).
double RestanteGravadoTMP(double subTotal);

// Recalculates the header's amounts from the copies. For a letter-B document without VAT rows, the
// subtotal is first derived from the total and one row of rate 5 added whose VAT is the rest of the
// total, so the typed total is kept to the cent. TotalOtrosTributos takes the perceptions and
// non-taxed concepts, which the document's balance check counts.
bool RecalculaTotales(TRComprobante& c, bool esVentaB);

// ---- Write-back and save ------------------------------------------------------------------------

// Give every row of the copy the document's id, carry the deletions of stored rows, add the new
// rows. They run inside the save's transaction. An id of 0 writes nothing and answers false.
bool GrabaTasasIVA(int idComprobante);
bool GrabaOtrosTributos(int idComprobante);
bool GrabaDetalle(int idComprobante);

// Saves the header (an update in edit mode, an insert through InsertaComprobante in insert mode,
// with the active own company and branch) and writes back the three copies, all in one
// transaction; in edit mode also the document's snapshot and its current-account rows. The new
// id goes to c.IdComprobante. False when anything failed: then nothing is kept, and the boxes
// show after the rollback. trasCabecera runs right after the header is written (tests use it to
// insert another workstation's header at that moment).
bool GrabaComprobanteABMLIva(TRComprobante& c, quint8 modo, const std::function<void()>& trasCabecera = {});

// Whether the document has current-account rows.
bool TieneCCEmpreComprobante(int idComprobante);

// ---- Lists of the screen ------------------------------------------------------------------------

class QSqlQueryModel;

// The documents the screen moves through, by id: the one document when an id is given, else
// those of the user's scope (own company, branch, not deleted) of the kinds and states (an empty
// set is no restriction).
QList<int> ListaComprobantesABMLIva(int idComprobante, const Conjunto256& tipos, const Conjunto256& estados);

// The grids of the document's VAT rows, perceptions (or non-taxed concepts) and lines: the stored
// rows of the document in browse mode, the working copy otherwise; deleted rows left out. Each row
// carries its key as Id.
bool AbrirTasasIVAABMLIva(QSqlQueryModel* modelo, quint8 modo, int idComprobante);
bool AbrirOtrosTributosABMLIva(QSqlQueryModel* modelo, quint8 modo, int idComprobante, bool conceptos);
bool AbrirDetalleABMLIva(QSqlQueryModel* modelo, quint8 modo, int idComprobante);
// The other types of the group of a new entry ("Compras" or "Ventas", any case): the purchase kinds,
// or the sales kinds and the Z closing; nothing for another group.
Conjunto256 TiposGrupoABMLIva(const QString& grupo);
