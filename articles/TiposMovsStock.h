#pragma once
// Stock movement types (Stock_TipoMovimientos): the reasons of manual stock entries and exits,
// each increasing ("Alta") or decreasing ("Baja") stock. The types screen's list, and the default
// types a company gets when it has none.

#include <QString>
#include <QtGlobal>

class QObject;
class QSqlTableModel;

// The scope condition of the list: the session user's for flags 33 (not deleted, of the active own
// company when the user is bound to it) and, for a picker, only the types of the asked direction.
QString FiltroTiposMovsStock(bool picker, bool incStock);
// The editable list under that condition, increasing types first.
QSqlTableModel* CreaModeloTiposMovsStock(QObject* padre, bool picker, bool incStock);
// When the list under that condition is empty, the default types are created for the active own
// company, once: a failed creation is reported and leaves the list as it is. True when the list
// has rows afterwards.
bool AseguraTiposMovsStock(bool picker, bool incStock);
// The row gets the active own company and state 20; the reason is cut to its column with its
// first letter in upper case.
void PreparaTipoMovStockParaGrabar(QSqlTableModel* modelo, int fila);
qint64 IdUltimoTipoMovStock(const QSqlTableModel* modelo);
