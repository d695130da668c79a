#pragma once
// Banks: the list of bank institutions that names the bank of a cheque or an account, and the
// firm's own bank accounts (companies of class 'B') with their balances and the reconciliation of
// their current-account rows against the bank's statement.

#include "Registros.h"

#include <QDate>
#include <QList>
#include <QString>

class QObject;
class QSqlQueryModel;
class QSqlTableModel;

// ---- Bank institutions (EntidadesBancarias) ------------------------------------------------------

// The editable list of every institution, by name.
QSqlTableModel* CreaModeloEntidadesBancarias(QObject* padre);
// Before a row is written: the code in upper case, the name with its first letter in upper case.
void PreparaEntidadBancariaParaGrabar(QSqlTableModel* modelo, int fila);

// ---- Balances of the own bank accounts -----------------------------------------------------------

// Every own bank account the user may see with its balance at the start of the day (the rows
// dated before it), by name.
bool AbrirBancosSaldosGenerales(QSqlQueryModel* modelo, const QDate& fecha);

// ---- Reconciliation -------------------------------------------------------------------------------

// The banks of the active own company a reconciliation may choose, as Id_Empresa and Nombre
// ("code - name").
bool AbrirBancosConciliacion(QSqlQueryModel* modelo);

struct TFiltroConciliacion {
    int idBanco = 0;
    // A null date sets no limit.
    QDate desde;
    QDate hasta;
    bool soloNoConciliados = false;
    bool soloCheques = false;
    QString nroCheque;
};

// The account's balance before the period: 0 without a start date.
double SaldoInicialConciliacion(const TFiltroConciliacion& filtro);
// The account's rows of the period that pass the filters, by date and id, each with its running
// balance (the opening balance plus the listed rows up to it).
bool AbrirMovimientosConciliacion(QSqlQueryModel* modelo, const TFiltroConciliacion& filtro);

enum class TResultadoConciliacion {
    Hecho,
    // The row or its cheque could not be read: nothing changed.
    SinDatos,
    // The reconciliation date is earlier than the row's date.
    FechaAnterior,
    Fallo,
};

// Whether reconciling the row asks for a date: an unreconciled cheque row.
bool ConciliacionPideFecha(const TRCCEmpre& fila);
// Reconciles or un-reconciles the row in one transaction. For an unreconciled cheque row the
// cheque's reconciliation date and the row's date become fecha (which may not be earlier than the
// row's date); un-reconciling only changes the mark.
TResultadoConciliacion ConciliarMovimiento(int idCCEmpre, const QDate& fecha);
