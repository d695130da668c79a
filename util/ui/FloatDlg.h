#pragma once
// The amount dialog: a number editor with two decimals; Enter or F2 accept.

#include <QString>

// An empty title gives "Valor". The range is 0 to 1E18; rangoLibre lifts it so negative amounts
// are taken too. The decimals do not change the display, which always shows two. On OK writes the
// value back. Returns the modal result.
int AbrirFloatDlg(const QString& titulo, bool rangoLibre, int decimales, double& valor);
