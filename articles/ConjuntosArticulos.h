#pragma once
// Article sets: named category range texts of an own company (Articulos_Conjuntos), and the small
// questions on sets and categories that the start-up, the price lists and the reports ask.
//
// Statements run on the program's connection through ConsultaSQL (owner "DtModArticulos"); a
// server error is reported there and the procedure answers its empty value. Without an open
// connection they answer 0 or empty text and touch nothing.

#include <QString>
#include <QtGlobal>

// Name and range of the set with code 0 that every own company has.
inline const QString kNombreConjuntoTodos = QStringLiteral("Todos los Artículos");
inline const QString kRangoTodosLosRubros = QStringLiteral("0-2047");

// Adds the set "Todos los Artículos" (code 0, every category) to the own company when it has no
// live set with code 0. Run once per start-up for the active own company. Database errors reach
// the application's handler.
void CreaConjuntoTodosLosArticulos(qint64 idEntidad);
// The id of the own company's set with code 0; 0 when it has none.
int GetIdConjuntoTodos(qint64 idEntidad);
// The first active set of the active own company, in the server's order, other than the set with
// code 0 and sets covering "0-2047", whose range text reads as a whole and contains the category;
// 0 for category 0 or when none does.
int GetIdConjuntoXRubro(quint16 rubro);
// The set's code; 0 when the set is not found.
int GetCodConjunto(qint64 idConjunto);
// The set's name; empty for id 0 or a set not found.
void GetNombreConjunto(qint64 idConjunto, QString& nombre);
// The category's name; empty when it has none.
void GetNombreRubro(int rubro, QString& nombre);
// The articles neither annulled nor deleted whose category is one of those the range text names;
// 0 for an empty text or a text that names no category.
int GetCantArticulosEnRubros(const QString& rangos);
