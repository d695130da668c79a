#include "FrmqmkCompress.h"

#include "qmkCompress.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class TFrmqmkCompress : public QWidget {
public:
    TFrmqmkCompress()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool)
        , lblmensaje(new QLabel(this))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(596, 69);
        setAutoFillBackground(true);
        QPalette paleta = palette();
        paleta.setColor(QPalette::Window, Qt::white);
        setPalette(paleta);
        QFont fuente(QStringLiteral("Tahoma"));
        fuente.setPixelSize(13);
        fuente.setBold(true);
        lblmensaje->setFont(fuente);
        lblmensaje->setAlignment(Qt::AlignCenter);
        auto* capa = new QVBoxLayout(this);
        capa->addWidget(lblmensaje);
        if (const QScreen* pantalla = QGuiApplication::primaryScreen())
            move(pantalla->availableGeometry().center() - rect().center());
    }

    QLabel* lblmensaje;
};

QPointer<TFrmqmkCompress> g_form;

} // namespace

void RegistrarFrmqmkCompress()
{
    GanchosCompress::mostrarProgreso = [](const QString& mensaje) {
        if (!g_form)
            g_form = new TFrmqmkCompress;
        g_form->lblmensaje->setText(mensaje);
        g_form->show();
        QApplication::processEvents();
    };
    GanchosCompress::cerrarProgreso = [] {
        if (g_form)
            g_form->close();
    };
}
