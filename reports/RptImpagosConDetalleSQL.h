#pragma once
// Documents with their lines, by company: for a list of documents, one row per line (a document
// without lines gives one row with empty line columns), in date, type and number order. Names,
// states, purchase orders and line observations come from joins. The Doc… columns carry a
// document's count and amounts on its first row only, so sums over the rows are sums over the
// documents.

#include "Registros.h"
#include "qmkRConj.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlQuery;

// The company under which a list prints: that of its first document in date, type and number
// order; 0 when the list is empty or holds no document.
int EmpresaDeListaComprobantes(const QString& ids);
// Empty when the list is empty or not a list of ids. Every row carries the list's company.
QStringList SqlComprobantesConDetalleLista(const QString& ids);

// The documents chosen by filters, company by company in the order of their completed codes.
struct TParamConDetalle {
    SetOfTipoComprobante Tipos;
    SetOfEstadoComprobante Estados; // empty: every state
    SetOfClasesEmpresas Clases; // '*' alone or empty: every class
    TREmpresa Empresa; // one company, before the classes
    TREmpresa Vendedor;
    int IdZona = 0;
    QDate Desde; // null: no dates
    QDate Hasta;
};
QStringList SqlComprobantesConDetalle(const TParamConDetalle& p);
bool AbrirComprobantesConDetalle(const QStringList& sql, QSqlQuery& q);
