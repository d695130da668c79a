#pragma once
// What the save asks before it writes anything: the header values the document still lacks
// (identification of a final consumer, note, reference numbers, payment condition, dates), the
// purchase verifier and price choice, and every question of the money effect. The answers are set
// on the open editor's draft header or handed back to the save; a cancelled dialog answers false
// and nothing has been written but the values already entered in the draft.

#include "GrabarComprobante.h"

// The header prepared for saving and the money effect decided. False when the user cancelled.
bool PrepararComprobanteParaGrabar(TRCobroComprobante& cobro, double& efectivoRecibido);
// The point of sale's note for the type (or the draft's), edited when the print form shows it.
bool PedirNotaComprobante();
class TEditorFacturador;
class TInteraccionFacturador;
// The editor's questions; an editor without dialogs takes every one as cancelled.
TInteraccionFacturador& InteraccionGrabacion(TEditorFacturador& ed);
// Whether the company keeps a current account, read once while a document is made.
bool CuentaCCDelDocumento(int idEmpresa);
// The MiPyME credit type's ordinary counterpart; the type itself when it is not one.
quint8 TipoConvencionalDeMiPyME(quint8 tipo);
