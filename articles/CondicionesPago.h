#pragma once
// Payment terms (CondicionesPago): the terms screen's list, narrowed to a set of kinds, and what a
// save writes beside the typed fields.

#include "qmkRConj.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QObject;
class QSqlTableModel;

// Kinds a term can be given in the screen ("Tipificación"); kind 5 ("Preguntar") is seeded but not
// offered.
enum TTipoCondicionPago : quint8 {
    tcpCombinado = 0,
    tcpContado = 1,
    tcpCuentaCorriente = 2,
    tcpPreguntar = 5,
};
// The names of the kinds offered, in the order of their codes 0, 1 and 2.
QStringList NombresTiposCondicionPago();

// The editable list of the live terms (state 20) whose kind is in the set; an empty set lists
// every kind.
QSqlTableModel* CreaModeloCondicionesPago(QObject* padre, const Conjunto256& tipos);
// State 20, and the description cut to its column with its first letter in upper case.
void PreparaCondicionPagoParaGrabar(QSqlTableModel* modelo, int fila);
qint64 IdUltimaCondicionPago(const QSqlTableModel* modelo);
