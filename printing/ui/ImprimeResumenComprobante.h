#pragma once
// The summary print of a document: the same document on its summary form (the document's form
// with "_Resumen" before the extension, in the same folder), its lines showing per article the
// unit and total amounts with the general discount and the VAT included, in pesos at the
// document's rate.

#include "Registros.h"

#include <QString>
#include <QtGlobal>

// The line amounts the summary shows.
struct TImportesResumen {
    double unitario = 0;
    double total = 0;
};
// The line total less the general discount (percentages joined by "+" apply in cascade; a text that
// is not a discount leaves the total as it is), plus the line's VAT share of its net, per unit of
// the quantity (0 for no quantity), both at the rate.
TImportesResumen ImportesRenglonResumen(double totalRenglon, const QString& descuentoGeneral, double ivaBase,
    double netoBase, double cantidad, double cotizacion);

// The summary form of a document form: its name without extension followed by "_Resumen.frm",
// found in the same folder whatever the letter case of the file.
QString ArchivoFormularioResumen(const QString& archivoFrm);
// Where the summary's PDF goes: the folder the point of sale's template starts with (its text up
// to the last folder separator before the first placeholder), the type's name and the base name.
QString ArchivoPdfResumen(const QString& plantilla, const QString& nombreTipo, const QString& base);

// The caller has loaded the document's regular form; every call ends with no form loaded.
void ImprimeResumenComprobante(TRComprobante c, quint8 orden, bool soloPdf, QString& archivoPdf);
