/*
 * Shows a dialog that scans one page and copies the picture to the caller when the dialog is
 * accepted. A one-second timer drives a small state machine: the scan button only requests a
 * start, and later ticks open the device, read the page and announce the end. Reading pumps the
 * event loop, so the window can be cancelled in the middle of a page; a closing flag then stops
 * both the reading and the timer. A global pointer to the open dialog keeps a second one from
 * being started.
 */
#include "qmkScanner.h"

#include "DlgComun.h"
#include "qmkEscaner.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

namespace {

enum class TEstadoScan { Ninguno, Inactivo, Error, Inicio, Escaneo, Hecho };

class TFrmqmkScanner : public DialogoBase {
public:
    TFrmqmkScanner(const QString& titulo, const QList<TDispositivoEscaner>& dispositivos)
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmqmkScanner"));
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Escanear documento") : titulo);
        auto* opciones = new QFormLayout;
        m_dispositivos = new QComboBox(this);
        m_dispositivos->setObjectName(QStringLiteral("CmbDispositivos"));
        // The user sees `producto`, while `nombre` travels as item data and is what iniciar()
        // passes to the scanner.
        for (const TDispositivoEscaner& d : dispositivos)
            m_dispositivos->addItem(d.producto, d.nombre);
        m_colores = new QComboBox(this);
        m_colores->setObjectName(QStringLiteral("CmbColores"));
        // The order matters: iniciar() turns the index into the mode, 0 black and white, 1 greys,
        // anything else colour.
        m_colores->addItems(
            { QStringLiteral("Blanco y Negro"), QStringLiteral("Escala de grises"), QStringLiteral("Color") });
        m_colores->setCurrentIndex(2);
        m_dpi = new QComboBox(this);
        m_dpi->setObjectName(QStringLiteral("CmbDPI"));
        for (int d : { 50, 75, 100, 150, 200, 300, 600 })
            m_dpi->addItem(QString::number(d), d);
        // Index 1 is 75 dpi; adding a resolution ahead of it would change the default.
        m_dpi->setCurrentIndex(1);
        opciones->addRow(QStringLiteral("Seleccione dispositivo :"), m_dispositivos);
        opciones->addRow(QStringLiteral("Colors"), m_colores);
        opciones->addRow(QStringLiteral("DPI"), m_dpi);
        m_escanear = new QPushButton(QStringLiteral("Escanear"), this);
        m_escanear->setObjectName(QStringLiteral("BtnEscanear"));
        m_escanear->setAutoDefault(false);
        opciones->addRow(QString(), m_escanear);
        m_cuerpo->addLayout(opciones);
        auto* area = new QScrollArea(this);
        m_foto = new QLabel(area);
        m_foto->setObjectName(QStringLiteral("ImgEscaneada"));
        area->setWidget(m_foto);
        area->setMinimumSize(420, 320);
        m_cuerpo->addWidget(area, 1);
        m_barra = new QStatusBar(this);
        m_barra->setObjectName(QStringLiteral("BarraEstado"));
        m_barra->setSizeGripEnabled(false);
        m_cuerpo->addLayout(m_filaBotones);
        m_cuerpo->addWidget(m_barra);
        // Stays disabled until tic() handles Hecho, so there is a picture before the dialog can be
        // accepted.
        botonAceptar()->setEnabled(false);
        // Only records the request; the scan starts at the next tick, up to a second later.
        connect(m_escanear, &QPushButton::clicked, this, [this] { m_estado = TEstadoScan::Inicio; });
        m_timer.setInterval(1000);
        connect(&m_timer, &QTimer::timeout, this, [this] { tic(); });
        m_timer.start();
        resize(520, 560);
    }

    ~TFrmqmkScanner() override
    {
        m_cerrando = true;
        m_escaner.Cancelar();
    }

