#pragma once
// Discount texts of percentages joined by "+" applied in cascade ("10+5"): the check made where such
// a text is typed, and the application the totals engine uses.

#include <QString>

// Every piece between the "+" signs is a number; an empty text (no discount) is valid too. A text
// with an empty piece ("10++5", "5+", "+5") is not.
bool DescuentoCascadaValido(const QString& texto);

// The check with its message: shows "<texto>" no es un descuento válido … and answers false.
bool VerificaDescuentoCascada(const QString& texto);

// The amount after the cascade; an empty text leaves it unchanged. A text the check refuses never
// reaches a draft through the program; one found there anyway counts as no discount.
double AplicarDescuentoCascada(const QString& texto, double valor);
