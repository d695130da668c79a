#pragma once
// The financing screens: the own company's financing conditions, and the parameters of one
// financing (shown, renewed, simulated, or generated as a new financing document).

#include "DtModFinanciacion.h"

#include <QString>

// "Condiciones de Financiación": the active own company's defaults (created with the table's
// defaults the first time). Returns the modal result.
int AbrirDatosCondicionesFinanciacion();

// The parameters of a financing. Id 0 opens the new-financing mode, seeded from the own company's
// defaults: a company, an amount and a rate generate the financing document. Otherwise the row is
// shown read-only until "Nuevos Parámetros"; idResultado receives the row current at closing.
int AbrirFinanciacionABM(const QString& caption, int idFinanciacionParam, int& idResultado);

// The parameters of an existing document: its newest row, or new ones from the defaults when it
// has none; a row saved here is linked to the document.
void AbrirFinanciacionComprobante(int idComprobante);

// Lets the user adjust the record and see its interest; on OK the record takes the edited values.
// A record without amount opens nothing and returns 0.
int SimularFinanciacion(TRFinanciacionParametros& p);
