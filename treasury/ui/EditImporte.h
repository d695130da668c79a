#pragma once
// The money edit of the treasury's dialogs: a calculator-style field without arrows, two decimals,
// thousands grouped, its text selected when it gets the focus.

#include <QString>

class QDoubleSpinBox;
class QWidget;

QDoubleSpinBox* NuevoEditImporte(QWidget* padre, const QString& nombre, bool soloLectura = false);
