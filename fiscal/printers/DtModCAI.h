#pragma once
// Points of sale that print on pre-printed forms work under a CAI per document type, kept in their
// numbering rows with its due date and last allowed number. These are the rows to warn about.

#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

// The ids of the active company's live points of sale under CAI control, as "3,7" (empty when none).
QString PtosVtaControlCAI();

// The numbering rows of the watched types of those points of sale whose CAI has fewer than dias
// days left (expired ones included) or whose last number used has reached its last allowed one.
// Columns: NroPtoVta, Nombre, CAI, Vence (dd/mm/yy), CAICompHasta, UltNroSis.
QString SqlCAIsAVencer(quint8 dias, const QString& ptosVta);
bool AbrirCAIsAVencer(QSqlQueryModel* modelo, quint8 dias, const QString& ptosVta);
