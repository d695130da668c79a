#pragma once
// The highlighted-note dialog: lines holding "**" stand out in red bold; F2 accepts.

#include <QString>

// An empty title gives "Nota". On OK writes the editor's lines back as plain text joined by
// CR LF. Returns the modal result.
int AbrirRichEditDlg(const QString& titulo, bool soloLectura, QString& nota);
