#pragma once
// The text that prints digits as an Interleaved 2 of 5 barcode: a start character (code 201), one
// character per pair of digits and a stop character (code 202).

#include <QString>

// Empty when the text is empty, holds anything but digits, or has an even length with the check
// digit asked for or an odd one without it.
QString CodificaBarrasI25(const QString& digitos, bool digitoVerificador);
// The digits such a text stands for (the check digit included); empty for any other text.
QString DecodificaBarrasI25(const QString& texto);
