#pragma once
// Pictures of windows as a test sees them: with NV_CAPTURAS naming a folder, the window is saved
// there as nombre.png, to look at; without it nothing is written.

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QString>
#include <QWidget>

inline void capturarVentana(QWidget* w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (!carpeta.isEmpty())
        w->grab().save(carpeta + u'/' + nombre + QStringLiteral(".png"));
}

// The window with the menu drawn where it opens, at lugar (a point of the window), as the user sees it
// while choosing; saved as nombre.png like capturarVentana.
inline void capturarVentanaConMenu(QWidget* w, QMenu* menu, const QPoint& lugar, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    QPixmap imagen = w->grab();
    menu->popup(w->mapToGlobal(lugar));
    QCoreApplication::processEvents();
    {
        QPainter p(&imagen);
        p.drawPixmap(lugar, menu->grab());
    }
    menu->hide();
    imagen.save(carpeta + u'/' + nombre + QStringLiteral(".png"));
}
