#pragma once
// The picker "Tipo de Comprobantes y Estados": which document kinds, and which of their states, a
// browser, report or export takes. Callers pass the kinds they allow and the states they start from
// and get back the chosen sets; an empty set of states means no restriction.

#include "qmkRConj.h"

// Returns the modal result (mrOk, mrCancel).
//
// Tipos: in, the allowed kinds (empty: all); out, the chosen ones. Estados: in, the allowed states
// (only used without kinds); out, the chosen ones, empty when "Todos" (99) alone was chosen, also on
// cancel. MuestraTipos shows the kinds and their group buttons; SeleccionMultiple allows several
// kinds; MuestraEstados shows the states. The callers combine them as kinds with states
// (true, true, true), kinds only (true, true, false) or one kind (true, false, false), and states
// only (false, false, true).
quint8 AbrirComprobantesTiposEstados(SetOfTipoComprobante& Tipos, SetOfEstadoComprobante& Estados,
    bool MuestraTipos, bool SeleccionMultiple, bool MuestraEstados);
