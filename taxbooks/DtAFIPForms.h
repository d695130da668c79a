#pragma once
// The income-tax withholdings the firm makes as agent and the payment vouchers (VEP) it owes to a
// tax agency:
// - the month's totals of withholdings made (types 100 and 116) for AFIP form 799, one entry per
//   tax;
// - a withholding on an employee's salary and the refund of one (a salary's or a supplier credit
//   note's): a type-100 document, its other-tax row that certifies it and, for a refund, its
//   application to the original withholding;
// - a VEP: a type-102 document owed to the agency and its current-account row.
// Each of the last two is written in one transaction that also numbers the document under the
// numerator's row lock, so a failed step keeps nothing, the number included.

#include "Registros.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The data module of the form-799 print: made by the print for its query and freed at its end.
class TDtAFIPForms {
public:
    // The entries of form 799 for the period, one per tax withheld, in type order: type 100 gives
    // "217" "Impuesto a las Ganancias", type 116 "767" "Impuesto al Valor Agregado", with the sum
    // of their totals. Answers how many entries there are (0 also when the query failed).
    int TotalesForm799(const QDate& desde, const QDate& hasta, TAROtrosTributos& entradas);
};

// The receipt or credit-note number as the document's concept carries it: the typed text's digits,
// filled on the left with "0" to 12.
QString NumeroConceptoRetGan(const QString& tipeado);

enum class TRetGanCaso {
    Sueldo, // withholding on a salary
    DevolucionSueldo, // refund of a salary withholding
    DevolucionNCredito, // refund against a supplier's credit note
};

struct TRetGanDatos {
    TRetGanCaso caso = TRetGanCaso::Sueldo;
    TREmpresa empresa; // the employee or supplier
    QDate fecha;
    QString numero; // receipt or credit-note number as typed
    double baseImponible = 0; // salary: the typed base; a refund of a salary: 0
    double importe = 0; // the amount withheld or refunded (positive)
    int idOriginal = 0; // refund: the original withholding
};

// Regime code, regime concept and document concept of the case.
QString CodigoRegimenRetGan(TRetGanCaso caso);
QString ConceptoRegimenRetGan(TRetGanCaso caso);
QString ConceptoComprobanteRetGan(TRetGanCaso caso, const QString& numero);

// Numbers and writes the type-100 document, its other-tax row and, for a refund, the application
// to the original withholding, all or nothing. On success c holds the stored document.
bool GrabaRetencionGanancias(const TRetGanDatos& d, TRComprobante& c);

// Numbers and writes the type-102 voucher owed to the agency (unpaid, its total and balance the
// amount, in the agency's currency) and its current-account row, all or nothing.
bool GrabaVEP(const TREmpresa& organismo, const QDateTime& fechaHora, const QString& concepto, double importe,
    TRComprobante& c);
