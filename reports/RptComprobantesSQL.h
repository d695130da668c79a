#pragma once
// The documents listing: its statement, built from the user's choices, and its titles. Names,
// states and currencies come from joins, never from a stored function per document: the listing
// runs over the whole documents table.

#include "FiltroRptComprobantes.h"
#include "qmkRConj.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlQuery;

struct TParamRptComprobantes {
    QDate Desde;
    QDate Hasta;
    TFiltroRptComprobantes Filtro;
    SetOfTipoComprobante STC;
    SetOfEstadoComprobante SEC;
};

// The SELECT and FROM lines. The Tot… columns carry the amounts that go into the totals: 0 on an
// annulled document unless the state "Anulado" was chosen.
QStringList SelectRptComprobantes(const SetOfEstadoComprobante& estados);
// The whole statement of the dialogs' run, one condition a line, with the session's scope.
QStringList SqlRptComprobantes(const TParamRptComprobantes& p);
// The statement for a list of ids ("3,7,12"); empty when the list is empty or not a list of ids.
QStringList SqlRptComprobantesLista(const QString& ids);
// The title from "Comprobantes Tipo " on; the report's own title is "Reporte de " followed by it.
QString TituloRptComprobantes(const TParamRptComprobantes& p);

// Runs the statement (owner "FrmComprobantesRptComprobantes", query "MyQComprobantes").
bool AbrirRptComprobantes(const QStringList& sql, QSqlQuery& q);
