#pragma once
// The funds documents of a period with the means of payment that make up each one: one row per
// means of payment (a document without any gives one row with them empty), in date, type and
// number order. The mode's name, the cheque's data, the legal number of the document a means
// refers to, the currency, the kind's name and the state come from joins. ImporteLocal is the
// amount times its rate; DocCuenta is 1 on a document's first row only.

#include "Registros.h"
#include "qmkRConj.h"

#include <QDate>
#include <QStringList>

class QSqlQuery;

struct TParamConformacion {
    QDate Desde;
    QDate Hasta;
    SetOfTipoComprobante Tipos;
    TREmpresa Empresa; // none: every company
};

QStringList SqlRptConformacion(const TParamConformacion& p);
// "Reporte Conformación de Tipo " and the name of the smallest chosen type, then the company.
QString TituloRptConformacion(const TParamConformacion& p);
bool AbrirRptConformacion(const QStringList& sql, QSqlQuery& q);
