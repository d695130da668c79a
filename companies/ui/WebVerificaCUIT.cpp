#include "WebVerificaCUIT.h"

#include "DlgFecha.h"
#include "DtMod.h"
#include "EmpresasABMDatos.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"
#include "qmkWebControl.h"

#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

const QString kTitulo = QStringLiteral("Constancia C.U.I.T - Afip");
const QString kRuta = QStringLiteral("/padron-puc-constancia-internet/jsp/Constancia.jsp");
// The certificate's picture: the page drawn at this size and kept as a small JPEG.
constexpr int kAnchoConstancia = 800;
constexpr int kAltoConstancia = 1300;
constexpr int kCalidadJPEG = 16;

QUrl& direccionFija()
{
    static QUrl u;
    return u;
}

class TFrmWebVerificaCUIT : public QDialog {
public:
    explicit TFrmWebVerificaCUIT(const TREmpresa& e)
        : QDialog(nullptr)
        , E(e)
        , m_cuit(SoloNumeros(e.CUIT))
    {
        setObjectName(QStringLiteral("FrmWebVerificaCUIT"));
        setWindowTitle(kTitulo);
        setWindowFlag(Qt::WindowMaximizeButtonHint);

        auto* cabecera = new QHBoxLayout;
        cabecera->addWidget(new QLabel(QStringLiteral("Empresa :"), this));
        const auto soloLectura = [this](const char* nombre, const QString& texto, int ancho) {
            auto* c = new QLineEdit(texto, this);
            c->setObjectName(QLatin1String(nombre));
            c->setReadOnly(true);
            c->setMinimumWidth(ancho);
            return c;
        };
        EdtCodigo = soloLectura("EdtCodigo", E.Codigo, 90);
        EdtNombre = soloLectura("EdtNombre", E.Nombre, 280);
        // The CUIT as the page's field takes it, selected and copied so the user can paste it.
        EdtCUIT = soloLectura("EdtCUIT", QuitarCaracter(u'-', E.CUIT), 120);
        cabecera->addWidget(EdtCodigo);
        cabecera->addWidget(EdtNombre, 1);
        cabecera->addWidget(EdtCUIT);
        cabecera->addStretch();
        BtnGuardar = new QPushButton(QStringLiteral("&Guardar Constancia"), this);
        BtnGuardar->setObjectName(QStringLiteral("BtnGuardarConstancia"));
        BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
        BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
        for (QPushButton* b : { BtnGuardar, BtnSalir }) {
            b->setAutoDefault(false);
            cabecera->addWidget(b);
        }

        MsgSinPagina = new QLabel(this);
        MsgSinPagina->setObjectName(QStringLiteral("LblSinPagina"));
        MsgSinPagina->setWordWrap(true);
        MsgSinPagina->setVisible(false);

        WebBrowser = NuevoNavegadorWeb(this);
        WebBrowser->setObjectName(QStringLiteral("WebBrowser"));

        m_cuerpo = new QVBoxLayout(this);
        m_cuerpo->addLayout(cabecera);
        m_cuerpo->addWidget(MsgSinPagina);
        m_cuerpo->addWidget(WebBrowser, 1);

        connect(BtnSalir, &QPushButton::clicked, this, &QDialog::accept);
        connect(BtnGuardar, &QPushButton::clicked, this, [this] { guardarConstancia(); });
        connect(WebBrowser, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (ok)
                completarCUIT();
        });

        EdtCUIT->selectAll();
        EdtCUIT->setFocus();
        if (QClipboard* portapapeles = QGuiApplication::clipboard())
            portapapeles->setText(EdtCUIT->text());

