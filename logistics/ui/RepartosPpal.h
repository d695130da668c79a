#pragma once
// The list of delivery runs "Repartos disponibles".

void AbrirRepartosPpal();
