#include "qmkStringUi.h"

#include <QFontMetrics>
#include <QImage>

namespace {

// Measured against a small image rather than the screen, so that the result does not depend on
// which window happens to be active.
int medirAncho(const QFont& fuente, const QString& texto)
{
    QImage lienzo(1, 1, QImage::Format_ARGB32_Premultiplied);
    return QFontMetrics(fuente, &lienzo).horizontalAdvance(texto);
}

} // namespace

int AnchoTextoEnPixeles(const QFont& fuente, const QString& texto)
{
    return medirAncho(fuente, texto);
}

int AnchoCaracteresEnPixeles(const QFont& fuente, int n)
{
    return medirAncho(fuente, QString(qMax(0, n), u'X'));
}

int AltoTextoEnPixeles(const QFont& fuente)
{
    QImage lienzo(1, 1, QImage::Format_ARGB32_Premultiplied);
    // The line height of the font, which is what rows of "X" occupy when laid out one under another.
    return QFontMetrics(fuente, &lienzo).height();
}
