#pragma once
// Text boxes that take only some characters, as the entry fields of numbers and codes do: every
// character typed or pasted must be of the allowed class, and letters may be turned to capitals
// as they come. Backspace, Enter and the cursor keys are never filtered.

class QLineEdit;

enum class TCaracteresPermitidos {
    Digitos, // 0-9
    DigitosYMayusculas, // 0-9 and A-Z (lower-case letters are turned to capitals)
    CodigoLegal, // letters, digits, blank, "-", "." and "_"
};

// Installs the filter on the box; with mayusculas the letters become capitals.
void FiltrarTeclas(QLineEdit* caja, TCaracteresPermitidos permitidos, bool mayusculas = false);
