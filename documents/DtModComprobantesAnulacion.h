#pragma once
// Annulling (state 3) and deleting (state 22) a stored document. Nothing is removed from Facturas:
// the document and every row it wrote take the new state, and what it moved elsewhere is given
// back — balances of the documents it applied, pending quantities of the orders and delivery notes
// it consumed, stock, vehicles, its numerator — in a fixed order.
//
// AnulaOEliminaComprobante asks and refuses before anything is written; the writing itself runs as
// one transaction (joining the caller's when there is one), so a failure anywhere leaves every table
// as it was. The removal routines below are public for the other screens that undo part of a
// document; each one joins the caller's transaction and answers false when its statement failed.
//
// What belongs to later subsystems (treasury, accounting, logistics) is reached through the slots
// of GanchosAnulacion, filled by those subsystems' Registrar… routines.

#include <QtGlobal>
#include <functional>

namespace GanchosAnulacion {
// Current-account entries of the document (Id_Comprobante) or of a sub-document
// (Id_SubComprobante): deleted (borrar) or set to the state. False when the write failed.
extern std::function<bool(int idComprobante, bool borrar, quint8 estado)> BorrarCCEmpreDeComprobante;
extern std::function<bool(int idSubComprobante, bool borrar, quint8 estado)> BorrarCCEmpreDeSubComprobante;
// Cash movements and cash expense rows of the document.
extern std::function<bool(int idComprobante, bool borrar, quint8 estado)> BorrarCajaDeComprobante;
extern std::function<bool(int idComprobante, bool borrar, quint8 estado)> BorrarCajaGasDeComprobante;
// Detail rows of an interest document; the instalment removal of instalment documents.
extern std::function<bool(int idComprobante, bool borrar, quint8 estado)> BorrarComprobanteInteres;
extern std::function<bool(int idComprobante, bool borrar, quint8 estado)> BorrarCuotasFinanciacion;
// Undoes a whole collection or payment with the state; false when it could not.
extern std::function<bool(int idComprobante, quint8 estado)> BorrarCobroPago;
// Undoes what the document's payment detail moved (cheques); false when it could not.
extern std::function<bool(int idComprobante, quint8 estado)> BorrarFormaPagoDetalle;
// The document has a live journal-entry link.
extern std::function<bool(int idComprobante)> EsComprobanteAsentado;
// Cancels the document's cost-centre rows.
extern std::function<bool(int idComprobante)> AnularCentroDeCostosDeComprobante;
// Deletes or re-states the document's dispatch records.
extern std::function<bool(int idComprobante, bool borrar, quint8 estado)> BajaExpedicionComprobante;
} // namespace GanchosAnulacion

// Annuls (estado 3) or deletes (estado 22) the document. With preguntar the user is told and asked
// as the document requires; sinRestaurarPendientes leaves the pending quantities of the documents it
// consumed as they are (a document the fiscal printer rejected). True when done; false for id 0, a
// refusal, a No, or a failure — and then nothing was written.
bool AnulaOEliminaComprobante(int idComprobante, bool preguntar, bool sinRestaurarPendientes, quint8 estado);

// Gives the documents the document applied their balance back (not for a delivery note, which
// applies no amounts: false, nothing done). Their state becomes 1 ("Pago") at balance 0, else 2.
bool RestauraSaldosAfectados(int idComprobante);
// Gives an order, quotation or delivery note the quantities the removed document consumed from it,
// with the states that follow; true when there was nothing to give back.
bool RestauraPendientesAfectado(int idComprobanteAfectado, int idComprobante);

// Delete (borrar) or set the state of the document's rows of one table. False for id 0 or less and
// when the write failed.
bool BorraAfectadosSaldosComprobante(int idComprobante, bool borrar, quint8 estado);
bool BorraAfectadosSaldosAfectado(int idComprobanteAfectado, bool borrar, quint8 estado);
bool BorraFormaPagoDetalle(int idComprobante, bool borrar, quint8 estado);
// By the certificate id for a withholding certificate, by the document otherwise.
bool BorraOtrosTributosComprobante(int idComprobante, bool borrar, quint8 estado);
bool BorraTasasIVAComprobante(int idComprobante, bool borrar, quint8 estado);
bool BorraProyectoComprobante(int idComprobante, bool borrar, quint8 estado);
// The vehicles of a sale invoice or delivery note become available again (33), not assigned (36)
// for a purchase delivery note, or transferred (43) for an invoice that billed a delivery note;
// their links are deleted or set to 22. False, doing nothing, when vehicles are not in use or the
// kind carries none.
bool LiberaVehiculosComprobante(int idComprobante, bool borrar);
// Marketplace order links; true without a statement where the installation has no such table.
bool BorraRelacionOrdenMLComprobante(int idComprobante, bool borrar);

// Another live document applies the document.
bool ComprobanteEstaAfectado(int idComprobante);
// The document applies others (live rows, commissions aside).
bool GetCantAfectacionesComprobante(int idComprobante);