    QImage imagen() const { return m_imagen; }
    QStatusBar* barra() const { return m_barra; }

protected:
    // The button's enabled state doubles as the record that a scan has finished.
    bool validar() override { return botonAceptar()->isEnabled(); }
    // May run from inside leer(), through processEvents(); the flag makes that loop end once
    // control returns to it.
    void reject() override
    {
        m_cerrando = true;
        m_escaner.Cancelar();
        DialogoBase::reject();
    }

private:
    // Handles one state per tick. After a click, the first tick runs iniciar(), the second leer()
    // and the third shows "Finalizado."; the fourth, now Inactivo, clears the message. An error
    // stays displayed until another click changes the state.
    void tic()
    {
        // Stopped while the state is handled, because leer() processes events and a timeout there
        // would enter tic() again.
        m_timer.stop();
        switch (m_estado) {
        case TEstadoScan::Ninguno:
        case TEstadoScan::Inactivo:
            m_barra->showMessage(QString());
            break;
        case TEstadoScan::Error:
            m_barra->showMessage(QStringLiteral("Error: ") + m_error);
            break;
        case TEstadoScan::Inicio:
            iniciar();
            break;
        case TEstadoScan::Escaneo:
            leer();
            break;
        case TEstadoScan::Hecho:
            m_barra->showMessage(QStringLiteral("Finalizado."));
            m_estado = TEstadoScan::Inactivo;
            botonAceptar()->setEnabled(true);
            setFocus();
            break;
        }
        if (!m_cerrando)
            m_timer.start();
    }

    void iniciar()
    {
        if (m_dispositivos->currentIndex() < 0) {
            m_estado = TEstadoScan::Error;
            m_error = QStringLiteral("No ha seleccionado ningun dispositivo");
            return;
        }
        m_barra->showMessage(QStringLiteral("Scaneando..."));
        const TModoEscaneo modo = m_colores->currentIndex() == 0 ? TModoEscaneo::BlancoYNegro
            : m_colores->currentIndex() == 1                     ? TModoEscaneo::Grises
                                                                 : TModoEscaneo::Color;
        if (!m_escaner.Iniciar(m_dispositivos->currentData().toString(), modo, m_dpi->currentData().toInt())) {
            m_estado = TEstadoScan::Error;
            m_error = m_escaner.error();
            return;
        }
        m_estado = TEstadoScan::Escaneo;
    }

    // The page comes in chunks; between them the window stays alive (Cancel among others).
    void leer()
    {
        // LeerBloque() returning false ends the loop both at the end of the page and on failure;
        // Terminado() tells them apart below.
        while (!m_cerrando && m_escaner.LeerBloque())
            QApplication::processEvents();
        // On cancelling, the state and any earlier picture stay untouched.
        if (m_cerrando)
            return;
        if (!m_escaner.Terminado()) {
            m_estado = TEstadoScan::Error;
            m_error = m_escaner.error();
            return;
        }
        // Whatever colour mode was chosen, the caller receives 24-bit RGB.
        m_imagen = m_escaner.Imagen().convertToFormat(QImage::Format_RGB888);
        m_foto->setPixmap(QPixmap::fromImage(m_imagen));
        // The scroll area does not resize its widget by itself, so the label must take the
        // picture's size for the scroll bars to cover it all.
        m_foto->resize(m_imagen.size());
        m_estado = TEstadoScan::Hecho;
    }

    QComboBox *m_dispositivos, *m_colores, *m_dpi;
    QPushButton* m_escanear;
    QLabel* m_foto;
    QStatusBar* m_barra;
    QTimer m_timer;
    TEscaner m_escaner;
    TEstadoScan m_estado = TEstadoScan::Ninguno;
    QString m_error;
    QImage m_imagen;
    bool m_cerrando = false;
};

// Becomes null by itself when the dialog is destroyed, which lets the next call open a new one.
QPointer<TFrmqmkScanner> g_scanner;

} // namespace

// Returns 0 without opening anything when a scanner dialog already exists or no device is found.
// `imagen` is written only when the result is mrOk.
int AbrirQmkScanner(const QString& titulo, QImage& imagen)
{
    if (g_scanner)
        return 0;
    const QList<TDispositivoEscaner> dispositivos = TEscaner::Dispositivos();
    if (dispositivos.isEmpty()) {
        MsjError(QStringLiteral("No se encuentran dispositivos disponibles para escanear una imagen."));
        return 0;
    }
    auto* form = new TFrmqmkScanner(titulo, dispositivos);
    g_scanner = form;
    return EjecutarYLiberar(form, [&](int r) {
        if (r == mrOk)
            imagen = form->imagen();
    });
}
