#include "WebVerificaCAIE.h"

#include "AbrirArchivo.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkWebControl.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

const QString kHostServiciosWeb = QStringLiteral("serviciosweb.afip.gob.ar");
const QString kRutaCAE = QStringLiteral("/genericos/comprobantes/cae.aspx");
constexpr int kAnchoImagen = 800;
constexpr int kAltoImagen = 1300;
// Names are drawn below this number; after this many taken names in a row the folder is full.
constexpr int kMaxNumeroImagen = 9999;
constexpr int kIntentosNombre = 200;

QString& carpetaFija()
{
    static QString c;
    return c;
}

class TFrmWebVerificaCAIE : public QDialog {
public:
    TFrmWebVerificaCAIE()
        : QDialog(nullptr)
    {
        setObjectName(QStringLiteral("FrmWebVerificaCAIE"));
        setWindowTitle(QStringLiteral("Comprueba CAI / CAE"));
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        BtnGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
        BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
        BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
        BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
        for (QPushButton* b : { BtnGuardar, BtnSalir }) {
            b->setAutoDefault(false);
            botones->addWidget(b);
        }
        PnlEstado = new QLabel(this);
        PnlEstado->setObjectName(QStringLiteral("PnlEstado"));
        PnlEstado->setAlignment(Qt::AlignCenter);
        PnlEstado->hide();
        WebBrowser = NuevoNavegadorWeb(this);
        WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
        Estado = new QStatusBar(this);
        m_cuerpo = new QVBoxLayout(this);
        m_cuerpo->addLayout(botones);
        m_cuerpo->addWidget(PnlEstado);
        m_cuerpo->addWidget(WebBrowser, 1);
        m_cuerpo->addWidget(Estado);

        connect(BtnSalir, &QPushButton::clicked, this, &QDialog::accept);
        connect(BtnGuardar, &QPushButton::clicked, this, [this] { guardar(); });
        connect(WebBrowser, &QWebEngineView::loadStarted, this, [this] { DocLoaded = false; });
        connect(WebBrowser, &QWebEngineView::loadFinished, this, [this](bool ok) {
            BtnGuardar->setEnabled(true);
            PnlEstado->hide();
            Estado->clearMessage();
            if (ok)
                documentoCargado();
        });
    }

    QUrl Url;
    QString NroCUIT;
    QString nroCUITEmisor;
    QString CAIE;
    QString NroPtoVta;
    QString NroComp;
    QDate FechaEmision;
    double Importe = 0;
    bool DocLoaded = false;

    // Navigates to the page once the window is up; the window stays responsive while it loads,
    // and "&Guardar" waits for the page.
    void navegar()
    {
        BtnGuardar->setEnabled(false);
        PnlEstado->setText(QStringLiteral("Cargando....") + Url.toString());
        PnlEstado->show();
        DocLoaded = false;
        WebBrowser->setUrl(Url);
    }

    QPushButton* BtnGuardar;
    QPushButton* BtnSalir;
    QLabel* PnlEstado;
    QWebEngineView* WebBrowser;
    QStatusBar* Estado;

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        if (ev->key() == Qt::Key_Escape) {
            accept();
            return;
        }
        QDialog::keyPressEvent(ev);
    }

private:
    // The page's first form gets the document's data by field name; the control hands each value
    // to the page as data, so nothing the document holds can run in the page.
    void documentoCargado()
    {
        DocLoaded = true;
        TWebControl w(WebBrowser);
        const QString cuit = NroCUIT;
        const QString importe = FormatFloat(QStringLiteral("0.00"), Importe, QLocale::c());
        const std::pair<const char*, QString> campos[] = {
            { "p_CUIT", cuit },
            { "p_CAE", CAIE },
            { "p_CAI", CAIE },
            { "p_fch_emision", FechaEmision.toString(QStringLiteral("dd/MM/yyyy")) },
            { "p_pto_vta", NroPtoVta },
            { "p_nro_cbte", NroComp },
            { "p_importe", importe },
            { "p_nro_doc", nroCUITEmisor },
        };
        for (const auto& [campo, valor] : campos)
            w.WebFormSetFieldValue(0, QLatin1String(campo), valor);
    }

    void guardar()
    {
        // The page is drawn at the picture's size out of the layout, and put back afterwards
        // whatever happens.
        const QSize tamanio = WebBrowser->size();
        const int indice = m_cuerpo->indexOf(WebBrowser);
        m_cuerpo->removeWidget(WebBrowser);
        const auto restaurar = qScopeGuard([&] {
            WebBrowser->resize(tamanio);
            m_cuerpo->insertWidget(indice, WebBrowser, 1);
        });
        const QImage imagen = ImagenPaginaWeb(WebBrowser, QSize(kAnchoImagen, kAltoImagen));
        const QString archivo = imagen.isNull() ? QString() : GuardarImagen(imagen);
        if (archivo.isEmpty()) {
            MsjError(QStringLiteral("No se pudo guardar la imagen de la página."));
            return;
        }
        AbrirConProgramaAsociado(archivo);
    }

    // A new file "Tmp" + a number + ".jpg" in the pictures' folder, never one that exists: the
    // file is created exclusively, so a name taken meanwhile is passed over. Empty on failure.
    static QString GuardarImagen(const QImage& imagen)
    {
        const QString carpeta = CarpetaImagenesVerificaCAIE();
        if (!QDir().mkpath(carpeta))
            return QString();
        for (int i = 0; i < kIntentosNombre; ++i) {
            const QString nombre = QDir(carpeta).filePath(
                QStringLiteral("Tmp%1.jpg").arg(QRandomGenerator::global()->bounded(kMaxNumeroImagen)));
            QFile f(nombre);
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                continue;
            if (imagen.save(&f, "JPG"))
                return nombre;
            f.close();
            f.remove();
            return QString();
        }
        return QString();
    }

    QVBoxLayout* m_cuerpo;
};

} // namespace

QUrl DireccionVerificaCAE()
{
    QString host = LeerIniString(QStringLiteral("AFIP"), QStringLiteral("HostServiciosWeb")).trimmed();
    if (host.isEmpty())
        host = kHostServiciosWeb;
    QUrl u;
    u.setScheme(QStringLiteral("https"));
    u.setHost(host);
    u.setPath(kRutaCAE);
    return u;
}

QString CarpetaImagenesVerificaCAIE()
{
    if (!carpetaFija().isEmpty())
        return carpetaFija();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void FijarCarpetaImagenesVerificaCAIE(const QString& carpeta)
{
    carpetaFija() = carpeta;
}

int AbrirWebVerificaCAIE(const QUrl& url, const QString& nroCUITEmisor, const QString& CAIE, const QString& nroPtoVta,
    const QString& nroComp, const QString& nroCUIT, const QDate& fechaEmision, double importe)
{
    auto* f = new TFrmWebVerificaCAIE;
    f->Url = url;
    f->nroCUITEmisor = nroCUITEmisor;
    f->CAIE = CAIE;
    f->NroPtoVta = nroPtoVta;
    f->NroComp = nroComp;
    f->NroCUIT = nroCUIT;
    f->FechaEmision = fechaEmision;
    f->Importe = importe;
    f->setWindowState(Qt::WindowMaximized);
    QMetaObject::invokeMethod(f, [f] { f->navegar(); }, Qt::QueuedConnection);
    const int r = f->exec() == QDialog::Accepted ? mrOk : mrCancel;
    delete f;
    return r;
}
