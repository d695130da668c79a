#pragma once
// Mass printing: many saved documents in one run on one printer chosen for it, either the documents
// of one type, point of sale and period the user picks, or a given list. For the run every document
// prints on that printer with the copies chosen, no preview, no PDF and no copy question
// (TCorridaImpresion); the points of sale's own settings are never written.

#include "qmkRConj.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

// The questions of a run; each answers false when the user did not confirm. An empty member asks
// with the program's own dialog; tests give their answers.
struct TDialogosImpresionMasiva {
    std::function<bool(SetOfTipoComprobante& tipos, SetOfEstadoComprobante& estados)> tiposEstados;
    std::function<bool(QDate& desde, QDate& hasta)> periodo;
    std::function<bool(quint16& idPtoVta)> puntoDeVenta;
    std::function<bool(int& copias)> copias;
    // The printer chosen in the printer set-up, as its position in the system's list.
    std::function<bool(quint8& impresora)> impresora;
};
void FijarDialogosImpresionMasiva(const TDialogosImpresionMasiva& dialogos);

// With an empty list asks the types and states, the period, the point of sale and the copies, and
// prints the documents of the first type chosen; with a list (ids joined by commas) asks only the
// printer. A list that is not one of integers is refused before anything is asked or read.
void ImprimeComprobantesPeriodo(quint8 tipo, const QString& ids);
