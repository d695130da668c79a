#pragma once
// The whole-number dialog: a spin edit started at the caller's value; Enter or F2 accept.

#include <QString>
#include <QtGlobal>

// Owned; on OK writes the value back. Returns the modal result.
int AbrirIntDlg(const QString& titulo, int& valor);
int AbrirIntDlgInt64(const QString& titulo, qint64& valor);
