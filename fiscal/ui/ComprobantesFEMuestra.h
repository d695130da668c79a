#pragma once
// "Muestra Comprobantes Electrónicos no Autorizados": the active company's electronic documents
// saved but not yet authorised, to authorise one or all of them.

// Shows the screen modally; the modal result.
int AbrirComprobantesFEMuestra();
