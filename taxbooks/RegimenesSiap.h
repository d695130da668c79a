#pragma once
// The queries of the information-regime screens whose file is one finished line per row
// (`LineaAExportar`, its length in `CrtExp`): the VAT perceptions suffered on purchases, the VAT,
// social-security and income-tax withholdings suffered on collections, and the CITI sales and
// purchases files. A CUIT is written in its 13-character dashed form (NN-NNNNNNNN-N) or as its 11
// digits, never as it happened to be typed, so that every line of a file has the same width.

#include <QDate>
#include <QString>

class QSqlQuery;

QString SqlSiapIvaPerEnCompras(const QDate& desde, const QDate& hasta);
QString SqlSiapIVARetEnCobros(const QDate& desde, const QDate& hasta);
QString SqlSiapSUSSRetEnCobros(const QDate& desde, const QDate& hasta);
QString SqlSiapGanRetEnCobros(const QDate& desde, const QDate& hasta);

QString SqlSiapCitiVentas(const QDate& desde, const QDate& hasta);
QString SqlSiapCitiCompras(const QDate& desde, const QDate& hasta);
// "CITIVentas_01-03-24 al 31-03-24.txt" and its purchases twin.
QString NombreArchivoCiti(bool ventas, const QDate& desde, const QDate& hasta);
// Tests the CUIT of every row from the first; at the first invalid one shows "La Empresa … posee un
// CUIT incorrecto." and answers false.
bool VerificarCuitsCiti(QSqlQuery& filas);
