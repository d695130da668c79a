#pragma once
// The VAT rates of the active own company read at once, for a calculation that needs all of them.

#include <array>

// The rates 1 to 9 by their id (0 where none is kept), the active own company's rows first, as
// GetPorcIVA answers them one by one; false when they could not be read.
bool GetPorcsIVA(std::array<double, 10>& porc);
