// Pictures into the system: the scanner dialog on SANE's test backend (a configuration folder of the
// test's own, the system's left alone), the webcam dialog on a stand-in camera, the confirmation
// dialog and the picture's print preview.

#include "NvCapturas.h"
#include "NvPruebaDialogos.h"
#include "RegistroMensajes.h"
#include "qmkImagenes.h"
#include "qmkReporte.h"
#include "qmkScanner.h"
#include "qmkWebCam.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A camera that shows a numbered frame each time it is connected.
struct TCamaraPrueba final : TCamara {
    static inline int s_conexiones = 0;
    static inline bool s_hay = true;
    bool m_conectada = false;

    bool conectar() override
    {
        if (!s_hay)
            return false;
        ++s_conexiones;
        return m_conectada = true;
    }
    void desconectar() override { m_conectada = false; }
    bool conectada() const override { return m_conectada; }
    QImage cuadro() const override
    {
        if (!m_conectada)
            return {};
        QImage i(64, 48, QImage::Format_RGB888);
        i.fill(QColor(10 * s_conexiones, 100, 200));
        return i;
    }
};

} // namespace

class TstQmkImagenes : public QObject {
    Q_OBJECT

    QTemporaryDir m_sane;
    RegistroMensajes m_msj;

    void dispositivosSane(bool hay)
    {
        QFile f(m_sane.filePath(QStringLiteral("dll.conf")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(hay ? "test\n" : "");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sane.isValid());
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(m_sane.path()));
        FijarFabricaCamara([] { return std::make_unique<TCamaraPrueba>(); });
    }
    void cleanupTestCase()
    {
        FijarFabricaCamara({});
        FijarVistaPreviaReportes({});
    }
    void init()
    {
        m_msj.limpiar();
        dispositivosSane(true);
    }

    // Devices by product name; a colour page at 75 DPI of the test device's 80 x 100 mm is
    // 236 x 295 pixels of 24 bits, and OK hands it over.
    void escaneoEnColor()
    {
        QImage imagen;
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Escanear Documentos"));
            auto* dispositivos = hijo<QComboBox>(d, "CmbDispositivos");
            QCOMPARE(dispositivos->count(), 2);
            QCOMPARE(dispositivos->itemText(0), QStringLiteral("frontend-tester"));
            QCOMPARE(hijo<QComboBox>(d, "CmbColores")->currentText(), QStringLiteral("Color"));
            QCOMPARE(hijo<QComboBox>(d, "CmbDPI")->currentText(), QStringLiteral("75"));
            auto* aceptar = d->findChild<QPushButton*>(QStringLiteral("BtnAceptar"));
            QVERIFY(!aceptar->isEnabled());
            hijo<QPushButton>(d, "BtnEscanear")->click();
            auto* barra = hijo<QStatusBar>(d, "BarraEstado");
            QTRY_COMPARE_WITH_TIMEOUT(barra->currentMessage(), QStringLiteral("Finalizado."), 6000);
            QVERIFY(aceptar->isEnabled());
            capturarVentana(d, QStringLiteral("escaner"));
            QTest::keyClick(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirQmkScanner(QStringLiteral("Escanear Documentos"), imagen), int(mrOk));
        QCOMPARE(imagen.size(), QSize(236, 295));
        QCOMPARE(imagen.depth(), 24);
        QVERIFY(m_msj.vacio());
    }

