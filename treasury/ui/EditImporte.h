#pragma once
// The controls the treasury's dialogs share: the money edit, a calculator-style field without
// arrows, two decimals, thousands grouped, its text selected when it gets the focus; and the
// dialogs' buttons, which Enter never presses by default.

#include <QString>

class QDoubleSpinBox;
class QPushButton;
class QWidget;

QDoubleSpinBox* NuevoEditImporte(QWidget* padre, const QString& nombre, bool soloLectura = false);
QPushButton* NuevoBoton(QWidget* padre, const QString& texto, const char* nombre);
