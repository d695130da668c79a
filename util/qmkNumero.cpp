/*
 * Turns doubles into decimal digits and builds rounding, cutting, percentages, masked text and
 * amounts in words on top of them. A value goes through aDecimal to a digit string, is cut or
 * rounded there, and comes back through aDouble or as plain text from textoPlano. FormatFloat,
 * TextoImporte and ImporteEnLetras all round with RedondearStr first and only then split the
 * result into characters, so they agree on the cents. Column masks are kept apart from this, as a
 * dynamic property of the model itself. The state shared between calls is the money mask and a
 * per-thread copy of the last locale's signs, both in TextoImporte.
 */
#include "qmkNumero.h"

#include "qmkString.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <QVarLengthArray>
#include <QVariantMap>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// A finite value as its decimal digits: valor = 0.d1d2d3... x 10^exp. No trailing zeros; no
// digits for 0.
struct Decimal {
    // Kept apart from the digits, so that rounding works on the magnitude alone; a zero may still
    // carry it, and aDouble and textoPlano test for empty digits before they look at it.
    bool negativo = false;
    std::string digitos;
    int exp = 0;
};

// Fifteen significant digits are what a double holds reliably; the digits after them are noise
// of the binary representation, so rounding and cutting are decided on these.
Decimal aDecimal(double valor)
{
    // The value must be finite: "inf" or "nan" has no exponent to parse, so callers test isfinite
    // first. The longest text, a sign, 15 digits, the point and an exponent such as e-308, fits
    // the buffer with room to spare.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14);
    const char* p = buf;
    Decimal d;
    if (*p == '-') {
        d.negativo = true;
        ++p;
    }
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            d.digitos += *p;
    }
    ++p;
    // from_chars does not accept a leading '+', so the exponent's sign is read by hand.
    bool expNegativo = false;
    if (*p == '+' || *p == '-')
        expNegativo = *p++ == '-';
    int e = 0;
    std::from_chars(p, r.ptr, e);
    // Scientific notation has one digit before the point and Decimal has none, hence the 1: 1.005
    // arrives as 1.00500000000000e+00 and becomes digits "1005" with exp 1.
    d.exp = (expNegativo ? -e : e) + 1;
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
    return d;
}

// Writes the digits as a whole number with an adjusted exponent and lets from_chars find the
// nearest double: "1005" with exp 1 becomes "1005e-3".
double aDouble(const Decimal& d)
{
    if (d.digitos.empty())
        return 0.0;
    const std::string s
        = (d.negativo ? "-" : "") + d.digitos + 'e' + std::to_string(d.exp - int(d.digitos.size()));
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v + 0.0;
}

// Half away from zero: the sign is kept apart, so only the magnitude's digits are rounded.
double redondearDecimal(int decimales, double valor)
{
    if (!std::isfinite(valor))
        return valor;
    Decimal d = aDecimal(valor);
    // A double has no digits beyond 10^-340; the bound keeps the sum from overflowing.
    const int conservados = d.exp + std::clamp(decimales, 0, 400);
    // conservados counts the digits that stay, those before the point plus the decimals asked for.
    // When there are no more digits than that, the value still comes back through its 15 digits,
    // so 0.1 + 0.2 gives exactly the double written 0.3.
    if (conservados >= int(d.digitos.size()))
        return aDouble(d);
    // The first digit lies at least one place beyond the one that decides, so the value is under
    // half a unit: 0.0006 to two decimals is 0. With exactly 0 digits kept the first digit does
    // decide, and 0.006 becomes 0.01.
    if (conservados < 0)
        return 0.0;
    // 1.005 to two decimals keeps 3 digits of "1005"; the next one is '5', so "100" goes up to
    // "101" and the result is 1.01.
    const bool sube = d.digitos[conservados] >= '5';
    d.digitos.resize(conservados);
    if (sube) {
        int i = conservados - 1;
        while (i >= 0 && d.digitos[i] == '9')
            d.digitos[i--] = '0';
        // The carry ran through every digit kept, or none was kept: a new leading 1 moves the
        // point one place. 9.995 to two decimals goes from "999" to "1000" with exp 2, which is
        // 10.
        if (i < 0) {
            d.digitos.insert(d.digitos.begin(), '1');
            ++d.exp;
        } else {
            ++d.digitos[i];
        }
    }
    return aDouble(d);
}

