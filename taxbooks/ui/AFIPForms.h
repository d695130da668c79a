#pragma once
// The Impuestos > Ganancias actions on the income-tax withholdings the firm makes as agent: the
// print of AFIP form 799 for a month, a withholding on a salary and the refund of one. Each asks
// its data in dialogs and stops silently when one is cancelled; nothing is written before the last
// amount is confirmed.

void ImprimirForm799PagoACuenta();
void GenerarRetGanSueldo();
void GenerarRetGanDevolucion();
