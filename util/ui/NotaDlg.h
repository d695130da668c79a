#pragma once
// The four-line note dialog; F2 accepts.

#include <QString>

// Owned. An empty title gives "Nota". The note's lines (split at CR; an LF after a CR is dropped)
// fill the four edits; on OK the four edits, empty ones included, are written back joined by
// CR LF. Returns the modal result.
int AbrirNotaDlg(const QString& titulo, bool soloLectura, QString& nota);