// Plain notation with "." as separator, never with an exponent: 5.55e-17 is
// "0.0000000000000000555" and 1e20 is "100000000000000000000".
std::string textoPlano(double valor)
{
    const Decimal d = aDecimal(valor);
    if (d.digitos.empty())
        return "0";
    std::string s = d.negativo ? "-" : "";
    const int n = int(d.digitos.size());
    // Three positions of the point: before the digits (0.05 is "5" with exp -1), after them (1200
    // is "12" with exp 4) or among them (12.5 is "125" with exp 2).
    if (d.exp <= 0)
        s += "0." + std::string(-d.exp, '0') + d.digitos;
    else if (d.exp >= n)
        s += d.digitos + std::string(d.exp - n, '0');
    else
        s += d.digitos.substr(0, d.exp) + '.' + d.digitos.substr(d.exp);
    return s;
}

// Cuts without rounding: 1.999 to two decimals is "1.99". The separator here is '.', whatever the
// locale, because TruncarDecimales parses this text again.
std::string textoTruncado(int decimales, double valor)
{
    std::string s = textoPlano(valor);
    const auto punto = s.find('.');
    if (punto != std::string::npos)
        s.resize(std::min(s.size(), punto + 1 + std::max(decimales, 0)));
    return s;
}

// Converting a floating value outside the range of an integer type is undefined, so the limits are
// tested before the cast. The tests include equality because the largest qint64 may round up to
// 2^63 where long double is no wider than double.
template <typename T> T acotado(long double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<long double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (v <= static_cast<long double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}

} // namespace

double RedondearStr(int decimales, double valor)
{
    return redondearDecimal(decimales, valor);
}

double RedondearDecimales(int decimales, double valor)
{
    if (valor == 0)
        return 0.0;
    return redondearDecimal(decimales >= 3 && decimales <= 9 ? decimales : 2, valor);
}

