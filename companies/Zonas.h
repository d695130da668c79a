#pragma once
// Zones of the own company. A company may belong to several (Empresas_Zonas, kept by the company
// screen); the company browser filters by one. Deleting a zone only marks it (Estado 22).

#include <QString>

class QObject;
class QSqlTableModel;

// Empty when not found.
QString GetNombreZona(int IdZona);
QString GetCodigoZona(int IdZona);

// Whether a zone of the active own company that is neither annulled nor deleted has the code.
bool ExisteCodigoZona(const QString& codigo);

// The editable list of the zone screen: the zones of the active own company that are neither
// annulled nor deleted.
QSqlTableModel* CreaModeloZonas(QObject* padre);
// What a save writes beside the typed fields: the active own company, state 20, and
// the description with its first letter in upper case.
void PreparaZonaParaGrabar(QSqlTableModel* modelo, int fila);
