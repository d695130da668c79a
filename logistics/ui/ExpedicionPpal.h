#pragma once
// The dispatch screen "Expedición": the dispatches whose open step is in a chosen state, the state
// form of each, sending a dispatch one state back, and the merge of invoices into a delivery note.

void AbrirExpedicionPpal();
