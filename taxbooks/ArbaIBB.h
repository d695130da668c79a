#pragma once
// The files of the Buenos Aires province agency for its gross-income collection agents: the
// perceptions made on sales (perceived or accrued) and the withholdings made in payments. The
// text file is packed into a zip whose name carries the zip's MD5 digest, as the agency's batch
// upload asks.

#include "RegistroFijo.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlQuery;

// The perceptions of province 2 charged on sales of the active own company in the period
// (annulled and deleted rows left out, electronic documents not authorised left out), with the
// carrying document's data; ptosVta ("3,7") narrows them to those points of sale.
QString SqlArbaPercepciones(const QDate& desde, const QDate& hasta, const QString& ptosVta = {});
// The gross-income withholdings made in payments (kind 105, not zero) of the period whose
// certified tax row is of province 2, within the user's scope, annulled and deleted left out;
// `LineaAExportar` is the agency's 47-character record.
QString SqlArbaRetenciones(const QDate& desde, const QDate& hasta);

// The voucher kind and letter of a sale kind ("FA", "DB" …); empty for a kind the agency has none.
QString TipoComprobanteArba(int tipoComprobante);

// The perception record: 71 characters perceived, 61 accrued (no second date).
const DisenoRegistro& DisenoArbaPercepcion(bool percibido);

// The records of every row of the perceptions query. A row whose kind has no code for the agency
// stops it: false, nothing built, and the error names the documents.
bool ArmarArchivoArbaPercepciones(QSqlQuery& filas, bool percibido, TArchivoFijo& archivo);

// "AR-" + CUIT digits + "-" + year + month + period digit + kind + "LOTE" + batch + ".txt";
// tipo is "-P7-", "-D7-" or "-6-".
QString NombreArchivoArba(
    const QString& cuit, const QString& anio, int mes, QChar digitoPeriodo, const QString& tipo, int lote);
// The period digit of a perceptions file: 0 for the whole month, 1 or 2 for a fortnight.
QChar DigitoPeriodoArba(const QDate& desde, const QDate& hasta);

// The zip the text file goes into: its name with ".zip" in place of ".txt".
QString ZipArba(const QString& archivoTxt);
// Packs the text file into its zip (made anew), deletes the text file and gives the zip its final
// name: the text's name without ".txt", "_", the zip's MD5 in upper-case hexadecimal and ".zip".
// The final name, or empty when a step failed (what was done stays on disk).
QString EmpaquetarArba(const QString& archivoTxt);
