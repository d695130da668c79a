#pragma once
// "Verifique los Totales del Comprobante": the totals of a purchase checked against the supplier's
// document before it is saved, on the editor's draft.

#include "Registros.h"

#include <QtGlobal>
#include <functional>

namespace GanchosVerificadorCompras {
// The tax agency's check of a received document's CAE, answered within the time given (in
// milliseconds): the draft must be stamped again before other workstations take it for abandoned.
// True when the agency confirmed it. Empty: "ConstatarCAE" is disabled.
extern std::function<bool(const TRComprobante& c, int msLimite)> constatarCAE;
// The printed record of that check (the special print form of CAE checks). Empty: "ConstatarCAE"
// is disabled.
extern std::function<bool(const TRComprobante& c)> imprimeConstatacion;
} // namespace GanchosVerificadorCompras

// The longest the agency's check may keep the program busy.
inline constexpr int kMsLimiteConstatarCAE = 20000;

// Works on the editor's draft idCompTmp; every change goes into the draft at once, so a cancelled
// verification leaves it for the next attempt. True when the user accepted.
bool AbrirFactDlgVerificadorCompras(qint64 idCompTmp);
