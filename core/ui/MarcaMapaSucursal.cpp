#include "MarcaMapaSucursal.h"

#include "AbrirArchivo.h"
#include "DtMod.h"
#include "qmkGraphics.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace {

// The picture as a bitmap file of the private folder; empty when it was not written.
QString escribirBmp(const QImage& imagen)
{
    QByteArray bmp;
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    if (imagen.isNull() || !imagen.save(&b, "BMP"))
        return QString();
    const QString nombre = QStringLiteral("IconTMP_%1.bmp").arg(QRandomGenerator::global()->bounded(9999));
    return EscribirArchivoTemporalPrivado(nombre, bmp);
}

} // namespace

void MarcaSucursalActiva(TRGoogleMapsMark& marca, bool animada)
{
    marca = TRGoogleMapsMark();
    marca.MarkAnimado = animada;
    if (!DtMod)
        return;
    marca.Titulo = DtMod->SucursalTexto(QStringLiteral("Nombre")).left(120);
    marca.Direccion = DtMod->SucursalTexto(QStringLiteral("Direccion")).left(120);
    marca.Localidad = DtMod->SucursalTexto(QStringLiteral("Localidad")).left(60);
    marca.Provincia = GetNombreProvincia(DtMod->SucursalInt(QStringLiteral("CodigoProvincia"))).left(60);
    marca.MarkURL = DtMod->EntidadTexto(QStringLiteral("Web")).left(120);
    QImage logo;
    try {
        BlobAImagen(DtMod->Entidad(QStringLiteral("Logo")), logo);
    } catch (const ErrorImagen&) {
        // A damaged logo leaves the mark with the map's own icon.
        return;
    }
    if (logo.isNull())
        return;
    marca.MarkIconPath = escribirBmp(logo.scaled(25, 25, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    marca.MarkImagePath = escribirBmp(logo);
}
