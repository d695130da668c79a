/*
 * Opens a web page in a maximized dialog, writes a CUIT into the forms it finds and can save a
 * picture of the page. AbrirWebBCRA queues navegar, which runs once exec has started the event
 * loop; each finished load then leads to alCargar, which fills the forms and enables the Guardar
 * button. guardar draws the page at a fixed size, writes a JPEG into the private temporary folder
 * and opens it with the associated program. DireccionSituacionDeudores builds the address from the
 * INI setting.
 */
#include "WebBCRA.h"

#include "AbrirArchivo.h"
#include "ZtWinReg.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkWebControl.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <exception>

namespace {

const QString kRuta = QStringLiteral("/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp");
// The page's picture: drawn at this size and kept as a small JPEG.
constexpr int kAnchoImagen = 800;
constexpr int kAltoImagen = 1300;
constexpr int kCalidadJPEG = 16;

class TFrmWebBCRA : public QDialog {
public:
    TFrmWebBCRA(const QUrl& direccion, const QString& cuit)
        : m_direccion(direccion)
        , m_cuit(cuit)
    {
        setObjectName(QStringLiteral("FrmWebBCRA"));
        setWindowTitle(QStringLiteral("Comprueba CAI / CAE"));
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        auto* botones = new QHBoxLayout;
        m_guardar = new QPushButton(QStringLiteral("Guardar"), this);
        m_guardar->setObjectName(QStringLiteral("BtnGuardar"));
        auto* salir = new QPushButton(QStringLiteral("Salir"), this);
        salir->setObjectName(QStringLiteral("BtnSalir"));
        for (QPushButton* b : { m_guardar, salir }) {
            // Buttons in a QDialog are auto-default, so without this Enter pressed in the dialog
            // would click one of them.
            b->setAutoDefault(false);
            botones->addWidget(b);
        }
        botones->addStretch(1);
        m_cargando = new QLabel(this);
        m_cargando->setObjectName(QStringLiteral("LblCargando"));
        m_navegador = NuevoNavegadorWeb(this);
        m_navegador->setObjectName(QStringLiteral("WebBrowser"));
        m_barra = new QStatusBar(this);
        m_cuerpo = new QVBoxLayout(this);
        m_cuerpo->addLayout(botones);
        m_cuerpo->addWidget(m_cargando);
        m_cuerpo->addWidget(m_navegador, 1);
        m_cuerpo->addWidget(m_barra);
        connect(salir, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_guardar, &QPushButton::clicked, this, [this] { guardar(); });
        // The forms are filled from a timer: the page's answers to scripts do not arrive while the
        // engine's own notification is still being handled.
        connect(m_navegador, &QWebEngineView::loadFinished, this,
            [this](bool) { QTimer::singleShot(0, this, [this] { alCargar(); }); });
        m_guardar->setEnabled(false);
        if (m_direccion.isEmpty()) {
            m_cargando->setText(
                QStringLiteral("No se configuró la dirección de la página del B.C.R.A. (sección "
                               "[BCRA], clave HostSituacionDeudores del archivo INI)."));
        } else {
            m_cargando->setText(QStringLiteral("Cargando....") + m_direccion.toString());
        }
        resize(1000, 720);
    }

    // The page is asked for once the window is up, so that the window answers while it loads.
    void navegar()
    {
        if (!m_direccion.isEmpty())
            m_navegador->setUrl(m_direccion);
    }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        // Escape closes with the accepted result, like Salir; QDialog's own handling would reject.
        if (ev->key() == Qt::Key_Escape) {
            accept();
            return;
        }
        QDialog::keyPressEvent(ev);
    }

private:
    // Every form of the page gets the CUIT in its field "CUIT"; a page without forms gets nothing.
    void alCargar()
    {
        // Runs after each finished load, so a page reached by sending the form has its CUIT field
        // filled again.
        TWebControl w(m_navegador);
        w.WebFormNames();
        for (int i = 0; i < w.FForms.size(); ++i)
            w.WebFormSetFieldValue(i, QStringLiteral("CUIT"), m_cuit);
        m_guardar->setEnabled(true);
        m_cargando->setVisible(false);
        m_barra->clearMessage();
    }

    void guardar()
    {
        const QString carpeta = CarpetaTemporalPrivada();
        if (carpeta.isEmpty())
            return;
        const QSize tamanio = m_navegador->size();
        // The position is noted before the removal: with the buttons at 0 and the label at 1 it is
        // 2, so the browser returns above the status bar.
        const int indice = m_cuerpo->indexOf(m_navegador);
        m_cuerpo->removeWidget(m_navegador);
        // The guard puts the size and the place back on each way out of the method, including the
        // early returns for a missing image or a failed write.
        const auto restaurar = qScopeGuard([&] {
            m_navegador->resize(tamanio);
            m_cuerpo->insertWidget(indice, m_navegador, 1);
        });
        const QImage imagen = ImagenPaginaWeb(m_navegador, QSize(kAnchoImagen, kAltoImagen));
        if (imagen.isNull())
            return;
        QString archivo;
        // bounded(9999) gives 0 to 9998; a name already taken is drawn again, so an earlier
        // picture that may still be open in a viewer is not overwritten.
        do {
            archivo = QDir(carpeta).filePath(
                QStringLiteral("Tmp%1.jpg").arg(QRandomGenerator::global()->bounded(9999)));
        } while (QFileInfo::exists(archivo));
        // An exception must not travel out of a slot into Qt's event loop, so it ends here as a
        // message.
        try {
            if (!GuardarJPEG(imagen, archivo, kCalidadJPEG))
                return;
        } catch (const std::exception& e) {
            MsjError(QString::fromUtf8(e.what()));
            return;
        }
        AbrirConProgramaAsociado(archivo);
    }

    QUrl m_direccion;
    QString m_cuit;
    QPushButton* m_guardar;
    QLabel* m_cargando;
    QWebEngineView* m_navegador;
    QStatusBar* m_barra;
    QVBoxLayout* m_cuerpo;
};

} // namespace

QUrl DireccionSituacionDeudores()
{
    const QString host
        = LeerIniString(QStringLiteral("BCRA"), QStringLiteral("HostSituacionDeudores")).trimmed();
    // An empty QUrl stands both for no setting and for a text that QUrl does not accept as a host,
    // so callers need one isEmpty check.
    if (host.isEmpty())
        return QUrl();
    QUrl u;
    u.setScheme(QStringLiteral("https"));
    u.setHost(host);
    u.setPath(kRuta);
    return u.isValid() ? u : QUrl();
}

void AbrirWebBCRA(const QUrl& direccion, const QString& cuit)
{
    TFrmWebBCRA form(direccion, cuit);
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    // The queued call waits in the event loop that exec starts. Capturing form by reference holds
    // because exec returns before form is destroyed, and a pending call is dropped with its
    // context object.
    QMetaObject::invokeMethod(
        &form, [&form] { form.navegar(); }, Qt::QueuedConnection);
    form.exec();
}
