#include "qmkWebCam.h"

#include "DlgComun.h"
#include "qmkImagenes.h"
#include "qmkMensajes.h"

#include <QCamera>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

constexpr int kRefrescoMs = 40;
constexpr int kCapturado = 2;

std::function<std::unique_ptr<TCamara>()>& fabrica()
{
    static std::function<std::unique_ptr<TCamara>()> f;
    return f;
}

// The default video input through QtMultimedia; each frame is kept as it arrives, so a capture is
// the frame on screen and nothing passes through the clipboard.
class TCamaraQt final : public TCamara {
public:
    bool conectar() override
    {
        desconectar();
        const QCameraDevice dispositivo = QMediaDevices::defaultVideoInput();
        if (dispositivo.isNull())
            return false;
        m_camara = std::make_unique<QCamera>(dispositivo);
        m_sesion = std::make_unique<QMediaCaptureSession>();
        m_sumidero = std::make_unique<QVideoSink>();
        m_sesion->setCamera(m_camara.get());
        m_sesion->setVideoSink(m_sumidero.get());
        QObject::connect(m_sumidero.get(), &QVideoSink::videoFrameChanged, m_sumidero.get(),
            [this](const QVideoFrame& f) { m_cuadro = f.toImage(); });
        m_camara->start();
        if (m_camara->error() != QCamera::NoError) {
            desconectar();
            return false;
        }
        return true;
    }
    void desconectar() override
    {
        if (m_camara)
            m_camara->stop();
        m_sesion.reset();
        m_sumidero.reset();
        m_camara.reset();
    }
    bool conectada() const override { return m_camara && m_camara->isActive(); }
    QImage cuadro() const override { return m_cuadro; }

private:
    std::unique_ptr<QCamera> m_camara;
    std::unique_ptr<QMediaCaptureSession> m_sesion;
    std::unique_ptr<QVideoSink> m_sumidero;
    QImage m_cuadro;
};

class TFrmQmkWebCam : public QDialog {
public:
    TFrmQmkWebCam()
        : QDialog(PropietarioDialogo())
        , m_camara(CrearCamara())
    {
        setObjectName(QStringLiteral("FrmQmkWebCam"));
        setWindowTitle(QStringLiteral("Capturar Imagen"));
        auto* raiz = new QVBoxLayout(this);
        m_vista = new QLabel(this);
        m_vista->setObjectName(QStringLiteral("ImgVista"));
        m_vista->setMinimumSize(320, 240);
        m_vista->setAlignment(Qt::AlignCenter);
        m_vista->setStyleSheet(QStringLiteral("background: black;"));
        raiz->addWidget(m_vista, 1);
        auto* capturar = new QPushButton(QStringLiteral("Capturar Imagen"), this);
        capturar->setObjectName(QStringLiteral("BtnCapturar"));
        capturar->setAutoDefault(false);
        raiz->addWidget(capturar);
        connect(capturar, &QPushButton::clicked, this, [this] { capturarImagen(); });
        m_refresco.setInterval(kRefrescoMs);
        connect(&m_refresco, &QTimer::timeout, this, [this] { mostrarCuadro(); });
        resize(680, 560);
    }

    ~TFrmQmkWebCam() override { desconectar(); }

    QImage imagen;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        if (m_camara->conectada())
            return;
        if (!m_camara->conectar()) {
            // Told once the window is up, then closed with Cancel.
            QTimer::singleShot(0, this, [this] {
                MsjError(QStringLiteral("Error al conectar al driver de la cámara."));
                reject();
            });
            return;
        }
        m_refresco.start();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void done(int r) override
    {
        desconectar();
        QDialog::done(r);
    }

private:
    void mostrarCuadro()
    {
        const QImage c = m_camara->cuadro();
        if (!c.isNull())
            m_vista->setPixmap(QPixmap::fromImage(c).scaled(m_vista->size(), Qt::KeepAspectRatio));
    }

    void desconectar()
    {
        m_refresco.stop();
        if (m_camara->conectada())
            m_camara->desconectar();
    }

    // The frame is kept and the window steps aside (its loop ends with kCapturado) while the
    // picture is confirmed.
    void capturarImagen()
    {
        const QImage c = m_camara->cuadro();
        if (c.isNull())
            return;
        imagen = c;
        done(kCapturado);
    }

    std::unique_ptr<TCamara> m_camara;
    QLabel* m_vista;
    QTimer m_refresco;
};

QPointer<TFrmQmkWebCam> g_webcam;

} // namespace

std::unique_ptr<TCamara> CrearCamara()
{
    if (fabrica())
        return fabrica()();
    return std::make_unique<TCamaraQt>();
}

void FijarFabricaCamara(std::function<std::unique_ptr<TCamara>()> f)
{
    fabrica() = std::move(f);
}

int AbrirQmkWebCam(QImage& imagen)
{
    if (g_webcam)
        return 0;
    auto* form = new TFrmQmkWebCam;
    g_webcam = form;
    // A capture refused in the confirmation shows the window again, and showing connects the
    // camera again.
    int r = QDialog::Rejected;
    while ((r = form->exec()) == kCapturado) {
        if (AbrirQmkImagenes(QStringLiteral("Guardar Imagen"), form->imagen) == 1) {
            imagen = form->imagen;
            r = QDialog::Accepted;
            break;
        }
    }
    delete form;
    return r == QDialog::Accepted ? mrOk : mrCancel;
}
