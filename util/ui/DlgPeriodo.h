#pragma once
// The period dialog: one month, or one of its fortnights, with a printable name.

#include <QDate>
#include <QString>

// The month and year of desde are shown first. On OK: nombre "mm/yyyy" (with " 1er.Quincena" or
// " 2da.Quincena" when only one fortnight is ticked) and the period's first and last days. On
// Cancel the dates stay and the name is empty. Returns the modal result.
int AbrirDlgPeriodo(const QString& titulo, QString& nombre, QDate& desde, QDate& hasta);
