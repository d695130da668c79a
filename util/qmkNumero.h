#pragma once
// Arithmetic shared by documents, prices, taxes, collections and reports.
//
// Rounding and cutting work on the decimal text of a value (at most 15 significant digits), not on
// its binary expansion: 1.005 is taken as the 1.005 the user typed, so it rounds to 1.01, and
// 1.15 * 3 (3.4499999999999997 in binary) rounds to one decimal as 3.5. Halves go away from zero.
// Intermediate products are formed in extended precision and stored back as doubles.

#include <QLocale>

class QAbstractItemModel;
#include <QString>

// The value rounded to n decimals (n below 0 counts as 0).
double RedondearStr(int decimales, double valor);
// The value rounded to n decimals for n = 3 .. 9, to 2 decimals for any other n; 0 stays 0.
double RedondearDecimales(int decimales, double valor);
// The plain decimal text of the value (locale decimal separator, never an exponent) cut n
// characters after the separator; a text without separator is returned whole, and with n = 0 the
// separator stays at the end ("1,").
QString TruncarDecimalesStr(int decimales, double valor);
double TruncarDecimales(int decimales, double valor);

// Integer part towards zero, held to the int range (NaN gives 0).
int ParteEntera(double valor);
// Integer part plus the sign of the fraction: 1.2 gives 2, -1.2 gives -2.
qint64 RedondearHaciaArriba(double valor);

// These never return -0, which would print as "-0,00".
double InvertirSigno(double valor);
double NegativoDe(double valor);
double AbsolutoDe(double valor);
int SignoDe(double valor);
double IfThenFloat(bool condicion, double siVerdadero, double siFalso);

double PorcentajeDe(double valor, double porcentaje);
double SumarPorcentaje(double valor, double porcentaje);
double RestarPorcentaje(double valor, double porcentaje);
// parte * 100 / total; 100 when the total is 0.
double PorcentajeQueRepresenta(double total, double parte);
double DividirPorCien(double valor);
// 0 when the divisor is 0.
double DividirSeguro(double dividendo, double divisor);

// Cascaded discounts: the percentages of a text such as "10+5+2,5" (locale number format; a
// negative one is a surcharge) applied in order. Throws std::invalid_argument when a piece is not
// a number, an empty piece included ("10++5").
double AplicarDescuentos(const QString& descuentos, double valor);

// The taxed part of an amount: importe * porcGravado / 100; the whole amount when either is 0
// (an article's taxed percentage of 0 means fully taxed).
double ImporteGravado(double importe, double porcGravado);
// The VAT on the taxed part; 0 when any of the three is 0.
double IVASobreGravado(double importe, double porcGravado, double tasaIVA);
// Turns a price without VAT into a price with VAT; unchanged when any of the three is 0.
void SumarIVASobreGravado(double& importe, double porcGravado, double tasaIVA);
// Takes an included percentage out of a value: valor / (1 + porcentaje / 100); 0 for a value of 0.
double QuitarPorcentajeIncluido(double porcentaje, double valor);

// The amount in Spanish words for documents and cheques, in two lines of at most 65 characters:
// "CIENTO VEINTE CON 50/100.- ". Never throws: a value it cannot write gives "CERO".
void ImporteEnLetras(double importe, QString& linea1, QString& linea2);

// ---- Display masks and the money text -----------------------------------------------------------

// The decimals of money amounts; the money mask is MascaraDecimales of them ("#,##0.00").
inline constexpr int kDecimalesImporte = 2;

// A value written with a display mask of digits ("#,##0.00", "0.00", "#,##", "$ #,##0.00"): '0'
// is a digit always written, '#' one written only when needed, a ',' in the integer part groups
// thousands, '.' is the decimal separator; separators are the locale's, and characters before and
// after the digits are kept. The value is first rounded with RedondearStr to the mask's decimals,
// and a value that rounds to zero has no minus sign.
QString FormatFloat(const QString& mascara, double valor, const QLocale& local = QLocale());

// Money as every grid, footer, report, message and amount in words shows it: the money mask over
// the value rounded with RedondearStr, so screen and paper never differ by a cent.
QString TextoImporte(double valor, const QLocale& local = QLocale());

// Display masks of a model's columns by field name, as the grids show them: numeric masks as
// FormatFloat takes them, date masks in the program's form ("dd/mm/yyyy", "DD/MM/YY hh:nn").
void FijarMascaraColumna(QAbstractItemModel& modelo, const QString& columna, const QString& mascara);
QString MascaraColumna(const QAbstractItemModel& modelo, const QString& columna);
// A date mask of the program's form as Qt writes it: "dd/mm/yyyy hh:nn" gives "dd/MM/yyyy HH:mm".
QString MascaraFechaQt(const QString& mascara);
