#pragma once
// "Consultar proximo numero" of the electronic-document screens: a point of sale of the given
// classes and one of the types offered for its class are chosen, and the agency's next number for
// them is shown.

#include "qmkRConj.h"

#include <functional>

void ConsultarProximoNumeroFE(const Conjunto256& clases, const std::function<bool(int clase, int tipo)>& ofrecido);

// A point of sale of the active company of the given classes, then one type among those offered
// for its class (the first one chosen); false when the user cancels either choice.
bool ElegirPtoVtaYTipoFE(
    const Conjunto256& clases, const std::function<bool(int clase, int tipo)>& ofrecido, int& idPtoVta, int& tipo);

// The types asked about for a point of sale of class 4 (the sales invoices and notes without 2, 86
// and 87, the export and the purchase types) or of class 5 (the export invoice and notes).
bool TipoConsultableFE(int clase, int tipo);