    // Grey at 50 DPI, then Cancel: the caller's picture stays as it was.
    void escaneoCancelado()
    {
        QImage imagen(3, 3, QImage::Format_RGB888);
        imagen.fill(Qt::red);
        const QImage antes = imagen;
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Escanear documento"));
            hijo<QComboBox>(d, "CmbColores")->setCurrentIndex(1);
            hijo<QComboBox>(d, "CmbDPI")->setCurrentIndex(0);
            hijo<QPushButton>(d, "BtnEscanear")->click();
            auto* barra = hijo<QStatusBar>(d, "BarraEstado");
            QTRY_COMPARE_WITH_TIMEOUT(barra->currentMessage(), QStringLiteral("Finalizado."), 6000);
            QCOMPARE(hijo<QLabel>(d, "ImgEscaneada")->pixmap().size(), QSize(157, 196));
            d->findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->click();
        });
        QCOMPARE(AbrirQmkScanner(QString(), imagen), int(mrCancel));
        QCOMPARE(imagen, antes);
    }

    // Without a device chosen the state machine reports it; without any device nothing opens.
    void sinDispositivo()
    {
        alAbrirse([&](QDialog* d) {
            hijo<QComboBox>(d, "CmbDispositivos")->setCurrentIndex(-1);
            hijo<QPushButton>(d, "BtnEscanear")->click();
            QTRY_COMPARE_WITH_TIMEOUT(hijo<QStatusBar>(d, "BarraEstado")->currentMessage(),
                QStringLiteral("Error: No ha seleccionado ningun dispositivo"), 4000);
            d->reject();
        });
        QImage imagen;
        QCOMPARE(AbrirQmkScanner(QString(), imagen), int(mrCancel));

        dispositivosSane(false);
        QCOMPARE(AbrirQmkScanner(QString(), imagen), 0);
        QCOMPARE(m_msj.textos(),
            QStringList { "No se encuentran dispositivos disponibles para escanear una imagen." });
    }

    // A capture refused in the confirmation goes back to a live preview (the camera connected
    // again); one kept closes with OK and hands over that frame.
    void webcam()
    {
        TCamaraPrueba::s_conexiones = 0;
        TCamaraPrueba::s_hay = true;
        QImage imagen;
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Capturar Imagen"));
            QTRY_VERIFY(!hijo<QLabel>(d, "ImgVista")->pixmap().isNull());
            capturarVentana(d, QStringLiteral("webcam"));
            alMostrarseImagen([](QWidget* w) {
                QCOMPARE(w->windowTitle(), QStringLiteral("Guardar Imagen"));
                w->findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->click();
            });
            // After the refusal the dialog is up again with the camera on.
            alAbrirse([&](QDialog* otra) {
                QTRY_COMPARE(TCamaraPrueba::s_conexiones, 2);
                QTRY_VERIFY(!hijo<QLabel>(otra, "ImgVista")->pixmap().isNull());
                alMostrarseImagen(
                    [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnGuardar"))->click(); });
                hijo<QPushButton>(otra, "BtnCapturar")->click();
            });
            hijo<QPushButton>(d, "BtnCapturar")->click();
        });
        QCOMPARE(AbrirQmkWebCam(imagen), int(mrOk));
        QCOMPARE(imagen.pixelColor(0, 0), QColor(20, 100, 200));

        TCamaraPrueba::s_hay = false;
        QCOMPARE(AbrirQmkWebCam(imagen), int(mrCancel));
        QCOMPARE(m_msj.textos(), QStringList { "Error al conectar al driver de la cámara." });
    }

    // Guardar 1, Esc 2, the close box 0; no picture or a second opening 0 at once.
    void dialogoImagen()
    {
        QImage foto(40, 30, QImage::Format_RGB888);
        foto.fill(Qt::blue);
        QCOMPARE(AbrirQmkImagenes(QString(), QImage()), 0);
        alMostrarseImagen([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Imagen"));
            QCOMPARE(AbrirQmkImagenes(QStringLiteral("Otra"), foto), 0);
            w->findChild<QPushButton*>(QStringLiteral("BtnGuardar"))->click();
        });
        QCOMPARE(AbrirQmkImagenes(QString(), foto), 1);
        alMostrarseImagen([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(AbrirQmkImagenes(QStringLiteral("Foto"), foto), 2);
        alMostrarseImagen([](QWidget* w) { w->close(); });
        QCOMPARE(AbrirQmkImagenes(QStringLiteral("Foto"), foto), 0);
    }

    // A short picture prints at its own size, a tall one stretched to the band; the header with
    // the title only when there is one.
    void vistaPrevia()
    {
        QList<TReporteCompuesto> vistas;
        FijarVistaPreviaReportes([&](const TReporteCompuesto& r) { vistas << r; });
        QImage corta(300, 200, QImage::Format_RGB888);
        corta.fill(Qt::green);
        QImage alta(300, 3000, QImage::Format_RGB888);
        alta.fill(Qt::gray);
        AbrirQmkImagenesPrn(QString(), corta, 1);
        AbrirQmkImagenesPrn(QStringLiteral("Constancia"), alta, 1);
        AbrirQmkImagenesPrn(QStringLiteral("Nada"), QImage(), 1);
        QCOMPARE(vistas.size(), 2);

        QCOMPARE(vistas[0].titulo, QStringLiteral("Imagen"));
        QCOMPARE(vistas[0].paginas.size(), 1);
        const TElementoPagina* img = vistas[0].paginas[0].Buscar(QStringLiteral("Imagen"));
        QVERIFY(img);
        QCOMPARE(img->rect.size(), QSizeF(300, 200));
        QVERIFY(!img->forma->estirar);
        QVERIFY(!vistas[0].paginas[0].Buscar(QStringLiteral("Titulo")));

        QCOMPARE(vistas[1].titulo, QStringLiteral("Constancia"));
        QCOMPARE(vistas[1].paginas.size(), 1);
        QCOMPARE(vistas[1].paginas[0].Texto(QStringLiteral("Titulo")), QStringLiteral("Constancia"));
        img = vistas[1].paginas[0].Buscar(QStringLiteral("Imagen"));
        QVERIFY(img);
        QVERIFY(img->forma->estirar);
        const qreal anchoBanda = 190 / 25.4 * kUnidadesPorPulgada;
        QCOMPARE(img->rect.width(), anchoBanda);
        QVERIFY(img->rect.height() < 3000 && img->rect.height() > 900);
        QVERIFY(img->rect.bottom() <= vistas[1].tamanio.height());
    }
};

QTEST_MAIN(TstQmkImagenes)
#include "tst_qmkImagenes.moc"
