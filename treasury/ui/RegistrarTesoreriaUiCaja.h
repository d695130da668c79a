#pragma once

// The cash-box screens: state and closing, closing report, deposits and withdrawals, opening, moves
// between boxes, the branch's cash options and the external Z closing.
void RegistrarTesoreriaUiCaja();
