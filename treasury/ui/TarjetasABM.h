#pragma once
// The cards the firm accepts, "Tarjetas ABM".

// Returns the modal result.
int AbrirTarjetasABM();
