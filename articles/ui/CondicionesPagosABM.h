#pragma once
// Payment terms: their maintenance screen ("ABM de Condiciones de Pago") and the term picker
// ("Seleccione Condición de pago") of the document editor, the company screens and the reports.

#include "qmkRConj.h"

#include <QtGlobal>

// modo 0: the picker; any other value: maintenance. Lists the live terms whose kind is in tipos
// (an empty set: every kind), opening on idCondicion. On OK idCondicion and tipo receive the
// current term's id and kind; otherwise both are left as they were. Returns the modal result.
int AbrirCondicionesPagosABM(quint8 modo, const Conjunto256& tipos, int& idCondicion, quint8& tipo);
// The picker of the document editor: as AbrirCondicionesPagosABM in picker mode, with the chosen
// kind written into the caller's field.
int AbrirCondicionesPagosABMSel(const Conjunto256& tipos, int& idCondicion, quint8& campoTipo);
