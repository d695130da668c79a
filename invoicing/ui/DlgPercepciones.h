#pragma once
// The two pickers of a received document's other taxes: a perception suffered ("Seleccione la
// Percepción") and a non-taxed concept ("Seleccione el Concepto No Gravado").

#include "Registros.h"

#include <QString>

// A non-empty title replaces the caption. A record carrying a tax type is shown for change; any
// other starts a new row with the record's taxable base. On OK the record takes the row; on cancel
// it is left as it was. Returns the modal result (mrOk or mrCancel).
int AbrirDlgPercepciones(const QString& titulo, TROtrosTributos& t);
int AbrirDlgConceptosNoGravados(const QString& titulo, TROtrosTributos& t);