QString TruncarDecimalesStr(int decimales, double valor)
{
    if (!std::isfinite(valor))
        return QString::number(valor);
    QString s = QString::fromStdString(textoTruncado(decimales, valor));
    return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

double TruncarDecimales(int decimales, double valor)
{
    if (!std::isfinite(valor))
        return valor;
    const std::string s = textoTruncado(decimales, valor);
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    // A small negative value is cut to "-0.00", which parses as -0; adding 0.0 makes it a plain
    // zero.
    return v + 0.0;
}

int ParteEntera(double valor)
{
    return acotado<int>(std::trunc(static_cast<long double>(valor)));
}

qint64 RedondearHaciaArriba(double valor)
{
    // For an infinity the subtraction below gives NaN, which is neither above nor below 0, so
    // nothing is added and acotado returns the limit of qint64.
    const long double entera = std::trunc(static_cast<long double>(valor));
    const long double fraccion = valor - entera;
    return acotado<qint64>(entera + (fraccion > 0 ? 1 : fraccion < 0 ? -1 : 0));
}

double InvertirSigno(double valor)
{
    // The comparison also holds for -0, so either zero comes back as +0.
    return valor == 0 ? 0.0 : -valor;
}

double NegativoDe(double valor)
{
    return valor == 0 ? 0.0 : -std::fabs(valor);
}

double AbsolutoDe(double valor)
{
    return std::fabs(valor);
}

int SignoDe(double valor)
{
    return valor > 0 ? 1 : valor < 0 ? -1 : 0;
}

double IfThenFloat(bool condicion, double siVerdadero, double siFalso)
{
    return condicion ? siVerdadero : siFalso;
}

double PorcentajeDe(double valor, double porcentaje)
{
    return static_cast<double>(static_cast<long double>(valor) * porcentaje / 100);
}

double SumarPorcentaje(double valor, double porcentaje)
{
    // The factor is formed in extended precision, so the result is rounded to a double once, on
    // return.
    return static_cast<double>(valor * (1 + static_cast<long double>(porcentaje) / 100));
}

double RestarPorcentaje(double valor, double porcentaje)
{
    return static_cast<double>(valor * (100 - static_cast<long double>(porcentaje)) / 100);
}

double PorcentajeQueRepresenta(double total, double parte)
{
    if (total == 0)
        return 100.0;
    return static_cast<double>(static_cast<long double>(parte) * 100 / total);
}

double DividirPorCien(double valor)
{
    return valor / 100;
}

double DividirSeguro(double dividendo, double divisor)
{
    return divisor == 0 ? 0.0 : dividendo / divisor;
}

double AplicarDescuentos(const QString& descuentos, double valor)
{
    // A group separator makes a piece invalid: where '.' groups thousands, "1.000" throws instead
    // of counting as a discount of 1000.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    // The factors are multiplied, not the percentages added: "10+5" gives 0.9 * 0.95 = 0.855, so
    // 200 becomes 171. An empty text never enters the loop and leaves the value as it is.
    long double factor = 1;
    QString resto = descuentos;
    while (!resto.isEmpty()) {
        const qsizetype mas = resto.indexOf(QLatin1Char('+'));
        const QString pieza = mas < 0 ? resto : resto.left(mas);
        // The text after each '+' keeps at most 255 characters. A '+' at the very end leaves
        // nothing to read and ends the loop, while one at the start yields an empty piece and
        // throws.
        resto = mas < 0 ? QString() : resto.mid(mas + 1).left(255);
        bool ok = false;
        const double d = locale.toDouble(pieza, &ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' no es un porcentaje válido").arg(pieza).toStdString());
        factor *= 1 - static_cast<long double>(d) / 100;
    }
    return static_cast<double>(factor * valor);
}

double ImporteGravado(double importe, double porcGravado)
{
    if (importe == 0 || porcGravado == 0)
        return importe;
    return static_cast<double>(static_cast<long double>(importe) * porcGravado / 100);
}

double IVASobreGravado(double importe, double porcGravado, double tasaIVA)
{
    // A porcGravado of 0 means no VAT here, whereas ImporteGravado takes it as the whole amount.
    // Otherwise 200 taxed at 50 with a rate of 21 gives 21.
    if (importe == 0 || porcGravado == 0 || tasaIVA == 0)
        return 0.0;
    return static_cast<double>(static_cast<long double>(importe) * porcGravado / 100 * tasaIVA / 100);
}

void SumarIVASobreGravado(double& importe, double porcGravado, double tasaIVA)
{
    if (importe == 0 || porcGravado == 0 || tasaIVA == 0)
        return;
    // Changes the caller's amount in place, so a second call adds VAT on top of VAT: 100 fully
    // taxed at 21 becomes 121, then 146.41.
    importe = static_cast<double>(
        importe + static_cast<long double>(importe) * porcGravado / 100 * tasaIVA / 100);
}

double QuitarPorcentajeIncluido(double porcentaje, double valor)
{
    // With a rate of 0 nothing is included: the net is the whole value (a Z closing of exempt
    // sales must not turn its total into VAT).
    if (valor == 0)
        return 0.0;
    if (porcentaje == 0)
        return valor;
    // Divides instead of subtracting the percentage: 121 with 21 included is 100, while taking 21
    // % off 121 would give 95.59.
    return static_cast<double>(valor / (1 + static_cast<long double>(porcentaje) / 100));
}

namespace {

// These tables are indexed by the digit itself, with an empty text at 0 so that a zero adds
// nothing. The tens and hundreds carry the text that joins them to what follows, as in "TREINTA Y
// " or "CIENTO ".
const char* const kUnidades[]
    = { "", "UNO", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE" };
const char* const kDecenas[] = { "", "DIECI", "VEINTI", "TREINTA Y ", "CUARENTA Y ", "CINCUENTA Y ",
    "SESENTA Y ", "SETENTA Y ", "OCHENTA Y ", "NOVENTA Y " };
const char* const kCentenas[] = { "", "CIENTO ", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ",
    "QUINIENTOS ", "SEISCIENTOS ", "SETECIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS " };
const char* const kOnceAQuince[] = { "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE" };

// 0 .. 999 in words, without the blank "DOSCIENTOS " ends with, so that joining the groups never
// doubles a blank ("TRESCIENTOS MIL").
QString grupoEnLetras(int grupo)
{
    const int c = grupo / 100;
    const int d = grupo / 10 % 10;
    const int u = grupo % 10;
    QString unidades = QLatin1String(kUnidades[u]);
    QString decenas;
    if (d == 1) {
        if (u == 0) {
            decenas = QStringLiteral("DIEZ");
        } else if (u <= 5) {
            // 11 to 15 are single words that already include the unit, so the unit is cleared; 16
            // to 19 join "DIECI" and the unit.
            decenas = QLatin1String(kOnceAQuince[u - 1]);
            unidades.clear();
        } else {
            decenas = QLatin1String(kDecenas[1]);
        }
    } else if (d == 2 && u == 0) {
        decenas = QStringLiteral("VEINTE");
    } else if (d >= 3 && u == 0) {
        // Round tens lose the joining " Y ": "TREINTA Y " becomes "TREINTA".
        decenas = QLatin1String(kDecenas[d]).chopped(3);
    } else if (d >= 2) {
        decenas = QLatin1String(kDecenas[d]);
    }
    // Only exactly 100 is "CIEN"; 101 is "CIENTO UNO".
    const QString centenas
        = c == 1 && d == 0 && u == 0 ? QStringLiteral("CIEN") : QLatin1String(kCentenas[c]);
    return (centenas + decenas + unidades).trimmed();
}

constexpr qint64 kMil = 1000;
constexpr qint64 kMillon = kMil * kMil;
constexpr qint64 kMilMillones = kMillon * kMil;
constexpr qint64 kBillon = kMilMillones * kMil;
constexpr int kAnchoLinea = 65;

// Splits the number into groups of three digits, a billon being 10^12, and names each one. Expects
// a number that is not negative; for 0 the result is empty and ImporteEnLetras writes "CERO"
// itself.
QString enteroEnLetras(qint64 n)
{
    QString t;
    if (n >= kBillon) {
        const int b = int(n / kBillon);
        t += b == 1 ? QStringLiteral("UN BILLON ") : grupoEnLetras(b) + QStringLiteral(" BILLONES ");
    }
    const int milMillones = int(n / kMilMillones % 1000);
    if (milMillones != 0)
        t += milMillones == 1 ? QStringLiteral("MIL ") : grupoEnLetras(milMillones) + QStringLiteral(" MIL ");
    // "MILLONES" is written even with no millions of their own when thousands of millions came
    // before: 2000000000 is "DOS MIL MILLONES".
    const int millones = int(n / kMillon % 1000);
    if (millones == 1)
        t += QStringLiteral("UN MILLON ");
    else if (millones != 0)
        t += grupoEnLetras(millones) + QStringLiteral(" MILLONES ");
    else if (milMillones != 0)
        t += QStringLiteral("MILLONES ");
    const int miles = int(n / kMil % 1000);
    if (miles != 0)
        t += miles == 1 ? QStringLiteral("MIL ") : grupoEnLetras(miles) + QStringLiteral(" MIL ");
    t += grupoEnLetras(int(n % 1000));
    // When the last group is 0 the text ends with the blank of the previous one, as in "MIL ".
    if (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

} // namespace

QString FormatFloat(const QString& mascara, double valor, const QLocale& local)
{
    if (!std::isfinite(valor))
        return QString::number(valor);
    // The mask is a prefix, the run of digit characters and a suffix.
    auto esDigitoMascara = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    // Only '#' or '0' starts the digits, so a ',' or '.' before them belongs to the prefix. A mask
    // with neither is all prefix, and the value follows it rounded to a whole number.
    qsizetype ini = 0;
    while (ini < mascara.size() && !(mascara[ini] == u'#' || mascara[ini] == u'0'))
        ++ini;
    qsizetype fin = ini;
    while (fin < mascara.size() && esDigitoMascara(mascara[fin]))
        ++fin;
    const QString prefijo = mascara.left(ini);
    const QString sufijo = mascara.mid(fin);
    const QString digitos = mascara.mid(ini, fin - ini);
    const qsizetype punto = digitos.indexOf(u'.');
    const QString entera = punto < 0 ? digitos : digitos.left(punto);
    const QString fraccion = punto < 0 ? QString() : digitos.mid(punto + 1);
    const bool agrupa = entera.contains(u',');
    const int minimoEntero = int(entera.count(u'0'));
    const int decimalesFijos = int(fraccion.count(u'0'));
    const int decimales = int(fraccion.count(u'0') + fraccion.count(u'#'));

    double v = RedondearStr(decimales, valor);
    if (v == 0)
        v = 0.0; // no "-0,00"
    QString plano = QString::fromStdString(textoPlano(std::fabs(v)));
    QString parteEntera = plano.section(u'.', 0, 0);
    QString parteFraccion = plano.section(u'.', 1, 1);
    // Fills up to all the mask's decimals, then drops zeros down to the fixed ones: with "0.0##",
    // 2.5 goes to "500" and back to "5".
    parteFraccion = parteFraccion.leftJustified(decimales, u'0', true);
    while (parteFraccion.size() > decimalesFijos && parteFraccion.endsWith(u'0'))
        parteFraccion.chop(1);
    // A lone zero is written only if the mask has a '0' for it: 0.5 is "0.50" with "0.00" but
    // ".50" with "#.00", and 0 with "#,##" leaves no digits at all.
    if (parteEntera == QLatin1String("0"))
        parteEntera.clear();
    if (parteEntera.size() < minimoEntero)
        parteEntera = parteEntera.rightJustified(minimoEntero, u'0');
    // Comes after the padding, so filled-in zeros are grouped too. Inserting from right to left
    // keeps the positions still to come valid.
    if (agrupa && parteEntera.size() > 3) {
        const QString grupo = local.groupSeparator();
        for (qsizetype i = parteEntera.size() - 3; i > 0; i -= 3)
            parteEntera.insert(i, grupo);
    }
    QString r = parteEntera;
    if (!parteFraccion.isEmpty())
        r += local.decimalPoint() + parteFraccion;
    if (v < 0 && !r.isEmpty())
        r.prepend(local.negativeSign());
    return prefijo + r + sufijo;
}

QString TextoImporte(double valor, const QLocale& local)
{
    static const QString mascara = MascaraDecimales(kDecimalesImporte);
    static const bool mascaraComun = mascara == QLatin1String("#,##0.00");
    // Reports write hundreds of thousands of amounts: the money mask is written straight from the
    // cents, with the same rounding, instead of being read anew for each amount. Below 10^13 a
    // rounded amount has at most 15 significant digits, so its cents are exact.
    if (!mascaraComun || !std::isfinite(valor) || std::fabs(valor) >= 1e13)
        return FormatFloat(mascara, valor, local);
    const double v = RedondearStr(kDecimalesImporte, valor);
    // llround takes off the binary noise of the product: 1.15 * 100 is 114.99999999999999, and a
    // plain cast would lose a cent.
    long long centavos = std::llround(std::fabs(v) * 100);
    // The locale's signs, asked for again only when the locale changes.
    thread_local QLocale ultimo = QLocale::c();
    thread_local QString grupo = ultimo.groupSeparator();
    thread_local QString punto = ultimo.decimalPoint();
    thread_local QString menos = ultimo.negativeSign();
    // The signs and the locale they came from must change together. Being thread_local, they need
    // no lock when reports are written from several threads.
    if (!(local == ultimo)) {
        ultimo = local;
        grupo = local.groupSeparator();
        punto = local.decimalPoint();
        menos = local.negativeSign();
    }
    // Built aside and copied once, so the text takes no more memory than its characters: a report
    // keeps every one of them until its pages are written.
    QVarLengthArray<QChar, 48> t;
    const auto agregar = [&t](const QString& s) { t.append(s.constData(), s.size()); };
    // Tests the rounded value, so -0.001 is written without a minus sign.
    if (v < 0)
        agregar(menos);
    const long long entero = centavos / 100;
    char cifras[20];
    int n = 0;
    long long resto = entero;
    // Digits come out last first and are written back in reverse. The loop runs at least once, so
    // amounts under 1 get their "0".
    do {
        cifras[n++] = char('0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    for (int i = n - 1; i >= 0; --i) {
        t.append(QLatin1Char(cifras[i]));
        // i is the number of digits still to write: in 1234567 the separator follows the 1 (6
        // left) and the 4 (3 left).
        if (i > 0 && i % 3 == 0)
            agregar(grupo);
    }
    centavos %= 100;
    agregar(punto);
    t.append(QLatin1Char(char('0' + centavos / 10)));
    t.append(QLatin1Char(char('0' + centavos % 10)));
    return QString(t.constData(), t.size());
}

void ImporteEnLetras(double importe, QString& linea1, QString& linea2)
{
    // Both lines are set before any test, so each early return leaves "CERO" and an empty second
    // line.
    linea1 = QStringLiteral("CERO");
    linea2.clear();
    // Beyond 999 billones a double no longer holds the cents.
    if (!std::isfinite(importe) || std::fabs(importe) >= 1e15)
        return;
    // Cents as the money text rounds them (2.675 is 2.68 on screen, so it is 68/100 in words too),
    // not by the binary value, which would give 67.
    // The whole part and the cents apart: past 10^13 a count of cents no longer fits a double.
    const double redondeado = RedondearStr(kDecimalesImporte, std::fabs(importe));
    qint64 entero = static_cast<qint64>(std::floor(redondeado));
    int fraccion = int(std::llround((redondeado - double(entero)) * 100));
    // Keeps the cents within 0 .. 99 by carrying a full hundred into the whole part.
    if (fraccion >= 100) {
        ++entero;
        fraccion -= 100;
    }
    // Tested after rounding, so -0.001 gives "CERO" and not "MENOS CERO".
    if (entero == 0 && fraccion == 0)
        return;

    QString t = importe < 0 ? QStringLiteral("MENOS ") : QString();
    t += entero == 0 ? QStringLiteral("CERO") : enteroEnLetras(entero);
    // The field of 2 is filled with a blank, not a zero: 5 cents read " CON  5/100.-".
    if (fraccion == 0)
        t += QStringLiteral(".-");
    else
        t += QStringLiteral(" CON %1/100.-").arg(fraccion, 2);
    t += QLatin1Char(' ');

    if (t.size() <= kAnchoLinea) {
        linea1 = t;
        return;
    }
    // Breaks at the last blank within the first 65 characters and drops that blank. The first line
    // is then filled with '-' to the full width; a text with no blank to break at is cut at the
    // width.
    qsizetype corte = t.lastIndexOf(QLatin1Char(' '), kAnchoLinea - 1);
    qsizetype siguiente = corte + 1;
    if (corte <= 0) {
        corte = kAnchoLinea;
        siguiente = kAnchoLinea;
    }
    linea1 = t.left(corte).leftJustified(kAnchoLinea, QLatin1Char('-'));
    linea2 = t.mid(siguiente);
}

namespace {

const char* const kPropiedadMascaras = "nvMascarasColumnas";

} // namespace

void FijarMascaraColumna(QAbstractItemModel& modelo, const QString& columna, const QString& mascara)
{
    // property() returns a copy, so the map has to be stored back after the change. A model
    // without masks yet starts from an empty map.
    QVariantMap mascaras = modelo.property(kPropiedadMascaras).toMap();
    mascaras.insert(columna.toLower(), mascara);
    modelo.setProperty(kPropiedadMascaras, mascaras);
}

QString MascaraColumna(const QAbstractItemModel& modelo, const QString& columna)
{
    // Names are lowercased here as when stored, so case does not matter; a column without a mask
    // gives an empty text.
    return modelo.property(kPropiedadMascaras).toMap().value(columna.toLower()).toString();
}

QString MascaraFechaQt(const QString& mascara)
{
    QString r;
    // True from an hour letter until something other than ':' or a run of "m" follows: "hh:mm
    // dd/mm" gives "HH:mm dd/MM", but in "hh mm" the blank ends it and "mm" is the month.
    bool trasHora = false;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        switch (c.toLower().unicode()) {
        case u'd':
        case u'y':
        case u's':
            r += c.toLower();
            break;
        case u'h':
            r += u'H';
            trasHora = true;
            continue;
        case u'n':
            r += u'm';
            break;
        case u'm':
            // "m" right after the hours is the minutes, anywhere else the month.
            r += trasHora ? u'm' : u'M';
            // The flag must last through the whole run, or the second "m" of "hh:mm" would turn
            // into a month.
            if (i + 1 < mascara.size() && mascara[i + 1].toLower() == u'm')
                continue;
            break;
        case u':':
            r += c;
            continue;
        default:
            r += c;
            break;
        }
        // The cases that leave with continue skip this line, which is how they keep the flag.
        trasHora = false;
    }
    return r;
}
