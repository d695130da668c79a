#pragma once
// "Exporta Percs/Rets": the month's gross-income perceptions and withholdings of the province of
// Misiones and their file.

void AbrirImpuestos_ATM_Misiones();
