#pragma once
// The date-and-time dialog; Enter or F2 accept.

#include <QDate>
#include <QString>
#include <QTime>

// An empty title gives "Fecha y Hora"; an empty date starts at the workstation's date and time.
// On OK writes the date and the time (hours and minutes) back. Returns the modal result.
int AbrirDlgFechaHora(const QString& titulo, QDate& fecha, QTime& hora);
