#pragma once

#include <QString>
#include <QVariant>

// A value written into the text of a statement exactly as binding it would store it: "NULL" for a
// null value (a null text, byte array or date included), a whole number or bool as digits, a text
// quoted with its quotes, backslashes and code 0 escaped (nothing trimmed or replaced: an empty text
// stays ''), bytes as a hexadecimal literal, a date or a date and time (its own fields, with the
// milliseconds when it has them) quoted, a time of day likewise, a double in its shortest exponent
// form (which the server reads as the same double). A statement built with it reaches the server in
// one round trip where a prepared one takes three. Any other kind of value, or a double that is not
// finite, is refused with std::invalid_argument.
QString LiteralSQL(const QVariant& valor);
