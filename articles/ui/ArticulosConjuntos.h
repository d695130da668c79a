#pragma once
// The article sets of the active own company ("Conjuntos"): named category ranges.

int AbrirArticulosConjuntos();
