#pragma once
// "ABM Percepciones / Retenciones": the own company's roles as perception or withholding agent,
// edited (IdAgentePercRet 0) or picked (any other value: no edit buttons, no edit panel).

#include <QString>

// A non-empty Titulo becomes the caption. On OK the id of the row under the cursor is written into
// IdAgentePercRet. Answers the modal result.
int AbrirAgentePercsRetsABM(const QString& Titulo, int& IdAgentePercRet);
