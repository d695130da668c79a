#pragma once
// Document headers: the only road between a row of Facturas and the TRComprobante record that the
// editor, the treasury, the integrations and the reports pass around. Reading, inserting (with the
// summary row of ComprobantesINX), rewriting, deleting or re-stating a header, and changing single
// columns of it.
//
// Every statement runs on the program's connection. A write that touches more than one table (the
// insert, a change of state or balance with its user-log row, a deletion, a renumbering) runs in
// one transaction: it joins the caller's transaction when there is one, so a document saved with
// its lines is written whole or not at all. A failed statement is reported where it happens and the
// operation answers false, leaving nothing of itself written.
//
// Without an open connection the operations answer false (or 0) and write nothing.

#include "Registros.h"

#include <QDate>
#include <QString>

// ---- Records ------------------------------------------------------------------------------------

void InicRComprobante(TRComprobante& c);
// True when the id, the point-of-sale text, the kind and the company, written one after another,
// hold anything but "0" characters. So a record whose only data is NroPtoVta "0000" is empty.
bool RComprobanteConDatos(const TRComprobante& c);
// Stores the record in the first slot for which RComprobanteConDatos is false; a full list is left
// as it was.
void AgregaComprobanteArray(TARComprobante& lista, const TRComprobante& c);
// Copies the company's id, code, name, address, VAT condition, payment terms, tax id, seller and
// guarantor into the header, cut to the header's lengths; nothing else of the header changes.
void CopiaEmpresaAComprobante(const TREmpresa& empresa, TRComprobante& c);

// ---- Header rows --------------------------------------------------------------------------------

// Clears the record and loads the row; false for id 0 or a missing row (the record stays cleared).
bool LeerComprobante(int idComprobante, TRComprobante& c);

// Inserts the header (texts cut to their lengths in the record itself) with its ComprobantesINX
// row, advances the company's last-operation date for invoices and writes the user-log row
// "Alta Comprobante". The new id goes to IdComprobante; false (IdComprobante 0) when any step
// failed, and then none of them is kept.
bool InsertaComprobante(TRComprobante& c);

// Rewrites every column of the stored header from the record. An id of 0 shows "Parametro debe
// tener cargado el campo Id" and answers false. The ComprobantesINX row is not touched.
bool ActualizaComprobante(const TRComprobante& c);

// The newest header's id read twice (the stored function and the table itself); 0 with an error
// box when the readings differ or there is none.
int GetUltimoIdComprobante();

// Deletes the row (borrar) or sets its state (estado), after asking "Borrar Comprobante?" when
// preguntar; writes the user-log row "Eliminó Comprobante". True at once for an id of 0 or less;
// false when the question is answered no or the write failed (without a message of its own).
bool BorraComprobante(int idComprobante, bool borrar, bool preguntar, quint8 estado);

// ---- Single columns -----------------------------------------------------------------------------

// State 1 (paid) also sets FechaPago to the server's date. Writes "Cambió Estado Comprobante".
bool SetEstadoComprobante(int idComprobante, quint8 estado);
bool SetEstadoComprobanteSinLog(int idComprobante, quint8 estado);
// The open amount, cut to 2 decimals. Writes "Cambió Saldo Comprobante".
bool SetSaldoComprobante(int idComprobante, double saldo);
bool SetFechaComprobante(int idComprobante, const QDate& fecha);
bool SetFechaLibroIVAComprobante(int idComprobante, const QDate& fecha);
// The cash received, in the document's snapshot; nothing at all for an id or an amount of 0.
bool SetEfectivoRecibido(int idComprobante, double importe);

// Gives the document a new legal number in its header, its snapshot and its current-account rows
// (whose concept is rebuilt from it). False for id 0, an empty number or a failed write, without a
// message of its own.
bool CambiaNroComprobante(int idComprobante, const QString& nroComprobante);

// Every line of the document's snapshot counts as not delivered again. False for id 0 or a failed
// write, without a message of its own.
bool ReiniciaPendientesComprobante(int idComprobante);
// The statement ReiniciaPendientesComprobante sends, for a caller that sends it with others.
QString SQLReiniciaPendientesComprobante(int idComprobante);

// Copies the header's date, due date, company, identity, VAT condition, address and concept into
// its snapshot row.
bool SincronizaCalcConComprobante(int idComprobante);
