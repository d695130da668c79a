#pragma once
// The listings of document headers by due date, by an article they carry and by payment: their
// statements, built from the user's choices, and their titles. Names, states, the company's
// contact data, the seller and the seller's currency come from joins, never from a stored
// function per document.

#include "FiltroRptComprobantes.h"
#include "Registros.h"
#include "RegistrosArticulos.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlQuery;

// A report's two titles: the title property (the preview's caption) and the page header's label.
struct TTitulosRpt {
    QString titulo;
    QString etiqueta;
};

// Unpaid documents of the chosen kinds falling due between the dates.
struct TParamRptVencimientos {
    QDate Desde;
    QDate Hasta;
    QString Tipos; // the kinds' codes, "1,2,3"
    QString TituloMovimientos; // "Vendidos+Presu"
    QString IdsPtosVta; // points of sale of the movements dialog, empty for all
    TFiltroRptComprobantes Filtro;
};
QStringList SqlRptVencimientos(const TParamRptVencimientos& p);
TTitulosRpt TitulosRptVencimientos(const TParamRptVencimientos& p);

// Documents of any purchase, sales, quotation or delivery kind carrying an article.
struct TParamRptConArticulo {
    QDate Desde;
    QDate Hasta;
    TRArticulo Articulo;
    TFiltroRptComprobantes Filtro;
};
QStringList SqlRptConArticulo(const TParamRptConArticulo& p);
TTitulosRpt TitulosRptConArticulo(const TParamRptConArticulo& p);

// Paid sales documents by payment date, with the seller's commission in the seller's currency.
struct TParamRptPagos {
    QDate Desde;
    QDate Hasta;
    TFiltroRptComprobantes Filtro;
};
QStringList SqlRptPagos(const TParamRptPagos& p);
TTitulosRpt TitulosRptPagos(const TParamRptPagos& p);

// The same for one seller, or for every seller of a category.
struct TParamRptPagosXVendedor {
    QDate Desde;
    QDate Hasta;
    TREmpresa Vendedor;
    quint16 IdCategoria = 0; // set: by category, the seller is not used
};
QStringList SqlRptPagosXVendedor(const TParamRptPagosXVendedor& p);
TTitulosRpt TitulosRptPagosXVendedor(const TParamRptPagosXVendedor& p);

// Runs a statement of these reports, forward only.
bool AbrirRptVencimientosPagos(const QString& propietario, const QStringList& sql, QSqlQuery& q);
