#pragma once
// The gross-income file of the province of Misiones: the month's perceptions charged on sales and
// the withholdings made, province 14, one comma-separated record per row ("." decimals, no
// filling, no quoting), each ended by CR LF.

#include "Registros.h"

#include <QByteArray>
#include <QDate>
#include <QSqlQuery>
#include <QString>

QString SqlMisiones(bool retenciones, const QDate& desde, const QDate& hasta);

// The voucher kind code of a perception's document ("FA_A", "NC_B" …; empty for the others).
QString CodigoComprobanteMisiones(int tipoComprobante);

// The record of the document (the one carrying the perception, or the withholding certificate).
// A "," inside a name or an address would add a field: it is written as a blank.
QString RegistroMisiones(bool retencion, const TRComprobante& d, double baseImp, double importe);

// The file's bytes (Windows-1252); empty when the query has no row.
QByteArray ArmarArchivoMisiones(bool retenciones, QSqlQuery& filas);

QString NombreArchivoMisiones(bool retenciones, const QString& anio, int mes);
