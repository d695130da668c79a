#pragma once
// Article brands (Articulos_Marcas) of the active own company: the brands screen's list, which
// doubles as the brand picker and can be narrowed to the brands whose name contains a text.

#include <QString>
#include <QtGlobal>

class QObject;
class QSqlTableModel;

// The editable list of the brands within the scope (not deleted, of the active own company),
// ordered by name.
QSqlTableModel* CreaModeloMarcas(QObject* padre);
// Reloads the list with the brands whose name contains the text (a bound value, so any text is
// taken as it stands); an empty text gives the whole list again. False when the query failed.
bool BuscaMarcas(QSqlTableModel* modelo, const QString& texto);
// The row gets the active own company and state 20; the name is cut to its column and its first
// letter turned to upper case, the rest as typed.
void PreparaMarcaParaGrabar(QSqlTableModel* modelo, int fila);
qint64 IdUltimaMarca(const QSqlTableModel* modelo);
