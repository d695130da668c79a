#pragma once
// "Datos Adicionales de Exportación": the export data of the open editor's draft (destination,
// language, concept, incoterms, shipment permit, free texts) and the document's rate. A new draft
// is offered destination 225, language 1, "FOB" and no shipment permit. Only a confirmed dialog
// writes anything; a cancelled one leaves the draft as it was.

// True when the user confirmed.
bool AbrirFactDlgExportacion();
