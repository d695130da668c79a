#pragma once
// "Riesgo Financiero": how much of a company's credit limit is used, from the figures the treasury
// worked out, whether the limit is exceeded, and what makes the figures up. The answer says whether
// the user accepted.

#include "Registros.h"
#include "qmkRConj.h"

#include <QString>
#include <functional>

namespace GanchosRiesgoFinanciero {
// The company's current-account view.
extern std::function<void(int idEmpresa)> verCtaCte;
// The cheques received from the company: those still in portfolio (enCartera) or those delivered to
// third parties.
extern std::function<void(int idEmpresa, bool enCartera)> verCheques;
} // namespace GanchosRiesgoFinanciero

// What the screen shows, worked out from the record.
struct TResumenRiesgo {
    double creditoUtilizado = 0;
    bool excede = false; // no credit left: 0 or less
    QString titular;
};
TResumenRiesgo ResumenRiesgoFinanciero(const TRRiesgoFinanciero& r);

// The modal result: mrOk for "&Aceptar", mrCancel for "&Cancelar" and Esc.
int AbrirCtaCteRiesgoFinanciero(const TRRiesgoFinanciero& r);
