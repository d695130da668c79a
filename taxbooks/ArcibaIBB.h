#pragma once
// The City of Buenos Aires' gross-income files: the withholdings and perceptions the firm made as
// collection agent (and the perceptions it gave back on credit notes), and those it suffered,
// from the month's other-tax rows of province 1. Amounts and rates are written with ",", every
// field is filled or cut to its width, and each record is measured before the file is written.

#include "ArchivosAgentes.h"

#include <QSqlQuery>

enum class TOperacionArciba {
    Practicadas, // withholdings in payments and perceptions on sale invoices
    NotasCredito, // perceptions given back on sale credit notes
    PercepcionesSufridas,
    RetencionesSufridas,
};

bool EsArcibaPracticadas(TOperacionArciba op);

// The rows of the month: the other-tax rows of the kind with the company's gross-income data and
// the documents' texts; ptosVta ("3,7") narrows the made ones to those points of sale.
QString SqlArciba(TOperacionArciba op, const QDate& desde, const QDate& hasta, const QString& ptosVta = {});

// What one record is built from: the row, its company, the document carrying the tax (D), the
// certificate (C) and the own company's VAT condition.
struct TFilaArciba {
    TROtrosTributos OT;
    TREmpresa E;
    TRComprobante D;
    TRComprobante C;
    quint8 CondIVAPropia = 0;
    bool EmiteFacturaM = false;
};

const DisenoRegistro& DisenoArcibaPracticada(); // 23 fields, 226 characters
const DisenoRegistro& DisenoArcibaNotaCredito(); // 13 fields, 119 characters

// The subject amount of a withholding or a perception: the total less the taxes, or the row's base
// when it is within 0.01 of it.
double MontoSujetoArciba(const TFilaArciba& f, bool percepcion);

// Appends the row's record, if its kind has one (a made row whose certificate is neither a
// withholding in payments nor a sale invoice has none); false once the file has failed.
bool AgregarRegistroArciba(TOperacionArciba op, const TFilaArciba& f, TArchivoFijo& archivo);
// Every row of the query, with its company and documents read.
bool ArmarArchivoArciba(TOperacionArciba op, QSqlQuery& filas, TArchivoFijo& archivo);

QString NombreArchivoArciba(TOperacionArciba op, int mes, const QString& anio);
