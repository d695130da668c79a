/*
 * Tests the date helpers that turn dates and times into SQL literals and Spanish text, shift them
 * by calendar and clock units, measure the gaps between them and convert them to serial day
 * numbers. The tests share no data; what they have in common is the process time zone, set once
 * before they run because local datetimes are read in it. Larger cases come from tables whose rows
 * are fetched by column name, while the rest compare literal values directly. The date 1899-12-30
 * plays the part of the empty date, next to Qt's own invalid one.
 */
#include "qmkFecha.h"

#include <QTest>
#include <ctime>

namespace {
// An impossible combination gives an invalid date, not a neighbouring one.
QDate d(int a, int m, int dia)
{
    return QDate(a, m, dia);
}
// The result is in local time, so the real time between two of them depends on the zone set in
// initTestCase. Parts left out are zero: dt(2024, 3, 5) is midnight.
QDateTime dt(int a, int m, int dia, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(a, m, dia), QTime(h, min, s, ms));
}
} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row; the names and types in QFETCH must
// match those given to addColumn.
class TstQmkFecha : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot first, and a failure here keeps the other tests from running.
    void initTestCase()
    {
        // A zone with daylight saving shows whether the arithmetic stays on the wall clock.
        qputenv("TZ", "Europe/Madrid");
        // Makes the C library read TZ again, so the new value counts even if a zone was loaded
        // before.
        tzset();
        // The clocks go forward in the early hours of 31 March 2024, so noon to noon is 23 real
        // hours. A result of 24 would mean the zone did not take effect, and the daylight-saving
        // cases further down would prove nothing.
        QCOMPARE(dt(2024, 3, 30, 12).secsTo(dt(2024, 3, 31, 12)), 23 * 3600);
    }

    void literalesSql()
    {
        QCOMPARE(FechaSQL(QDate()), "NULL");
        QCOMPARE(FechaSQL(d(1899, 12, 30)), "NULL");
        // The date part alone decides: a time of 14:00 on the empty date still gives NULL.
        QCOMPARE(FechaSQL(dt(1899, 12, 30, 14)), "NULL");
        QCOMPARE(FechaSQL(d(2024, 3, 5)), "'2024-03-05'");
        QCOMPARE(FechaSQL(dt(2024, 3, 5, 23, 59)), "'2024-03-05'");

        QCOMPARE(HoraSQL(QTime()), "NULL");
        // Midnight is a real time and must not be confused with a null QTime.
        QCOMPARE(HoraSQL(QTime(0, 0)), "'00:00:00'");
        // Milliseconds are cut, not rounded: 9.999 seconds stay 09.
        QCOMPARE(HoraSQL(QTime(21, 5, 9, 999)), "'21:05:09'");

        QCOMPARE(FechaHoraSQL(QDateTime()), "NULL");
        QCOMPARE(FechaHoraSQL(dt(1899, 12, 30, 14)), "NULL");
        QCOMPARE(FechaHoraSQL(dt(2024, 3, 5, 7, 8, 9)), "'2024-03-05 07:08:09'");
        QCOMPARE(FechaHoraSQL(dt(2024, 3, 5)), "'2024-03-05 00:00:00'");
    }

    void fechaNula()
    {
        QVERIFY(EsFechaNula(QDate()));
        // 2023 is not a leap year, so this QDate is invalid.
        QVERIFY(EsFechaNula(QDate(2023, 2, 29)));
        QVERIFY(EsFechaNula(d(1899, 12, 30)));
        QVERIFY(EsFechaNula(QDateTime()));
        QVERIFY(EsFechaNula(dt(1899, 12, 30, 14)));
        // The test for the empty date is exact, so the very next day is an ordinary date.
        QVERIFY(!EsFechaNula(d(1899, 12, 31)));
        QVERIFY(!EsFechaNula(dt(2024, 1, 1)));
    }

    void textos()
    {
        QCOMPARE(FechaATexto(true, d(2024, 3, 5)), "05-03-2024");
        QCOMPARE(FechaATexto(false, d(2024, 3, 5)), "05032024");
        // An empty date gives blanks between slashes, although a real one is written with dashes.
        QCOMPARE(FechaATexto(true, QDate()), "  /  /  ");
        QCOMPARE(HoraATexto(true, QTime(7, 8, 9)), "07:08:09");
        QCOMPARE(HoraATexto(false, QTime(17, 8, 9)), "170809");
        QCOMPARE(FechaEnLetras(d(2024, 3, 5)), "5 de Marzo de 2024");
        QCOMPARE(FechaEnLetras(d(2024, 12, 25)), "25 de Diciembre de 2024");
    }

    void nombresDeMeses()
    {
        const QStringList nombres = { "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
            "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre" };
        const QStringList abreviados
            = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };
        // Months count from 1 and the lists from 0, hence m - 1. Days 1 and 28 exist in all twelve
        // months, so the dates are valid throughout.
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(NombreMes(d(2024, m, 1)), nombres[m - 1]);
            QCOMPARE(NombreMesAbreviado(d(2024, m, 28)), abreviados[m - 1]);
        }
    }

    void nombresDeDias()
    {
        // 2024-03-10 is a Sunday.
        const QStringList nombres
            = { "Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado" };
        // The week starts on Sunday with number 1: i = 0 is 10 March and gives 1, i = 6 is
        // Saturday 16 March and gives 7.
        for (int i = 0; i < 7; ++i) {
            const QDate f = d(2024, 3, 10 + i);
            QCOMPARE(DiaDeLaSemana(f), i + 1);
            QCOMPARE(NombreDiaSemana(false, f), nombres[i]);
        }
        // The short name is three letters, not three bytes: the accented letter takes two bytes in
        // UTF-8 and has to come out whole.
        QCOMPARE(NombreDiaSemana(true, d(2024, 3, 13)), "Mié");
        QCOMPARE(NombreDiaSemana(true, d(2024, 3, 16)), "Sáb");
    }

    void desdeAAAAMMDD_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("esperada");
        QTest::newRow("valida") << "20240315" << d(2024, 3, 15);
        QTest::newRow("bisiesto") << "20240229" << d(2024, 2, 29);
        // The first eight characters are read and what follows them is ignored.
        QTest::newRow("texto de mas") << "20240315xyz" << d(2024, 3, 15);
        QTest::newRow("vacio") << "" << QDate();
        QTest::newRow("29 feb comun") << "20230229" << QDate();
        QTest::newRow("mes no numerico") << "2024xx15" << QDate();
        QTest::newRow("corto") << "202403" << QDate();
        // QDate has no year 0, so a well-formed text can still fail.
        QTest::newRow("anio cero") << "00000315" << QDate();
        QTest::newRow("mes 13") << "20241301" << QDate();
    }

    void desdeAAAAMMDD()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, esperada);
        // An invalid expected date in the table stands for "must throw", which lets good and bad
        // texts share one table.
        if (esperada.isValid())
            QCOMPARE(FechaDesdeAAAAMMDD(texto), esperada);
        else
            QVERIFY_THROWS_EXCEPTION(ErrorFecha, FechaDesdeAAAAMMDD(texto));
    }

    void rangoSinLimites()
    {
        QVERIFY(EsRangoSinLimites(dt(1900, 1, 1, 10).date(), d(2099, 12, 31)));
        // The two limit functions have to agree with the check, or a range built from them would
        // be taken for a real filter.
        QVERIFY(EsRangoSinLimites(fechaSinLimiteDesde(), fechaSinLimiteHasta()));
        // Both ends must match: one day off at either end makes the range a limited one.
        QVERIFY(!EsRangoSinLimites(d(1900, 1, 2), d(2099, 12, 31)));
        QVERIFY(!EsRangoSinLimites(d(1900, 1, 1), d(2099, 12, 30)));
    }

    void finesDeMes_data()
    {
        QTest::addColumn<int>("anio");
        QTest::addColumn<bool>("bisiesto");
        QTest::addColumn<int>("diasFebrero");
        // 1900 and 2100 divide by 100 but not by 400, so they are common years; 2000 divides by
        // 400 and is a leap year.
        QTest::newRow("1900") << 1900 << false << 28;
        QTest::newRow("2000") << 2000 << true << 29;
        QTest::newRow("2023") << 2023 << false << 28;
        QTest::newRow("2024") << 2024 << true << 29;
        QTest::newRow("2100") << 2100 << false << 28;
    }

    void finesDeMes()
    {
        QFETCH(int, anio);
        QFETCH(bool, bisiesto);
        QFETCH(int, diasFebrero);
        QCOMPARE(EsAnioBisiesto(anio), bisiesto);
        QCOMPARE(DiasDelMes(anio, 2), diasFebrero);
        QCOMPARE(UltimoDiaDelMes(d(anio, 2, 10)), d(anio, 2, diasFebrero));
        QCOMPARE(PrimerDiaMesSiguiente(d(anio, 2, 10)), d(anio, 3, 1));
        // Adding up the twelve lengths also checks the months that have no row of their own.
        int total = 0;
        for (int m = 1; m <= 12; ++m)
            total += DiasDelMes(anio, m);
        QCOMPARE(total, bisiesto ? 366 : 365);
    }

    void partesDeFechas()
    {
        // A month outside 1 to 12 has zero days; it neither throws nor wraps round.
        QCOMPARE(DiasDelMes(2024, 0), 0);
        QCOMPARE(DiasDelMes(2024, 13), 0);
        QCOMPARE(PrimerDiaDelMes(d(2024, 3, 15)), d(2024, 3, 1));
        // The empty date gives an invalid QDate, not 1899-12-01.
        QCOMPARE(PrimerDiaDelMes(d(1899, 12, 30)), QDate());
        QCOMPARE(UltimoDiaDelMes(d(2024, 4, 3)), d(2024, 4, 30));
        QCOMPARE(PrimerDiaDelAnio(d(2024, 7, 9)), d(2024, 1, 1));
        QCOMPARE(UltimoDiaDelAnio(d(2024, 7, 9)), d(2024, 12, 31));
        QCOMPARE(PrimerDiaMesSiguiente(d(2024, 12, 31)), d(2025, 1, 1));
        QCOMPARE(UnirFechaHora(d(2024, 3, 5), QTime(9, 7, 59, 123)), dt(2024, 3, 5, 9, 7, 59, 123));
        QCOMPARE(MinutoDe(dt(2024, 3, 5, 9, 7, 59)), 7);
        QCOMPARE(SegundoDe(dt(2024, 3, 5, 9, 7, 59)), 59);
        // Packs the three parts into one number, 2024 * 10000 + 3 * 100 + 5 = 20240305, so one
        // comparison covers them all.
        QCOMPARE(AnioDe(d(2024, 3, 5)) * 10000 + MesDe(d(2024, 3, 5)) * 100 + DiaDe(d(2024, 3, 5)), 20240305);
    }

    void numeroDeDia()
    {
        // Day 0 is the empty date itself, and an invalid QDate counts as the same day.
        QCOMPARE(NumeroDeDia(d(1899, 12, 30)), 0);
        QCOMPARE(NumeroDeDia(QDate()), 0);
        QCOMPARE(NumeroDeDia(d(2024, 3, 15)), 45366);
        // Consecutive across year ends, 2000 being a leap year.
        for (int anio : { 1999, 2000, 2001, 2023, 2024, 2099, 2100 }) {
            QCOMPARE(NumeroDeDia(d(anio + 1, 1, 1)) - NumeroDeDia(d(anio, 12, 31)), 1);
            QCOMPARE(NumeroDeDia(d(anio + 1, 1, 1)) - NumeroDeDia(d(anio, 1, 1)),
                EsAnioBisiesto(anio) ? 366 : 365);
        }
    }

    void fechaEnRango()
    {
        // Both ends belong to the range.
        QVERIFY(FechaEnRango(d(2024, 3, 1), d(2024, 3, 1), d(2024, 3, 31)));
        QVERIFY(FechaEnRango(d(2024, 3, 31), d(2024, 3, 1), d(2024, 3, 31)));
        // Dropping the time first keeps the last day whole; 23:59 on the 31st is still inside.
        QVERIFY(FechaEnRango(dt(2024, 3, 31, 23, 59).date(), d(2024, 3, 1), d(2024, 3, 31)));
        QVERIFY(!FechaEnRango(d(2024, 4, 1), d(2024, 3, 1), d(2024, 3, 31)));
        QVERIFY(!FechaEnRango(d(2024, 2, 29), d(2024, 3, 1), d(2024, 3, 31)));
    }

    void diferencias_data()
    {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("semanas");
        QTest::addColumn<int>("meses");
        // Days are complete 24-hour stretches of wall-clock time, cut and not rounded. Weeks and
        // months are then cut from that span: 15 days make 2 weeks and 0 months.
        QTest::newRow("mismo dia") << dt(2024, 3, 5, 8) << dt(2024, 3, 5, 20) << 0 << 0 << 0;
        QTest::newRow("un dia justo") << dt(2024, 3, 5, 8) << dt(2024, 3, 6, 8) << 1 << 0 << 0;
        QTest::newRow("un dia menos un ms")
            << dt(2024, 3, 5, 8) << dt(2024, 3, 6, 7, 59, 59, 999) << 0 << 0 << 0;
        QTest::newRow("al reves") << dt(2024, 3, 20) << dt(2024, 3, 5) << 15 << 2 << 0;
        // 30.4375 days make a month: 30 days 10:30 is one, 30 days 10:29:59 is not.
        QTest::newRow("mes justo") << dt(2024, 1, 1) << dt(2024, 1, 31, 10, 30) << 30 << 4 << 1;
        QTest::newRow("casi un mes") << dt(2024, 1, 1) << dt(2024, 1, 31, 10, 29, 59) << 30 << 4 << 0;
        // Only 23 real hours pass here, yet the wall clock moves from noon to noon, so it counts
        // as one day.
        QTest::newRow("cambio de hora") << dt(2024, 3, 30, 12) << dt(2024, 3, 31, 12) << 1 << 0 << 0;
        // 29 February 2024 lies in between: 366 / 7 gives 52 weeks and 366 / 30.4375 is 12.02, so
        // 12 months.
        QTest::newRow("un anio") << dt(2023, 3, 5) << dt(2024, 3, 5) << 366 << 52 << 12;
        // An invalid datetime counts as 1899-12-30, which is 31 days before 1900-01-30.
        QTest::newRow("fecha vacia") << QDateTime() << dt(1900, 1, 30) << 31 << 4 << 1;
    }

    void diferencias()
    {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(int, dias);
        QFETCH(int, semanas);
        QFETCH(int, meses);
        QCOMPARE(DiasEntre(a, b), dias);
        // The arguments are swapped on purpose: the order must not change the result or its sign.
        QCOMPARE(DiasEntreFechas(b, a), dias);
        QCOMPARE(SemanasEntre(a, b), semanas);
        QCOMPARE(MesesEntre(a, b), meses);
        QCOMPARE(MesesEntreFechas(b, a), meses);
    }

    void edadEnAnios_data()
    {
        QTest::addColumn<QDate>("nacimiento");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<int>("edad");
        QTest::newRow("vispera") << d(2000, 3, 15) << d(2024, 3, 14) << 23;
        QTest::newRow("cumpleanios") << d(2000, 3, 15) << d(2024, 3, 15) << 24;
        QTest::newRow("mes anterior") << d(2000, 3, 15) << d(2024, 2, 28) << 23;
        // Someone born on 29 February turns a year older on 1 March in a common year, not on 28
        // February.
        QTest::newRow("29 feb en anio comun") << d(2000, 2, 29) << d(2023, 2, 28) << 22;
        QTest::newRow("29 feb al 1 mar") << d(2000, 2, 29) << d(2023, 3, 1) << 23;
    }

    void edadEnAnios()
    {
        QFETCH(QDate, nacimiento);
        QFETCH(QDate, fecha);
        QFETCH(int, edad);
        QCOMPARE(EdadEnAnios(nacimiento, fecha), edad);
    }

    void meses_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QDate>("siguiente");
        QTest::addColumn<QDate>("anterior");
        QTest::newRow("30 nov") << d(2023, 11, 30) << d(2023, 12, 30) << d(2023, 10, 30);
        // The day is cut to the length of the target month: 31 January becomes 28 February, while
        // going back to December keeps the 31.
        QTest::newRow("31 ene comun") << d(2023, 1, 31) << d(2023, 2, 28) << d(2022, 12, 31);
        QTest::newRow("31 ene bisiesto") << d(2024, 1, 31) << d(2024, 2, 29) << d(2023, 12, 31);
        // The last day of a month is not tied to month ends: 30 April gives 30 May, not the 31st.
        QTest::newRow("30 abr") << d(2024, 4, 30) << d(2024, 5, 30) << d(2024, 3, 30);
        QTest::newRow("31 mar comun") << d(2023, 3, 31) << d(2023, 4, 30) << d(2023, 2, 28);
        QTest::newRow("31 mar bisiesto") << d(2024, 3, 31) << d(2024, 4, 30) << d(2024, 2, 29);
        QTest::newRow("31 dic") << d(2023, 12, 31) << d(2024, 1, 31) << d(2023, 11, 30);
        QTest::newRow("1 ene") << d(2024, 1, 1) << d(2024, 2, 1) << d(2023, 12, 1);
        QTest::newRow("29 feb") << d(2024, 2, 29) << d(2024, 3, 29) << d(2024, 1, 29);
    }

    void meses()
    {
        QFETCH(QDate, fecha);
        QFETCH(QDate, siguiente);
        QFETCH(QDate, anterior);
        QCOMPARE(MesSiguiente(fecha), siguiente);
        QCOMPARE(MesAnterior(fecha), anterior);
        // One step of the counted version must equal the single-month version.
        QCOMPARE(SumarMeses(1, fecha), siguiente);
        QCOMPARE(RestarMeses(1, fecha), anterior);
        // The time of day stays.
        const QDateTime conHora(fecha, QTime(13, 45, 10));
        QCOMPARE(MesSiguiente(conHora), QDateTime(siguiente, QTime(13, 45, 10)));
        QCOMPARE(MesAnterior(conHora), QDateTime(anterior, QTime(13, 45, 10)));
    }

    void variosMeses()
    {
        // A day cut at a month's end stays cut.
        QCOMPARE(RestarMeses(2, d(2023, 3, 31)), d(2023, 1, 28));
        // The months are taken one at a time: 31 January, 28 February, 28 March. A single jump of
        // two months would give 31 March.
        QCOMPARE(SumarMeses(2, d(2023, 1, 31)), d(2023, 3, 28));
        QCOMPARE(SumarMeses(12, d(2024, 2, 29)), d(2025, 2, 28));
        QCOMPARE(SumarMeses(255, d(2024, 1, 15)), d(2045, 4, 15));
        // 300 does not fit in one byte. Wrapped to 44 it would end in September 2027 and not 25
        // years on.
        QCOMPARE(SumarMeses(300, d(2024, 1, 15)), d(2049, 1, 15));
        QCOMPARE(SumarMeses(0, d(2024, 1, 31)), d(2024, 1, 31));
        QCOMPARE(SumarMeses(3, dt(2024, 1, 31, 18, 30)), dt(2024, 4, 29, 18, 30));
        // Backwards the cuts come one after another: 31 May, 30 April, 30 March, 29 February.
        QCOMPARE(RestarMeses(3, dt(2024, 5, 31, 18, 30)), dt(2024, 2, 29, 18, 30));
        // Empty input gives an invalid result and is not shifted to January 1900.
        QCOMPARE(MesSiguiente(d(1899, 12, 30)), QDate());
        QCOMPARE(MesSiguiente(QDateTime()), QDateTime());
        QCOMPARE(SumarMeses(2, QDate()), QDate());
    }

    void sumarTiempo()
    {
        QCOMPARE(SumarDias(1, dt(2024, 2, 28, 22)), dt(2024, 2, 29, 22));
        QCOMPARE(SumarDias(1, d(2023, 12, 31)), d(2024, 1, 1));
        QCOMPARE(RestarDias(1, dt(2024, 3, 1, 6)), dt(2024, 2, 29, 6));
        QCOMPARE(RestarDias(7, d(2024, 1, 3)), d(2023, 12, 27));
        QCOMPARE(SumarHoras(3, dt(2023, 12, 31, 22, 15)), dt(2024, 1, 1, 1, 15));
        // A negative count goes backwards, here across the year end.
        QCOMPARE(SumarHoras(-23, dt(2024, 1, 1, 1)), dt(2023, 12, 31, 2));
        QCOMPARE(SumarMinutos(90, dt(2024, 3, 5, 23, 0)), dt(2024, 3, 6, 0, 30));
        QCOMPARE(SumarSegundos(61, dt(2024, 3, 5, 23, 59, 30, 250)), dt(2024, 3, 6, 0, 0, 31, 250));
        QCOMPARE(RestarSegundos(1, dt(2024, 1, 1)), dt(2023, 12, 31, 23, 59, 59));
        // A day is 24 hours of the wall clock, also on the night the clocks change.
        QCOMPARE(SumarHoras(24, dt(2024, 3, 30, 12)), dt(2024, 3, 31, 12));
        QCOMPARE(SumarDias(1, dt(2024, 3, 30, 12)), dt(2024, 3, 31, 12));
        // The time-zone setting of the argument is kept.
        const QDateTime utc(d(2024, 3, 5), QTime(23, 0), Qt::UTC);
        QCOMPARE(SumarHoras(2, utc), QDateTime(d(2024, 3, 6), QTime(1, 0), Qt::UTC));
        QCOMPARE(SumarHoras(2, utc).timeSpec(), Qt::UTC);
        QCOMPARE(SumarHoras(1, QDateTime()), QDateTime());
    }

    void anios_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QDate>("suma");
        QTest::addColumn<QDate>("resta");
        QTest::newRow("comun") << 1 << d(2024, 3, 15) << d(2025, 3, 15) << d(2023, 3, 15);
        QTest::newRow("29 feb a comun") << 1 << d(2024, 2, 29) << d(2025, 2, 28) << d(2023, 2, 28);
        QTest::newRow("29 feb a bisiesto") << 4 << d(2024, 2, 29) << d(2028, 2, 29) << d(2020, 2, 29);
        // 2024 + 76 = 2100 is a common year, so the day is cut to 28; 2024 - 76 = 1948 is a leap
        // year and keeps the 29.
        QTest::newRow("29 feb a 2100") << 76 << d(2024, 2, 29) << d(2100, 2, 28) << d(1948, 2, 29);
        QTest::newRow("cero") << 0 << d(2024, 2, 29) << d(2024, 2, 29) << d(2024, 2, 29);
    }

    void anios()
    {
        QFETCH(int, n);
        QFETCH(QDate, fecha);
        QFETCH(QDate, suma);
        QFETCH(QDate, resta);
        QCOMPARE(SumarAnios(n, fecha), suma);
        QCOMPARE(RestarAnios(n, fecha), resta);
    }

    void aniosFueraDeRango()
    {
        // A result past year 9999 or before year 1 throws, though an empty date passes through
        // without an error.
        QVERIFY_THROWS_EXCEPTION(ErrorFecha, SumarAnios(1, d(9999, 6, 1)));
        QVERIFY_THROWS_EXCEPTION(ErrorFecha, RestarAnios(1, d(1, 6, 1)));
        QCOMPARE(SumarAnios(1, QDate()), QDate());
    }

    void inicioDePeriodo_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QDateTime>("inicio");
        const QDateTime ahora = dt(2024, 3, 31, 15, 20, 5);
        // Codes 1, 2 and 5 give midnight; codes 3, 4, 6, 7 and 8 keep the time of day. Codes 3 and
        // 7 both go back seven days.
        QTest::newRow("1 anio") << 1 << ahora << dt(2024, 1, 1);
        QTest::newRow("2 mes") << 2 << ahora << dt(2024, 3, 1);
        QTest::newRow("3 semana") << 3 << ahora << dt(2024, 3, 24, 15, 20, 5);
        QTest::newRow("4 ahora") << 4 << ahora << ahora;
        QTest::newRow("5 un anio") << 5 << ahora << dt(2023, 3, 31);
        QTest::newRow("5 desde 29 feb") << 5 << dt(2024, 2, 29, 10) << dt(2023, 2, 28);
        // One calendar month back from the 31st is cut to 29 February.
        QTest::newRow("6 un mes") << 6 << ahora << dt(2024, 2, 29, 15, 20, 5);
        QTest::newRow("7 semana") << 7 << ahora << dt(2024, 3, 24, 15, 20, 5);
        QTest::newRow("8 un dia") << 8 << ahora << dt(2024, 3, 30, 15, 20, 5);
        QTest::newRow("8 sobre el anio") << 8 << dt(2024, 1, 1, 0, 30) << dt(2023, 12, 31, 0, 30);
        // A code outside 1 to 8 gives the day before the empty date.
        QTest::newRow("9 desconocido") << 9 << ahora << dt(1899, 12, 29);
        QTest::newRow("0 desconocido") << 0 << ahora << dt(1899, 12, 29);
    }

    void inicioDePeriodo()
    {
        QFETCH(int, codigo);
        QFETCH(QDateTime, ahora);
        QFETCH(QDateTime, inicio);
        QCOMPARE(InicioDePeriodo(codigo, ahora), inicio);
    }

    void serial_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<QDateTime>("fechaHora");
        // The whole part counts days from 1899-12-30 and the fraction is the part of the day, so
        // .5 is noon and .25 is 06:00.
        QTest::newRow("cero") << 0.0 << dt(1899, 12, 30);
        QTest::newRow("mediodia") << 45366.5 << dt(2024, 3, 15, 12);
        QTest::newRow("un cuarto") << 36526.25 << dt(2000, 1, 1, 6);
        // Below zero the whole part goes back but the fraction still runs forward from midnight:
        // -1.25 is one day back, then 06:00. Read as a plain number it would be 18:00 on the 28th.
        QTest::newRow("antes del cero") << -1.25 << dt(1899, 12, 29, 6);
        QTest::newRow("ultimo ms") << 45366.0 + 86399999.0 / 86400000.0 << dt(2024, 3, 15, 23, 59, 59, 999);
    }

    void serial()
    {
        QFETCH(double, serial);
        QFETCH(QDateTime, fechaHora);
        // Checked both ways. QCOMPARE allows doubles a small relative difference, while the
        // datetimes must match to the millisecond.
        QCOMPARE(fechaHoraDeSerial(serial), fechaHora);
        QCOMPARE(serialDeFechaHora(fechaHora), serial);
    }

    void serialRedondeaAlDiaSiguiente()
    {
        // What is missing is about 0.009 ms, so rounding to milliseconds fills the day and has to
        // carry into the next date, not yield 24:00.
        QCOMPARE(fechaHoraDeSerial(45366.9999999999), dt(2024, 3, 16));
        // The carry also works below zero: day -1 plus almost a whole day is day 0.
        QCOMPARE(fechaHoraDeSerial(-1.9999999999), dt(1899, 12, 30));
        QCOMPARE(serialDeFechaHora(QDateTime()), 0.0);
        QVERIFY(!fechaHoraDeSerial(qQNaN()).isValid());
    }
};

// Creates only a QCoreApplication, so no display is needed. The .moc has to be included after the
// class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TstQmkFecha)
#include "tst_qmkFecha.moc"
