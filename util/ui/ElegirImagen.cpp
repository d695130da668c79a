#include "ElegirImagen.h"

#include <QApplication>
#include <QFileDialog>

QString ElegirArchivoImagen()
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
        QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp)"));
}
