#pragma once
// The one-line text dialog. A mandatory text has no Cancel button and refuses a text of blanks
// with "El texto ingresado es Incorrecto."; Esc still cancels.

#include <QString>

// At most 100 characters. On OK writes the text back as typed. Returns the modal result.
int AbrirLinea(const QString& titulo, QString& texto, bool obligatorio);
// Owned. largo 1..255 limits the text and fits the dialog to it; 0 keeps the limit of 100.
int AbrirLineaConLargo(const QString& titulo, QString& texto, int largo, bool obligatorio);
