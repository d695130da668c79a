#pragma once
// The production order, the own cheque and the letter, each shown in the preview in one copy on
// the report printer of slot 1. Every call ends with no form loaded unless it stopped for want of
// something to print.

#include "Registros.h"

#include <QString>
#include <QtGlobal>

// The production order of the production document (its Id_Comprobante).
void ImprimeOrdenProduccion(int idComprobante);
// The own cheque of that id; nothing for 0 or a cheque that cannot be read.
void ImprimeChequePropio(int idCheque);
// The letter of that number (loaded by the caller with CargaFormularioCarta) to the document's
// company. A letter always goes to the preview: the PDF flag asks for nothing and the file name
// comes back empty.
void ImprimeCarta(const TRComprobante& c, const TRLugarEntrega& lugar, quint8 carta, bool pdf, QString& archivoPdf);
