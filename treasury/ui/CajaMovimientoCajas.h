#pragma once
// "Movimiento entre Depositos": cash moved from one user's box to another's.

// The screen and its recording; true when a move was recorded.
bool AbrirCajaMovimientoCajas();
