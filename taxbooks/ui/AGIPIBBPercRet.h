#pragma once
// "ARCIBA - Exportar Perc./Ret. Practicadas" and "ARCIBA - Exportar Perc./Ret. Sufridas": the City
// of Buenos Aires' gross-income rows of a month, their report, spreadsheet and agency file.

void AbrirAGIPIBBPercRet_Practicadas();
void AbrirAGIPIBBPercRet_Sufridas();
