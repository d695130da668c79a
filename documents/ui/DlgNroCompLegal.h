#pragma once
// "Número Comprobante": the legal number of a document, its point of sale (branch number) and its
// number, typed as printed on it.

#include <QString>

// A non-empty title replaces the caption. The branch shows Sucursal padded with zeros to 4
// characters ("0001" when empty) and may be changed only when SucursalEditable. True on OK, with
// both texts.
bool AbrirDlgNroCompLegal(const QString& Titulo, bool SucursalEditable, QString& Sucursal, QString& Numero);
