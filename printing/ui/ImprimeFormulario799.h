#pragma once
// The special prints on the forms loaded by code (CargaFormularioEspecial): the tax agency's form
// 799 of a period (780) and the CAE check sheet of an electronic document (781), and the transport
// document of a COT operation (900). The caller loads the form first; both print to the preview
// on the printer of report slot 1 and leave the loaded form as it is.

#include "Registros.h"

#include <QDate>
#include <QString>

// 780: the entries with an amount, each on its own line (code, "027", "027", concept, amount);
// 781: the document's data; any other code prints the values already set. No PDF is written, so
// archivoPdf comes back empty; the last flag has no effect.
void ImprimeFormulario799(quint16 codigo, const QString& periodo, const TAROtrosTributos& otrosTributos,
    const QDate& fecha, const TRComprobante& c, bool, QString& archivoPdf);
// The operation's carrier, plate, departure and permit, and one line per document that travels
// (deleted associations left out). Id 0 prints nothing; the second argument has no effect.
void ImprimeCOT(qint64 idCOT, int, QString& archivoPdf);
