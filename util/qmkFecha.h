#pragma once
// Date routines of the whole system: SQL literals, texts and Spanish names, month ends, moving dates
// and the start of the report periods.
//
// An "empty" date is a null or invalid QDate (the server's zero date arrives so) or 1899-12-30, the
// day older files and rows store for "no date". Routines that need "today" take it as an argument:
// business dates come from the server's clock, not the workstation's.
//
// Arithmetic on QDateTime works on the wall clock (date and time as written), the way the system
// has always counted: a day is 24 hours even across a daylight-saving change, and the result keeps
// the time-zone setting of its argument.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <stdexcept>

// A text or a computed date that is not a valid date; reaches the application's error handler.
class ErrorFecha : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SQL literals and texts

// 'yyyy-mm-dd' with the quotes, or NULL for an empty date (the time of a QDateTime is ignored).
QString FechaSQL(const QDate& fecha);
QString FechaSQL(const QDateTime& fecha);
// 'HH:mm:ss' with the quotes, or NULL for a null time; midnight is a time like any other.
QString HoraSQL(const QTime& hora);
// 'yyyy-mm-dd HH:mm:ss' with the quotes, or NULL when the date part is empty.
QString FechaHoraSQL(const QDateTime& fechaHora);

bool EsFechaNula(const QDate& fecha);
bool EsFechaNula(const QDateTime& fecha);

// "dd-mm-yyyy" with the separator, "ddmmyyyy" without; "  /  /  " for an invalid date.
QString FechaATexto(bool conSeparador, const QDate& fecha);
// "HH:mm:ss" with the separator, "HHmmss" without; a null time reads as midnight.
QString HoraATexto(bool conSeparador, const QTime& hora);
// "5 de Marzo de 2024"; empty for an invalid date.
QString FechaEnLetras(const QDate& fecha);
QString NombreMes(const QDate& fecha);
QString NombreMesAbreviado(const QDate& fecha);
// "Miércoles", or "Mié" when abreviado.
QString NombreDiaSemana(bool abreviado, const QDate& fecha);
// "yyyymmdd"; a part that is not a number counts as 0. Throws ErrorFecha when no valid date results.
QDate FechaDesdeAAAAMMDD(const QString& texto);

// The unfiltered date range: queries leave the date condition out when EsRangoSinLimites holds.
QDate fechaSinLimiteDesde();
QDate fechaSinLimiteHasta();
bool EsRangoSinLimites(const QDate& desde, const QDate& hasta);

// Parts of dates

int AnioDe(const QDate& fecha);
int MesDe(const QDate& fecha);
int DiaDe(const QDate& fecha);
int MinutoDe(const QDateTime& fechaHora);
int SegundoDe(const QDateTime& fechaHora);
// 1 Sunday … 7 Saturday; 0 for an invalid date.
int DiaDeLaSemana(const QDate& fecha);
bool EsAnioBisiesto(int anio);
// 0 for a month outside 1..12.
int DiasDelMes(int anio, int mes);
QDate PrimerDiaDelAnio(const QDate& fecha);
QDate UltimoDiaDelAnio(const QDate& fecha);
// A null date for an empty date.
QDate PrimerDiaDelMes(const QDate& fecha);
QDate UltimoDiaDelMes(const QDate& fecha);
QDate PrimerDiaMesSiguiente(const QDate& fecha);
// A null time joins as midnight.
QDateTime UnirFechaHora(const QDate& fecha, const QTime& hora);
// Days since 1899-12-30 (0 for that day and for a null date): subtract two to get the days between.
int NumeroDeDia(const QDate& fecha);
// Both bounds included.
bool FechaEnRango(const QDate& fecha, const QDate& desde, const QDate& hasta);

// Differences: absolute, whole units, truncated. An invalid value counts as 1899-12-30 00:00.

int DiasEntre(const QDateTime& a, const QDateTime& b);
int DiasEntreFechas(const QDateTime& a, const QDateTime& b);
int SemanasEntre(const QDateTime& a, const QDateTime& b);
// Months of 30.4375 days.
int MesesEntre(const QDateTime& a, const QDateTime& b);
int MesesEntreFechas(const QDateTime& a, const QDateTime& b);
// Whole years lived on fecha by someone born on nacimiento.
int EdadEnAnios(const QDate& nacimiento, const QDate& fecha);

// Moving dates. An invalid argument gives an invalid result.

// The same day one month earlier or later, or the last day of that month when it is shorter; the
// time of day stays. MesSiguiente gives a null value for an empty date.
QDate MesAnterior(const QDate& fecha);
QDateTime MesAnterior(const QDateTime& fecha);
QDate MesSiguiente(const QDate& fecha);
QDateTime MesSiguiente(const QDateTime& fecha);
// MesAnterior / MesSiguiente applied n times, so a day cut to a short month's end stays cut
// (31 March minus two months is 28 January). n ≤ 0 leaves the date as it is.
QDate RestarMeses(int n, const QDate& fecha);
QDateTime RestarMeses(int n, const QDateTime& fecha);
QDate SumarMeses(int n, const QDate& fecha);
QDateTime SumarMeses(int n, const QDateTime& fecha);
QDate SumarDias(int n, const QDate& fecha);
QDateTime SumarDias(int n, const QDateTime& fechaHora);
QDate RestarDias(int n, const QDate& fecha);
QDateTime RestarDias(int n, const QDateTime& fechaHora);
QDateTime SumarHoras(int n, const QDateTime& fechaHora);
QDateTime SumarMinutos(int n, const QDateTime& fechaHora);
QDateTime SumarSegundos(qint64 n, const QDateTime& fechaHora);
QDateTime RestarSegundos(qint64 n, const QDateTime& fechaHora);
// The same day and month n years later / earlier; 29 February into a common year gives 28 February.
// Throws ErrorFecha when the year leaves 1..9999.
QDate SumarAnios(int n, const QDate& fecha);
QDate RestarAnios(int n, const QDate& fecha);

// Start of a report period seen from ahora: 1 first day of the year, 2 first day of the month (both
// at 00:00), 3 and 7 a week earlier, 4 ahora, 5 the same day a year earlier at 00:00, 6 a month
// earlier, 8 a day earlier. Any other code gives 1899-12-29 00:00, earlier than every stored date.
QDateTime InicioDePeriodo(int codigo, const QDateTime& ahora);

// Dates stored as days since 1899-12-30 with the time as the fraction (binary files, spreadsheets):
// 0 is the empty date. Before that day the whole part counts backwards and the fraction still
// counts forwards from midnight (-1.25 is 1899-12-29 06:00).
double serialDeFechaHora(const QDateTime& fechaHora);
QDateTime fechaHoraDeSerial(double serial);
