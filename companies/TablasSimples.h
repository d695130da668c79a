#pragma once
// The small tables of the own company that one create/edit/delete screen each keeps (zones,
// company categories): the screen's editable list, what a save writes beside the typed fields, and
// the key a new row got.

#include <QtGlobal>

class QObject;
class QSqlTableModel;
class QString;

// The editable list: the rows of tabla that GetFiltroSis(filtro) lets through, by campoId; rows
// are written when the screen saves them.
QSqlTableModel* CreaModeloTablaSimple(
    QObject* padre, const QString& tabla, const QString& campoId, quint8 filtro);
// Row fila gets the active own company, state 20, and campoTexto with its first letter in upper
// case.
void PreparaFilaTablaSimple(QSqlTableModel* modelo, int fila, const QString& campoTexto);
// The key the server gave the row the model's connection inserted last; 0 when it cannot tell.
qint64 IdUltimaAltaTablaSimple(const QSqlTableModel* modelo);
