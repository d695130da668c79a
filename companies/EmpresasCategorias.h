#pragma once
// Categories of companies: a free grouping kept per own company, with "Sin Categoría" as the one
// every firm has. Deleting a category only marks it (Estado 22): companies keep their reference.

#include <QString>

class QObject;
class QSqlTableModel;

inline const QString kSinCategoria = QStringLiteral("Sin Categoría");

// Inserts "Sin Categoría" for the active own company when it has no category that is not deleted.
bool CreaCategoriaPorDefecto();
// The lowest category id of the table (any own company); creates the default one when there is
// none and reads again.
int GetIdPrimeraCategoria();
// Empty when not found.
QString GetNombreCategoriaEmpresa(int IdCategoria);

// The editable list of the category screen: every category that is not deleted, of every own
// company, by id; rows are written when the screen saves them.
QSqlTableModel* CreaModeloCategorias(QObject* padre);
// What a save writes beside the typed fields: the active own company, state 20, and the category
// with its first letter in upper case.
void PreparaCategoriaParaGrabar(QSqlTableModel* modelo, int fila);
