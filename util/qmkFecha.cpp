#include "qmkFecha.h"

#include <QTimeZone>
#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 kMsPorDia = 86400000;
// 30.4375 days, the average month of the month differences.
constexpr qint64 kMsPorMes = 2629800000;

const char* const kMeses[12] = { "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
    "Septiembre", "Octubre", "Noviembre", "Diciembre" };
const char* const kMesesAbreviados[12]
    = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };
// Sunday first, as DiaDeLaSemana counts.
const char* const kDias[7] = { "Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado" };

QDate fechaCero()
{
    return QDate(1899, 12, 30);
}

// A date-time rebuilt from a new date and time with the time-zone setting (and zone) of the original.
QDateTime rehacer(const QDateTime& base, const QDate& fecha, const QTime& hora)
{
    switch (base.timeSpec()) {
    case Qt::TimeZone:
        return QDateTime(fecha, hora, base.timeZone());
    case Qt::OffsetFromUTC:
        return QDateTime(fecha, hora, Qt::OffsetFromUTC, base.offsetFromUtc());
    default:
        return QDateTime(fecha, hora, base.timeSpec());
    }
}

// Milliseconds of the wall clock since 1899-12-30 00:00; an invalid value is that moment.
qint64 msReloj(const QDateTime& v)
{
    if (!v.date().isValid())
        return 0;
    const QTime hora = v.time().isValid() ? v.time() : QTime(0, 0);
    return (v.date().toJulianDay() - fechaCero().toJulianDay()) * kMsPorDia + hora.msecsSinceStartOfDay();
}

QDateTime desdeMsReloj(const QDateTime& base, qint64 ms)
{
    qint64 dias = ms / kMsPorDia;
    qint64 resto = ms % kMsPorDia;
    if (resto < 0) {
        resto += kMsPorDia;
        --dias;
    }
    return rehacer(base, fechaCero().addDays(dias), QTime::fromMSecsSinceStartOfDay(int(resto)));
}

QDateTime moverReloj(qint64 ms, const QDateTime& v)
{
    if (!v.date().isValid())
        return QDateTime();
    return desdeMsReloj(v, msReloj(v) + ms);
}

qint64 msEntre(const QDateTime& a, const QDateTime& b)
{
    return std::llabs(msReloj(a) - msReloj(b));
}

QDateTime conFecha(const QDateTime& v, const QDate& fecha)
{
    if (!fecha.isValid())
        return QDateTime();
    return rehacer(v, fecha, v.time().isValid() ? v.time() : QTime(0, 0));
}

QDate moverAnios(int n, const QDate& fecha)
{
    if (!fecha.isValid())
        return QDate();
    const qint64 anio = qint64(fecha.year()) + n;
    if (anio < 1 || anio > 9999)
        throw ErrorFecha(QStringLiteral("%1/%2/%3 no es una fecha válida")
                             .arg(fecha.day())
                             .arg(fecha.month())
                             .arg(anio)
                             .toStdString());
    const int a = int(anio);
    return QDate(a, fecha.month(), qMin(fecha.day(), DiasDelMes(a, fecha.month())));
}

} // namespace

