#pragma once
// "Cheques Emitidos a Fecha ": the own cheques each bank will debit on a day or in a span of days,
// chosen on a month calendar, and, for users who reconcile, the own cheques of the last 30 days
// not reconciled yet.

#include <QDate>

class QDialog;

// The modal result.
int AbrirChequesCalendarioEmitidos();

// The days chosen on the calendar: the first one clicked and the last one; a shift-click (or a
// quick date) moves only the last, so the range runs between the two, whichever comes first.
struct TRangoCalendario {
    QDate primero;
    QDate ultimo;

    void Clic(const QDate& dia, bool conShift);
    QDate Desde() const { return qMin(primero, ultimo); }
    QDate Hasta() const { return qMax(primero, ultimo); }
};
