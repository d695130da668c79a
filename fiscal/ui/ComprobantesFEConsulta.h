#pragma once
// "Consulta Comprobantes Electrónicos Autorizados": what the agency holds for a range of numbers of
// one electronic point of sale and document type.

// Shows the screen modally; the modal result.
int AbrirComprobantesFEConsulta();
