#pragma once
// "Consultar proximo numero" of the electronic-document screens: a point of sale of the given
// classes and one of the types offered for its class are chosen, and the agency's next number for
// them is shown.

#include "qmkRConj.h"

#include <functional>

void ConsultarProximoNumeroFE(const Conjunto256& clases, const std::function<bool(int clase, int tipo)>& ofrecido);