QString FechaSQL(const QDate& fecha)
{
    if (EsFechaNula(fecha))
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + fecha.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString FechaSQL(const QDateTime& fecha)
{
    return FechaSQL(fecha.date());
}

QString HoraSQL(const QTime& hora)
{
    if (!hora.isValid())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + hora.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
}

QString FechaHoraSQL(const QDateTime& fechaHora)
{
    if (EsFechaNula(fechaHora))
        return QStringLiteral("NULL");
    const QTime hora = fechaHora.time().isValid() ? fechaHora.time() : QTime(0, 0);
    return QLatin1Char('\'') + fechaHora.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + hora.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
}

bool EsFechaNula(const QDate& fecha)
{
    return !fecha.isValid() || fecha == fechaCero();
}

bool EsFechaNula(const QDateTime& fecha)
{
    return EsFechaNula(fecha.date());
}

QString FechaATexto(bool conSeparador, const QDate& fecha)
{
    if (!fecha.isValid())
        return QStringLiteral("  /  /  ");
    return fecha.toString(conSeparador ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("ddMMyyyy"));
}

QString HoraATexto(bool conSeparador, const QTime& hora)
{
    const QTime h = hora.isValid() ? hora : QTime(0, 0);
    return h.toString(conSeparador ? QStringLiteral("HH:mm:ss") : QStringLiteral("HHmmss"));
}

QString FechaEnLetras(const QDate& fecha)
{
    if (!fecha.isValid())
        return QString();
    return QStringLiteral("%1 de %2 de %3")
        .arg(fecha.day())
        .arg(NombreMes(fecha))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

QString NombreMes(const QDate& fecha)
{
    return fecha.isValid() ? QString::fromUtf8(kMeses[fecha.month() - 1]) : QString();
}

QString NombreMesAbreviado(const QDate& fecha)
{
    return fecha.isValid() ? QString::fromUtf8(kMesesAbreviados[fecha.month() - 1]) : QString();
}

QString NombreDiaSemana(bool abreviado, const QDate& fecha)
{
    if (!fecha.isValid())
        return QString();
    const QString nombre = QString::fromUtf8(kDias[DiaDeLaSemana(fecha) - 1]);
    return abreviado ? nombre.left(3) : nombre;
}

QDate FechaDesdeAAAAMMDD(const QString& texto)
{
    const auto parte = [&texto](int desde, int largo) {
        bool ok = false;
        const int v = texto.mid(desde, largo).toInt(&ok);
        return ok ? v : 0;
    };
    const int anio = parte(0, 4);
    const QDate fecha(anio, parte(4, 2), parte(6, 2));
    if (anio < 1 || !fecha.isValid())
        throw ErrorFecha(QStringLiteral("\"%1\" no es una fecha válida").arg(texto).toStdString());
    return fecha;
}

QDate fechaSinLimiteDesde()
{
    return QDate(1900, 1, 1);
}

QDate fechaSinLimiteHasta()
{
    return QDate(2099, 12, 31);
}

bool EsRangoSinLimites(const QDate& desde, const QDate& hasta)
{
    return desde == fechaSinLimiteDesde() && hasta == fechaSinLimiteHasta();
}

int AnioDe(const QDate& fecha)
{
    return fecha.year();
}

int MesDe(const QDate& fecha)
{
    return fecha.month();
}

int DiaDe(const QDate& fecha)
{
    return fecha.day();
}

int MinutoDe(const QDateTime& fechaHora)
{
    return qMax(0, fechaHora.time().minute());
}

int SegundoDe(const QDateTime& fechaHora)
{
    return qMax(0, fechaHora.time().second());
}

int DiaDeLaSemana(const QDate& fecha)
{
    // Qt counts Monday 1 … Sunday 7.
    return fecha.isValid() ? fecha.dayOfWeek() % 7 + 1 : 0;
}

bool EsAnioBisiesto(int anio)
{
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

int DiasDelMes(int anio, int mes)
{
    static constexpr int kDiasMes[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (mes < 1 || mes > 12)
        return 0;
    return mes == 2 && EsAnioBisiesto(anio) ? 29 : kDiasMes[mes - 1];
}

QDate PrimerDiaDelAnio(const QDate& fecha)
{
    return fecha.isValid() ? QDate(fecha.year(), 1, 1) : QDate();
}

QDate UltimoDiaDelAnio(const QDate& fecha)
{
    return fecha.isValid() ? QDate(fecha.year(), 12, 31) : QDate();
}

QDate PrimerDiaDelMes(const QDate& fecha)
{
    return EsFechaNula(fecha) ? QDate() : QDate(fecha.year(), fecha.month(), 1);
}

QDate UltimoDiaDelMes(const QDate& fecha)
{
    return fecha.isValid() ? QDate(fecha.year(), fecha.month(), fecha.daysInMonth()) : QDate();
}

QDate PrimerDiaMesSiguiente(const QDate& fecha)
{
    return UltimoDiaDelMes(fecha).addDays(1);
}

QDateTime UnirFechaHora(const QDate& fecha, const QTime& hora)
{
    return QDateTime(fecha, hora.isValid() ? hora : QTime(0, 0));
}

int NumeroDeDia(const QDate& fecha)
{
    return fecha.isValid() ? int(fechaCero().daysTo(fecha)) : 0;
}

bool FechaEnRango(const QDate& fecha, const QDate& desde, const QDate& hasta)
{
    return desde <= fecha && fecha <= hasta;
}

int DiasEntre(const QDateTime& a, const QDateTime& b)
{
    return int(msEntre(a, b) / kMsPorDia);
}

int DiasEntreFechas(const QDateTime& a, const QDateTime& b)
{
    return DiasEntre(a, b);
}

int SemanasEntre(const QDateTime& a, const QDateTime& b)
{
    return int(msEntre(a, b) / (7 * kMsPorDia));
}

int MesesEntre(const QDateTime& a, const QDateTime& b)
{
    return int(msEntre(a, b) / kMsPorMes);
}

int MesesEntreFechas(const QDateTime& a, const QDateTime& b)
{
    return MesesEntre(a, b);
}

int EdadEnAnios(const QDate& nacimiento, const QDate& fecha)
{
    int anios = fecha.year() - nacimiento.year();
    if (fecha.month() < nacimiento.month()
        || (fecha.month() == nacimiento.month() && fecha.day() < nacimiento.day()))
        --anios;
    return anios;
}

// QDate::addMonths already cuts the day to a shorter month's last day, which is the rule here.
QDate MesAnterior(const QDate& fecha)
{
    return fecha.isValid() ? fecha.addMonths(-1) : QDate();
}

QDateTime MesAnterior(const QDateTime& fecha)
{
    return conFecha(fecha, MesAnterior(fecha.date()));
}

QDate MesSiguiente(const QDate& fecha)
{
    return EsFechaNula(fecha) ? QDate() : fecha.addMonths(1);
}

QDateTime MesSiguiente(const QDateTime& fecha)
{
    return conFecha(fecha, MesSiguiente(fecha.date()));
}

QDate RestarMeses(int n, const QDate& fecha)
{
    QDate r = fecha;
    for (int i = 0; i < n && r.isValid(); ++i)
        r = MesAnterior(r);
    return r;
}

QDateTime RestarMeses(int n, const QDateTime& fecha)
{
    return n <= 0 ? fecha : conFecha(fecha, RestarMeses(n, fecha.date()));
}

QDate SumarMeses(int n, const QDate& fecha)
{
    QDate r = fecha;
    for (int i = 0; i < n && r.isValid(); ++i)
        r = MesSiguiente(r);
    return r;
}

QDateTime SumarMeses(int n, const QDateTime& fecha)
{
    return n <= 0 ? fecha : conFecha(fecha, SumarMeses(n, fecha.date()));
}

QDate SumarDias(int n, const QDate& fecha)
{
    return fecha.isValid() ? fecha.addDays(n) : QDate();
}

QDateTime SumarDias(int n, const QDateTime& fechaHora)
{
    return conFecha(fechaHora, SumarDias(n, fechaHora.date()));
}

QDate RestarDias(int n, const QDate& fecha)
{
    return SumarDias(-n, fecha);
}

QDateTime RestarDias(int n, const QDateTime& fechaHora)
{
    return SumarDias(-n, fechaHora);
}

QDateTime SumarHoras(int n, const QDateTime& fechaHora)
{
    return moverReloj(qint64(n) * 3600000, fechaHora);
}

QDateTime SumarMinutos(int n, const QDateTime& fechaHora)
{
    return moverReloj(qint64(n) * 60000, fechaHora);
}

QDateTime SumarSegundos(qint64 n, const QDateTime& fechaHora)
{
    return moverReloj(n * 1000, fechaHora);
}

QDateTime RestarSegundos(qint64 n, const QDateTime& fechaHora)
{
    return moverReloj(-n * 1000, fechaHora);
}

QDate SumarAnios(int n, const QDate& fecha)
{
    return moverAnios(n, fecha);
}

QDate RestarAnios(int n, const QDate& fecha)
{
    return moverAnios(-n, fecha);
}

QDateTime InicioDePeriodo(int codigo, const QDateTime& ahora)
{
    const QDate hoy = ahora.date();
    const QTime cero(0, 0);
    switch (codigo) {
    case 1:
        return rehacer(ahora, PrimerDiaDelAnio(hoy), cero);
    case 2:
        return rehacer(ahora, PrimerDiaDelMes(hoy), cero);
    case 3:
    case 7:
        return RestarDias(7, ahora);
    case 4:
        return ahora;
    case 5:
        return rehacer(ahora, RestarAnios(1, hoy), cero);
    case 6:
        return MesAnterior(ahora);
    case 8:
        return RestarDias(1, ahora);
    default:
        return rehacer(ahora, fechaCero().addDays(-1), cero);
    }
}

double serialDeFechaHora(const QDateTime& fechaHora)
{
    if (!fechaHora.date().isValid())
        return 0;
    const double dias = double(NumeroDeDia(fechaHora.date()));
    const QTime hora = fechaHora.time().isValid() ? fechaHora.time() : QTime(0, 0);
    const double fraccion = double(hora.msecsSinceStartOfDay()) / double(kMsPorDia);
    return dias < 0 ? dias - fraccion : dias + fraccion;
}

QDateTime fechaHoraDeSerial(double serial)
{
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6)
        return QDateTime();
    double entero = 0;
    const double fraccion = std::fabs(std::modf(serial, &entero));
    qint64 ms = std::llround(fraccion * double(kMsPorDia));
    qint64 dias = qint64(entero);
    // The time counts forwards from midnight on either side of the zero day.
    if (ms == kMsPorDia) {
        ms = 0;
        ++dias;
    }
    return QDateTime(fechaCero().addDays(dias), QTime::fromMSecsSinceStartOfDay(int(ms)));
}
