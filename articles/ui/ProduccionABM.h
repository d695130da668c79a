#pragma once
// The production order editor: the articles to make, the tree of inputs of each, the customer
// order or stock it is made for, and the confirmation of each article as produced.

#include <QString>
#include <QtGlobal>

// Modal; on OK idProduccion receives the saved order's id. Answers the modal result.
int AbrirProduccionABM(const QString& caption, qint64& idProduccion);
