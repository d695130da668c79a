#pragma once
// "Producciones disponibles": the production orders of the scope, newest first, by state.

void AbrirProduccionPpal();
