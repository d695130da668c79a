#pragma once
// "Escanear documento": one page from a scanner, chosen by its product name, in colour, grey or
// black and white at a resolution.

#include <QImage>
#include <QString>

// The modal result; on OK the picture holds the scanned page (24 bits per pixel). 0, after the
// message, when no scanner is found.
int AbrirQmkScanner(const QString& titulo, QImage& imagen);
