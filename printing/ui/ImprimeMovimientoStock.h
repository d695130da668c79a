#pragma once
// Two prints of particular documents on their loaded form: a stock movement between warehouses,
// which lists the lines of the first document it affects, and the package labels of a transport
// guide, one label per package of each line.

#include "Registros.h"

#include <QString>

// Always to the preview on the printer of report slot 1; no PDF is written, so the name comes back
// empty. Without affected documents nothing is printed.
void ImprimeMovimientoStock(const TRComprobante& c, bool soloPdf, QString& archivoPdf);
// Works on the snapshot lines the print data holds open; the other variables keep their values.
void ImprimeEtiquetasBultos(const TRComprobante& c);
