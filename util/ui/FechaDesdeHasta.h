#pragma once
// The date-range dialog of reports and lists: from and to dates, quick ranges on F5 to F9, the
// month and year choice, and "[F12] Sin Período" for no limit. "Today" is the server's date.

#include <QDate>
#include <QString>

// A non-empty title replaces the caption "Fechas"; empty dates start at the server's date. On OK
// writes both dates back; with "[F12] Sin Período" chosen the dates become 1900-01-01 and
// 2099-12-31 whatever the answer. Returns the modal result.
int AbrirFechaDesdeHasta(const QString& titulo, QDate& desde, QDate& hasta);
