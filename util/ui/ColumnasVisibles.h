#pragma once
// The columns a list screen shows of its query: every other column of the grid hidden, the named
// ones shown with their titles and widths, in the order given.

#include <initializer_list>

class QSqlQueryModel;
class QTableView;

struct TColumnaVisible {
    const char* campo;
    const char* titulo; // UTF-8
    int ancho;
};

// Fields the query lacks are skipped.
void MostrarColumnas(
    QTableView* grilla, QSqlQueryModel* consulta, std::initializer_list<TColumnaVisible> columnas);
