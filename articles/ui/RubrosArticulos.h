#pragma once
// The category range dialog ("Rubros") that reports, browsers, price tools and exports open to
// restrict their articles to a choice of categories.

#include <QString>

// The user types a range of categories ("1-10,5,7-2000") or picks an article set; the range is
// checked against the categories the session user may query. On OK (the result is mrOk) RubrosIn
// is the range's explicit list for "Rubro IN (…)" and RubrosRango the range as typed; otherwise
// both are empty. A range that names no category is refused, so RubrosIn is never empty on OK.
int AbrirRubrosDeArticulos(QString& RubrosIn, QString& RubrosRango);