        const QUrl pagina = DireccionConstanciaCUIT();
        if (pagina.isEmpty()) {
            MsgSinPagina->setText(QStringLiteral("No se configuró la dirección de la página de constancias de "
                                                 "C.U.I.T. (sección [AFIP], clave HostConstanciaCUIT del archivo "
                                                 "INI): no se puede mostrar la constancia."));
            MsgSinPagina->setVisible(true);
            BtnGuardar->setEnabled(false);
        } else {
            WebBrowser->setUrl(pagina);
        }
        resize(1000, 720);
    }

    TREmpresa E;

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
    // Every load of the page, the first and each after the user submits, gets the CUIT into every
    // form's "cuit" field; forms without one are left alone.
    void completarCUIT()
    {
        TWebControl w(WebBrowser);
        w.WebFormNames();
        for (int i = 0; i < w.FForms.size(); ++i)
            w.WebFormSetFieldValue(i, QStringLiteral("cuit"), m_cuit);
    }

    void guardarConstancia()
    {
        if (WebBrowser->url().isEmpty())
            return;
        const int altoPantalla = screen() ? screen()->geometry().height() : 0;
        WebBrowser->page()->runJavaScript(QStringLiteral("window.scrollTo(0, %1);").arg(altoPantalla));
        if (!ConfirmaSiNo(QStringLiteral("Desea guardar Contancia de CUIT?")))
            return;

        // The page is drawn at the certificate's size out of the layout, and put back afterwards
        // whatever happens.
        const QSize tamanio = WebBrowser->size();
        const int indice = m_cuerpo->indexOf(WebBrowser);
        m_cuerpo->removeWidget(WebBrowser);
        WebBrowser->resize(kAnchoConstancia, kAltoConstancia);
        const auto restaurar = qScopeGuard([&] {
            WebBrowser->resize(tamanio);
            m_cuerpo->insertWidget(indice, WebBrowser, 1);
        });

        QDate desde = GetFechaHoraServidor().date();
        QDate hasta = SumarMeses(6, desde);
        if (AbrirDlgFecha(QStringLiteral("Vigencia a partir de"), desde) != mrOk)
            return;
        if (AbrirDlgFecha(QStringLiteral("Vigencia hasta "), hasta) != mrOk)
            return;

        const QByteArray jpeg = dibujarPagina();
        if (jpeg.isEmpty()) {
            MsjError(QStringLiteral("No se pudo obtener la imagen de la constancia."));
            return;
        }
        AgregarConstanciaCUIT(E.IdEmpresa, desde, hasta, jpeg);
    }

    // The page at the certificate's size, as JPEG bytes; empty when it could not be encoded.
    QByteArray dibujarPagina()
    {
        const QImage imagen = ImagenPaginaWeb(WebBrowser, QSize(kAnchoConstancia, kAltoConstancia));
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        if (imagen.isNull() || !imagen.save(&b, "JPG", kCalidadJPEG))
            return QByteArray();
        return jpeg;
    }

    QLineEdit* EdtCodigo;
    QLineEdit* EdtNombre;
    QLineEdit* EdtCUIT;
    QPushButton* BtnGuardar;
    QPushButton* BtnSalir;
    QLabel* MsgSinPagina;
    QWebEngineView* WebBrowser;
    QVBoxLayout* m_cuerpo;
    const QString m_cuit;
};

QPointer<TFrmWebVerificaCUIT> FrmWebVerificaCUIT;

} // namespace

QUrl DireccionConstanciaCUIT()
{
    if (!direccionFija().isEmpty())
        return direccionFija();
    const QString host = LeerIniString(QStringLiteral("AFIP"), QStringLiteral("HostConstanciaCUIT")).trimmed();
    if (host.isEmpty())
        return QUrl();
    QUrl u;
    u.setScheme(QStringLiteral("https"));
    u.setHost(host);
    u.setPath(kRuta);
    return u.isValid() ? u : QUrl();
}

void FijarDireccionConstanciaCUIT(const QUrl& direccion)
{
    direccionFija() = direccion;
}

int AbrirWebVerificaCUIT(const TREmpresa& E)
{
    if (FrmWebVerificaCUIT) {
        MsjInfo(kTitulo + QStringLiteral(", ya se encuentra abierto"));
        return mrCancel;
    }
    FrmWebVerificaCUIT = new TFrmWebVerificaCUIT(E);
    QPointer<TFrmWebVerificaCUIT> f = FrmWebVerificaCUIT;
    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    const int resultado = f->exec() == QDialog::Accepted ? mrOk : mrCancel;
    delete f;
    return resultado;
}
