#pragma once
// "Comprobante": a point of sale and a document number, as a user reads them off a document.

#include <QString>

// In list mode the point of sale is chosen among those within the user's scope (starting on
// IdPtoVta when it is not 0); otherwise its number is typed. Both fields take digits only.
// Returns the modal result; on OK IdPtoVta (list mode only), PtoVta and Numero hold the answer.
int AbrirComprobantesSucursalYNumero(bool ModoLista, quint16& IdPtoVta, QString& PtoVta, QString& Numero);
