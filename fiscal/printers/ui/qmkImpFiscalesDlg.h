#pragma once
// The RG 3651 export with its dialogs: the period, then the zip file to write.

#include <QtGlobal>

void ExportarReportesRG3651(quint16 idPtoVta);
