#pragma once
// The entry of documents by totals and the active-period settings: their part of the program's
// composition.

// Registers the screens the main window opens and fills the slots they serve. Called from
// RegistrarComprobantes.
void RegistrarComprobantesABMLIva();
