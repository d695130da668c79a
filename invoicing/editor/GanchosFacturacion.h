#pragma once
// What the document editor uses of subsystems built after it, as slots their Registrar… routines
// fill. An empty slot takes the path the editor has without that subsystem.

#include <QChar>
#include <functional>

class TInteraccionFacturador;

namespace GanchosFacturacion {
// Treasury: the current rate of a currency, the branch's currency and its equivalence currency.
extern std::function<double(QChar divisa)> cotizacionDivisa;
extern std::function<QChar()> divisaSucursal;
extern std::function<QChar()> divisaEqSucursal;
// The editor's own window layer: the real dialogs for an editor that shows them.
extern std::function<TInteraccionFacturador*()> crearInteraccion;
} // namespace GanchosFacturacion

// Without the treasury every amount is in the branch's currency ('P') at rate 1.
double CotizacionDivisaFacturador(QChar divisa);
QChar DivisaSucursalFacturador();
QChar DivisaEqSucursalFacturador();
