#pragma once
// Dispatch of the goods of sale invoices and delivery notes (ExpedicionComprobantes). A dispatch
// runs through the active states of ExpedicionEstados in their sequence; each state reached is one
// step (ExpedicionComprobantesEstadosExp), open (5) until it is confirmed (9). The dispatch tables
// may be missing in older databases; then there is nothing to do here and the documents are saved,
// annulled and deleted as usual.

#include "Registros.h"

#include <QString>

// State codes of records and steps.
constexpr quint8 kExpPendiente = 5;
constexpr quint8 kExpConfirmado = 9;
constexpr quint8 kExpEliminado = 22;
constexpr quint8 kExpAnulado = 3;
// Dispatches listed under this state may be merged into one delivery note.
constexpr int kEstadoExpAunaRemito = 10;

// The dispatch tables exist in the firm database.
bool ExisteExpedicion();

// Creates the dispatch record of a saved sale invoice or delivery note and its first step, in one
// transaction (joining the caller's when one is open). Nothing for an id of 0, another kind of
// document, or a database without dispatch. Each call makes a new record. Answers the new dispatch
// id, 0 when none was made.
qint64 InsertarExpedicionComprobante(const TRComprobante& c);

// The first state of the sequence, 0 when there is none.
int GetPrimerEstadoExp();
// The name of a state; empty for 0 (without asking the server).
QString GetNombreEstadoExp(int idEstadoExp);

// Deletes (borrar) or sets the state of every dispatch record of the document. False for an id of 0
// or less and when the write failed (not shown); true at once without the dispatch tables.
bool BajaExpedicionComprobante(int idComprobante, bool borrar, quint8 estado);

// Opens the step of the state after idEstadoExp. Past the last state no step is opened: the
// dispatch is finished. False (not shown) when the write failed.
bool AvanzarEstadoExpedicion(qint64 idExpComp, int idEstadoExp);
// Opens the step of the last state. False (not shown) when the write failed.
bool FinalizarExpedicion(qint64 idExpComp);
