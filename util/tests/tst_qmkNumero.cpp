#include "qmkNumero.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {
const QLocale kComa(QLocale::Spanish, QLocale::Argentina);
}

// Rounding and cutting must give exactly the double nearest to the decimal result, and never -0.
#define VERIFICAR_EXACTO(obtenido, esperado)                                                                 \
    do {                                                                                                     \
        const double o_ = (obtenido);                                                                        \
        const double e_ = (esperado);                                                                        \
        if (!(o_ == e_ && std::signbit(o_) == std::signbit(e_)))                                             \
            QFAIL(qPrintable(                                                                                \
                QStringLiteral("obtenido %1, esperado %2").arg(o_, 0, 'g', 17).arg(e_, 0, 'g', 17)));        \
    } while (false)

class TstQmkNumero : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void redondearStr_data()
    {
        QTest::addColumn<int>("decimales");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("mitad positiva") << 0 << 2.5 << 3.0;
        QTest::newRow("mitad negativa") << 0 << -2.5 << -3.0;
        QTest::newRow("0.125 exacto") << 2 << 0.125 << 0.13;
        QTest::newRow("1.005 como se escribe") << 2 << 1.005 << 1.01;
        QTest::newRow("2.675 como se escribe") << 2 << 2.675 << 2.68;
        QTest::newRow("producto con ruido binario") << 1 << 1.15 * 3 << 3.5;
        QTest::newRow("acarreo 9.995") << 2 << 9.995 << 10.0;
        QTest::newRow("0.5 a entero") << 0 << 0.5 << 1.0;
        QTest::newRow("0.05 a entero") << 0 << 0.05 << 0.0;
        QTest::newRow("bajo la mitad") << 2 << 0.0049 << 0.0;
        QTest::newRow("negativo a cero sin signo") << 2 << -0.001 << 0.0;
        QTest::newRow("mayor que 2^31") << 0 << 3000000000.5 << 3000000001.0;
        QTest::newRow("sin decimales de mas") << 2 << 1e20 << 1e20;
        QTest::newRow("decimales negativos") << -1 << 7.5 << 8.0;
        QTest::newRow("decimales enormes") << INT_MAX << 1.5 << 1.5;
    }
    void redondearStr()
    {
        QFETCH(int, decimales);
        QFETCH(double, valor);
        QFETCH(double, esperado);
        VERIFICAR_EXACTO(RedondearStr(decimales, valor), esperado);
    }

    void redondearDecimales_data()
    {
        QTest::addColumn<int>("decimales");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("0 redondea a 2") << 0 << 2.345 << 2.35;
        QTest::newRow("1 redondea a 2") << 1 << 2.345 << 2.35;
        QTest::newRow("3") << 3 << 1.0005 << 1.001;
        QTest::newRow("9") << 9 << 0.0000000015 << 0.000000002;
        QTest::newRow("10 redondea a 2") << 10 << 1.23456 << 1.23;
        QTest::newRow("negativo") << 2 << -1.005 << -1.01;
        QTest::newRow("cero") << 4 << 0.0 << 0.0;
    }
    void redondearDecimales()
    {
        QFETCH(int, decimales);
        QFETCH(double, valor);
        QFETCH(double, esperado);
        VERIFICAR_EXACTO(RedondearDecimales(decimales, valor), esperado);
    }

    void truncarDecimales_data()
    {
        QTest::addColumn<int>("decimales");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("textoComa");
        QTest::addColumn<double>("esperado");
        QTest::newRow("corta sin redondear") << 2 << 1.999 << "1,99" << 1.99;
        QTest::newRow("entero sin separador") << 2 << 5.0 << "5" << 5.0;
        QTest::newRow("residuo") << 2 << 5.55e-17 << "0,00" << 0.0;
        QTest::newRow("cero decimales") << 0 << 1.5 << "1," << 1.0;
        QTest::newRow("negativo") << 3 << -1.23456 << "-1,234" << -1.234;
        QTest::newRow("negativo a cero sin signo") << 2 << -0.001 << "-0,00" << 0.0;
        QTest::newRow("quince cifras") << 2 << 0.1 + 0.2 << "0,3" << 0.3;
        QTest::newRow("sin exponente") << 2 << 1e20 << "100000000000000000000" << 1e20;
        QTest::newRow("mayor que 2^31") << 1 << 3000000000.99 << "3000000000,9" << 3000000000.9;
    }
    void truncarDecimales()
    {
        QFETCH(int, decimales);
        QFETCH(double, valor);
        QFETCH(QString, textoComa);
        QFETCH(double, esperado);
        QLocale::setDefault(kComa);
        QCOMPARE(TruncarDecimalesStr(decimales, valor), textoComa);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(TruncarDecimalesStr(decimales, valor), QString(textoComa).replace(',', '.'));
        VERIFICAR_EXACTO(TruncarDecimales(decimales, valor), esperado);
    }

    void partesEnteras_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("entera");
        QTest::addColumn<qint64>("haciaArriba");
        QTest::newRow("positivo") << 1.2 << 1 << qint64(2);
        QTest::newRow("negativo") << -1.2 << -1 << qint64(-2);
        QTest::newRow("sin fraccion") << 3.0 << 3 << qint64(3);
        QTest::newRow("cero") << 0.0 << 0 << qint64(0);
        QTest::newRow("mayor que 2^31") << 3e9 + 0.5 << INT_MAX << qint64(3000000001);
        QTest::newRow("menor que -2^31") << -3e9 << INT_MIN << qint64(-3000000000);
        QTest::newRow("enorme") << 1e300 << INT_MAX << qint64(LLONG_MAX);
        QTest::newRow("NaN") << std::nan("") << 0 << qint64(0);
    }
    void partesEnteras()
    {
        QFETCH(double, valor);
        QFETCH(int, entera);
        QFETCH(qint64, haciaArriba);
        QCOMPARE(ParteEntera(valor), entera);
        QCOMPARE(RedondearHaciaArriba(valor), haciaArriba);
    }

    void signos()
    {
        VERIFICAR_EXACTO(InvertirSigno(2.5), -2.5);
        VERIFICAR_EXACTO(InvertirSigno(-2.5), 2.5);
        VERIFICAR_EXACTO(InvertirSigno(0.0), 0.0);
        VERIFICAR_EXACTO(NegativoDe(2.5), -2.5);
        VERIFICAR_EXACTO(NegativoDe(-2.5), -2.5);
        VERIFICAR_EXACTO(NegativoDe(0.0), 0.0);
        VERIFICAR_EXACTO(AbsolutoDe(-2.5), 2.5);
        QCOMPARE(SignoDe(-0.1), -1);
        QCOMPARE(SignoDe(0.0), 0);
        QCOMPARE(SignoDe(7.0), 1);
        QCOMPARE(IfThenFloat(true, 1.0, 2.0), 1.0);
        QCOMPARE(IfThenFloat(false, 1.0, 2.0), 2.0);
    }

    // Argument order matters for most of these; each row would fail with the arguments swapped.
    void porcentajes()
    {
        QCOMPARE(PorcentajeDe(200, 21), 42.0);
        QCOMPARE(SumarPorcentaje(200, 21), 242.0);
        QCOMPARE(RestarPorcentaje(200, 10), 180.0);
        QCOMPARE(PorcentajeQueRepresenta(200, 50), 25.0);
        QCOMPARE(PorcentajeQueRepresenta(0, 50), 100.0);
        QCOMPARE(DividirPorCien(250), 2.5);
        QCOMPARE(DividirSeguro(10, 4), 2.5);
        QCOMPARE(DividirSeguro(10, 0), 0.0);
    }

    void impuestos()
    {
        QCOMPARE(ImporteGravado(200, 50), 100.0);
        QCOMPARE(ImporteGravado(200, 0), 200.0);
        QCOMPARE(ImporteGravado(0, 50), 0.0);
        QCOMPARE(IVASobreGravado(200, 50, 21), 21.0);
        QCOMPARE(IVASobreGravado(0, 50, 21), 0.0);
        QCOMPARE(IVASobreGravado(200, 0, 21), 0.0);
        QCOMPARE(IVASobreGravado(200, 50, 0), 0.0);

        double importe = 200;
        SumarIVASobreGravado(importe, 100, 10.5);
        QCOMPARE(importe, 221.0);
        importe = 200;
        SumarIVASobreGravado(importe, 0, 21);
        QCOMPARE(importe, 200.0);
        SumarIVASobreGravado(importe, 100, 0);
        QCOMPARE(importe, 200.0);

        QCOMPARE(QuitarPorcentajeIncluido(21, 121), 100.0);
        QCOMPARE(QuitarPorcentajeIncluido(21, 0), 0.0);
        // An exempt rate includes nothing: the net is the whole value, not 0.
        QCOMPARE(QuitarPorcentajeIncluido(0, 121), 121.0);
    }

    void aplicarDescuentos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado");
        QTest::newRow("cascada") << "10+5" << 85.5;
        QTest::newRow("vacio") << "" << 100.0;
        QTest::newRow("recargo") << "-10" << 110.0;
        QTest::newRow("decimal con coma") << "2,5" << 97.5;
        QTest::newRow("mas final") << "10+" << 90.0;
        QTest::newRow("con blancos") << " 10 + 5 " << 85.5;
    }
    void aplicarDescuentos()
    {
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        QLocale::setDefault(kComa);
        QCOMPARE(AplicarDescuentos(texto, 100), esperado);
    }

    void aplicarDescuentosInvalidos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("pieza vacia") << "10++5";
        QTest::newRow("mas inicial") << "+5";
        QTest::newRow("letras") << "abc";
        QTest::newRow("punto en locale de coma") << "2.5";
    }
    void aplicarDescuentosInvalidos()
    {
        QFETCH(QString, texto);
        QLocale::setDefault(kComa);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AplicarDescuentos(texto, 100));
    }

    void importeEnLetras_data()
    {
        QTest::addColumn<double>("importe");
        QTest::addColumn<QString>("linea1");
        QTest::newRow("cero") << 0.0 << "CERO";
        QTest::newRow("1") << 1.0 << "UNO.- ";
        QTest::newRow("10") << 10.0 << "DIEZ.- ";
        QTest::newRow("11") << 11.0 << "ONCE.- ";
        QTest::newRow("15") << 15.0 << "QUINCE.- ";
        QTest::newRow("16.05") << 16.05 << "DIECISEIS CON  5/100.- ";
        QTest::newRow("19") << 19.0 << "DIECINUEVE.- ";
        QTest::newRow("20") << 20.0 << "VEINTE.- ";
        QTest::newRow("22") << 22.0 << "VEINTIDOS.- ";
        QTest::newRow("30") << 30.0 << "TREINTA.- ";
        QTest::newRow("45") << 45.0 << "CUARENTA Y CINCO.- ";
        QTest::newRow("100") << 100.0 << "CIEN.- ";
        QTest::newRow("101") << 101.0 << "CIENTO UNO.- ";
        QTest::newRow("120.50") << 120.5 << "CIENTO VEINTE CON 50/100.- ";
        QTest::newRow("200") << 200.0 << "DOSCIENTOS.- ";
        QTest::newRow("999") << 999.0 << "NOVECIENTOS NOVENTA Y NUEVE.- ";
        QTest::newRow("1000") << 1000.0 << "MIL.- ";
        QTest::newRow("1001") << 1001.0 << "MIL UNO.- ";
        QTest::newRow("21000") << 21000.0 << "VEINTIUNO MIL.- ";
        QTest::newRow("100000") << 100000.0 << "CIEN MIL.- ";
        QTest::newRow("300200") << 300200.0 << "TRESCIENTOS MIL DOSCIENTOS.- ";
        QTest::newRow("1000000") << 1000000.0 << "UN MILLON.- ";
        QTest::newRow("2000000") << 2000000.0 << "DOS MILLONES.- ";
        QTest::newRow("2001001") << 2001001.0 << "DOS MILLONES MIL UNO.- ";
        QTest::newRow("1000000000") << 1e9 << "MIL MILLONES.- ";
        QTest::newRow("5000000000") << 5e9 << "CINCO MIL MILLONES.- ";
        QTest::newRow("2001000000") << 2001e6 << "DOS MIL UN MILLON.- ";
        QTest::newRow("1000000000000") << 1e12 << "UN BILLON.- ";
        QTest::newRow("3000000000000") << 3e12 << "TRES BILLONES.- ";
        QTest::newRow("solo centavos") << 0.5 << "CERO CON 50/100.- ";
        QTest::newRow("centavos redondeados") << 0.125 << "CERO CON 13/100.- ";
        QTest::newRow("redondea a cero") << 0.001 << "CERO";
        QTest::newRow("negativo") << -5.0 << "MENOS CINCO.- ";
        QTest::newRow("NaN") << std::nan("") << "CERO";
        QTest::newRow("fuera de escala") << 1e16 << "CERO";
    }
    void importeEnLetras()
    {
        QFETCH(double, importe);
        QFETCH(QString, linea1);
        QString l1 = QStringLiteral("x"), l2 = QStringLiteral("x");
        ImporteEnLetras(importe, l1, l2);
        QCOMPARE(l1, linea1);
        QCOMPARE(l2, QString());
    }

    void importeEnLetrasDosLineas()
    {
        QString l1, l2;
        ImporteEnLetras(888888888.88, l1, l2);
        QCOMPARE(l1, QStringLiteral("OCHOCIENTOS OCHENTA Y OCHO MILLONES OCHOCIENTOS OCHENTA Y OCHO---"));
        QCOMPARE(l2, QStringLiteral("MIL OCHOCIENTOS OCHENTA Y OCHO CON 88/100.- "));

        // Longer than two lines: nothing is lost, the rest goes whole into the second line.
        ImporteEnLetras(777777777777777.0, l1, l2);
        QCOMPARE(l1.size(), 65);
        QCOMPARE(QString(l1).remove(QRegularExpression(QStringLiteral("-+$"))) + ' ' + l2,
            QStringLiteral("SETECIENTOS SETENTA Y SIETE BILLONES SETECIENTOS SETENTA Y SIETE MIL "
                           "SETECIENTOS SETENTA Y SIETE MILLONES SETECIENTOS SETENTA Y SIETE MIL "
                           "SETECIENTOS SETENTA Y SIETE.- "));
    }
};

QTEST_GUILESS_MAIN(TstQmkNumero)
#include "tst_qmkNumero.moc"
