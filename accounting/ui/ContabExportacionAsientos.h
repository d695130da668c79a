#pragma once
// "Exportar Asientos": the entries the user chooses, appended to the two files of the outside
// accounting program in the folder the user chooses.

void ExportarAsientosBejerman();
