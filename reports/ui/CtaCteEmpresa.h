#pragma once
// "Cuenta Corriente": the statement of one company between two dates with its running balance,
// printed, exported and mailed; the statements of every company of a class; and the statement a
// caller builds in memory before anything is stored.

#include "CtaCteDatos.h"
#include "Registros.h"
#include "qmkReporte.h"

#include <QDate>
#include <QList>
#include <QString>

class QSqlQueryModel;
class QTableView;

// IdEmpresa 0 asks the company. With imprimir each statement goes to the print preview.
void AbrirCuentaCorrienteMuestra(TREmpresa e, bool imprimir);
void ImprimirCtasCtesPorClase();
// The used rows of movimientos (at most 512); answers the modal result, 0 when nothing was shown.
int AbrirCuentaCorrienteMuestraTMP(
    const QString& titulo, const TREmpresa& e, const QList<TRCCEmpre>& movimientos);

// What the printed statement shows besides its rows.
struct TDatosReporteCtaCte {
    QString titulo;
    QDate desde;
    QDate hasta;
    TSaldosCtaCte saldos;
    // Without stored balances (the in-memory statement) the summary has the sums and the period only.
    bool conSaldos = true;
};
// "Cuenta Corriente de Empresa" over the rows of a statement query.
TReporteCompuesto ComponerReporteCtaCte(const TDatosReporteCtaCte& d, const QSqlQueryModel& filas);

// "&Ver Comprobante" of a statement row: a cheque entry (kind 96) opens the cheque, any other the
// document. True when the document viewer was opened (the statement is then rebuilt).
bool VerComprobanteCtaCte(int tipo, int idComprobante, int idSubComprobante);

// Puts the statement's columns and titles on a grid over its query.
void MostrarColumnasCtaCte(QTableView* grilla, QSqlQueryModel* consulta, bool saldoComprobante);
