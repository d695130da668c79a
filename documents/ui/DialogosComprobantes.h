#pragma once
// What the small document dialogs share.

#include <QString>

class DialogoBase;
class QWidget;
class QComboBox;
class QSqlQueryModel;

// The active own company's skin, when there is a connection.
void AplicarSkinEntidad(QWidget* form);
// Fills the drop-down with the column of every row of the model and keeps the row order, so the
// drop-down's index is the model's row.
void LlenarCombo(QComboBox* combo, QSqlQueryModel* modelo, const QString& campo);
// The model's row whose column holds the value; -1 when none does.
int FilaDeValor(QSqlQueryModel* modelo, const QString& campo, qint64 valor);
// The accept and cancel buttons after the dialog's fields in the tab order (they are made first).
void BotonesAlFinal(DialogoBase* dialogo);
