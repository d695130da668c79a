#pragma once
// "Imagen": a picture shown for confirmation, and its print preview as a one-page report.

#include <QImage>
#include <QString>

// 1 for "&Guardar", 2 for "&Cancelar" (also Esc), 0 when the window is closed by its close box,
// when there is no picture or when the dialog is already open. The caller's window loop keeps
// running while it waits.
int AbrirQmkImagenes(const QString& titulo, const QImage& imagen);

// Previews the picture as an A4 portrait page on the report printer of that index, under a page
// header with the title when one is given. A picture taller than the page's band is stretched to
// the band; a shorter one keeps its size. Nothing for no picture.
void AbrirQmkImagenesPrn(const QString& titulo, const QImage& imagen, int impresora);
