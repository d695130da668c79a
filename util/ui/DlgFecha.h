#pragma once
// The date dialog; F2 accepts.

#include <QDate>
#include <QString>

// Owned. An empty title gives "Fecha"; an empty date starts at the workstation's date. On OK
// writes the date back. Returns the modal result.
int AbrirDlgFecha(const QString& titulo, QDate& fecha);
