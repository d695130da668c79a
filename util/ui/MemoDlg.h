#pragma once
// The free-note dialog: a memo where Enter makes a new line; F2 accepts.

#include <QString>

// An empty title gives "Nota". On OK writes the memo's text back, lines ended by CR LF. Returns the
// modal result.
int AbrirMemoDlg(const QString& titulo, bool soloLectura, QString& texto);
