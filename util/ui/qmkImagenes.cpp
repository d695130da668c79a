#include "qmkImagenes.h"

#include "qmkGraphics.h"
#include "qmkReporte.h"

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

class TFrmqmkImagenes : public QDialog {
public:
    TFrmqmkImagenes(const QString& titulo, const QImage& imagen)
        : QDialog(nullptr)
    {
        setObjectName(QStringLiteral("FrmqmkImagenes"));
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Imagen") : titulo);
        auto* raiz = new QVBoxLayout(this);
        auto* area = new QScrollArea(this);
        area->setAlignment(Qt::AlignCenter);
        auto* foto = new QLabel(area);
        foto->setObjectName(QStringLiteral("ImgImagen"));
        foto->setPixmap(QPixmap::fromImage(imagen));
        foto->setAlignment(Qt::AlignCenter);
        area->setWidget(foto);
        area->setWidgetResizable(true);
        raiz->addWidget(area, 1);
        auto* fila = new QHBoxLayout;
        fila->addStretch();
        auto* guardar = new QPushButton(QStringLiteral("&Guardar"), this);
        guardar->setObjectName(QStringLiteral("BtnGuardar"));
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        cancelar->setObjectName(QStringLiteral("BtnCancelar"));
        fila->addWidget(guardar);
        fila->addWidget(cancelar);
        raiz->addLayout(fila);
        connect(guardar, &QPushButton::clicked, this, [this] { cerrarCon(1); });
        connect(cancelar, &QPushButton::clicked, this, [this] { cerrarCon(2); });
        // Large pictures get most of the screen, small ones their own size.
        QSize tam = imagen.size() + QSize(40, 80);
        if (const QScreen* pantalla = QGuiApplication::primaryScreen())
            tam = tam.boundedTo(pantalla->availableSize() * 0.9);
        resize(tam.expandedTo(QSize(320, 200)));
    }

    int resultado = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            cerrarCon(2);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void cerrarCon(int r)
    {
        resultado = r;
        close();
    }
};

QPointer<TFrmqmkImagenes> g_imagenes;

} // namespace

int AbrirQmkImagenes(const QString& titulo, const QImage& imagen)
{
    if (imagen.isNull() || g_imagenes)
        return 0;
    auto* form = new TFrmqmkImagenes(titulo, imagen);
    g_imagenes = form;
    QEventLoop espera;
    QObject::connect(form, &QDialog::finished, &espera, &QEventLoop::quit);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    if (form->isVisible())
        espera.exec();
    const int resultado = form->resultado;
    delete form;
    return resultado;
}

void AbrirQmkImagenesPrn(const QString& titulo, const QImage& imagen, int impresora)
{
    if (imagen.isNull())
        return;
    TReporte r;
    r.titulo = titulo.isEmpty() ? QStringLiteral("Imagen") : titulo;
    r.margenesMm = { 10, 10, 10, 10 };
    if (!titulo.isEmpty())
        r.encabezadoPagina.Agregar(
            Etiqueta(QRectF(0, 0, 0, 22), titulo, Qt::AlignCenter).Negrita().Nombre(QStringLiteral("Titulo")));
    if (GanchosReporte::impresoraReportes)
        r.impresora = GanchosReporte::impresoraReportes(impresora);
    // The band is what is left of an A4 page (in report units) under the header.
    const qreal ancho = (210.0 - r.margenesMm.left() - r.margenesMm.right()) / 25.4 * kUnidadesPorPulgada;
    const qreal alto = (297.0 - r.margenesMm.top() - r.margenesMm.bottom()) / 25.4 * kUnidadesPorPulgada
        - r.encabezadoPagina.AltoEfectivo() - 1;
    const bool estirar = imagen.height() > alto;
    const QRectF rect = estirar ? QRectF(0, 0, ancho, alto) : QRectF(0, 0, imagen.width(), imagen.height());
    r.bandaTitulo.alto = rect.height();
    r.bandaTitulo.Agregar(Imagen(rect, imagen, estirar).Nombre(QStringLiteral("Imagen")));
    auto fuente = FuenteDeFilas({}, [](QVariantList&) { return false; });
    PrevisualizarReporte(ComponerReporte(r, *fuente));
}
