#pragma once
// Spreading the amount of a collection or payment over the company's unpaid documents: the rows
// offered (the connection's temporary table ComprobantesImpagosDeEmpresa), the running figures of
// the application and its two methods, by hand document by document and automatically oldest
// first. No widget here: the application dialog drives it, and the document editor's save runs
// the automatic method inside its own transaction without showing anything.
//
// The temporary table is created and dropped only with TEMPORARY, so rebuilding it never commits
// a transaction the caller has open.

#include "Registros.h"

#include <QDate>
#include <QList>
#include <QString>

class QSqlQueryModel;

// One row of ComprobantesImpagosDeEmpresa: the document with what is applied to it now.
struct TRFilaImpago {
    int IdComprobante = 0;
    quint8 Tipo = 0;
    QString CodigoEmisor;
    QString NroPtoVta;
    QString NroComprobante;
    QDate Fecha;
    double Total = 0;
    double Saldo = 0;
    QDate Vence;
    quint8 Estado = 0;
    QString NroComprobanteLegal;
    QString TipoAbreviado;
    QString EstadoSTR;
    QString EstadoPosSTR;
    double ImporteAImputar = 0;
    double SaldoRestante = 0;
    quint8 EstadoPos = 0;
};

// Rebuilds the temporary table for the company and reads its rows in the grid's order (date, then
// legal number). With documents in the array (an application being edited) the rows are those
// documents as the array holds them; otherwise the company's unpaid documents (state 2) of the
// kinds the operation settles — those that debit a customer for a collection, those that credit a
// supplier for a payment, any kind for the other operations — the first 100 by state and date.
bool CargarComprobantesImpagos(
    TOperCobranza oper, const TREmpresa& e, const TAComprobantesImpagos& previos, QList<TRFilaImpago>& filas);
// Writes what is applied to the row back into the temporary table.
bool PublicarFilaImpago(const TRFilaImpago& fila);
// The grid's query over the temporary table, in the grid's order.
bool AbrirConsultaImpagos(QSqlQueryModel* modelo);
void BorrarTablaImpagos();

enum class TResultadoImputacionManual {
    Imputado,
    MayorAlSaldo, // above the document's balance
    Insuficiente, // above what is still to apply
};

// The figures of one application: the amount to apply, what is applied so far, what remains, and
// the rows as they stood when it began (for restoring them).
class TImputacionImpagos {
public:
    void iniciar(double importe, const QList<TRFilaImpago>& filas);

    // The manual method for a row: amount already read and cut by the caller. Applying 0 undoes the
    // row's application.
    TResultadoImputacionManual imputar(int fila, double importe);
    // The amount suggested for the row: the smaller of its balance and what remains, when nothing
    // is applied to it yet and something remains; negative when there is nothing to suggest.
    double propuesta(int fila) const;
    // From the first row, oldest first, until nothing remains; rows already applied stay as they are.
    void automatico();
    // Every row back as it was at the start; nothing applied, the whole amount remaining.
    void restablecerTodo();
    // A larger total is taken (what remains grows by the difference); a smaller one is refused.
    bool cambiarTotal(double total);
    // Rows that stay unpaid after the application.
    int cantImpagosRestantes() const;
    // The rows into the array (cleared first), read again from the database; with soloTocados only
    // the rows whose balance after differs from their balance.
    void guardar(TAComprobantesImpagos& impagos, bool soloTocados) const;

    double impAImputar() const { return m_impAImputar; }
    double totImputado() const { return m_totImputado; }
    double resta() const { return m_resta; }
    const QList<TRFilaImpago>& filas() const { return m_filas; }
    const QList<TRFilaImpago>& originales() const { return m_originales; }

private:
    void aplicar(TRFilaImpago& f, double importe);

    double m_impAImputar = 0;
    double m_totImputado = 0;
    double m_resta = 0;
    QList<TRFilaImpago> m_filas;
    QList<TRFilaImpago> m_originales;
};

// The application without its dialog: the rows loaded as the dialog loads them, the automatic
// method over them, and the rows it touched into the array. False when the amount is 0 or less or
// the rows could not be loaded; true with an empty array when there is nothing to apply to.
bool ImputarComprobantesImpagosAutomatico(
    TOperCobranza oper, const TREmpresa& e, TAComprobantesImpagos& impagos, double importe);
// The automatic method over rows already loaded, the rows it touched into the array.
void ImputarFilasAutomaticamente(
    const QList<TRFilaImpago>& filas, double importe, TAComprobantesImpagos& impagos);
