#pragma once
// Pictures of windows as a test sees them: with NV_CAPTURAS naming a folder, the window is saved
// there as nombre.png, to look at; without it nothing is written.

#include <QString>
#include <QWidget>

inline void capturarVentana(QWidget* w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (!carpeta.isEmpty())
        w->grab().save(carpeta + u'/' + nombre + QStringLiteral(".png"));
}
