#pragma once
// "Seleccione un tasa de IVA": one of the active VAT rates.

#include <QString>

// A non-empty title replaces the caption. The list starts on the rate given, or on rate 5 (21 %)
// for 0; true on OK, with the chosen rate in IdTasaIVA.
bool AbrirDlgTasaIVA(const QString& Titulo, quint8& IdTasaIVA);
