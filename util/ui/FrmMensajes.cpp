#include "FrmMensajes.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

int g_intervaloMs = 1000;

// Texts keep the carriage return that breaks their lines; Qt's labels break at line feeds.
QString paraMostrar(const QString& texto)
{
    QString r = texto;
    r.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.replace(u'\r', u'\n');
    return r;
}

int teclaVirtual(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    if (k == Qt::Key_N)
        return VK_N;
    if ((e->modifiers() & Qt::KeypadModifier)
        && (k == Qt::Key_Period || k == Qt::Key_Comma || k == Qt::Key_Delete))
        return VK_DECIMAL;
    return 0;
}

QMessageBox::Icon iconoCaja(PresentadorMensajes::Icono icono)
{
    switch (icono) {
    case PresentadorMensajes::Icono::Informacion:
        return QMessageBox::Information;
    case PresentadorMensajes::Icono::Error:
        return QMessageBox::Critical;
    case PresentadorMensajes::Icono::Confirmacion:
        return QMessageBox::Question;
    case PresentadorMensajes::Icono::Advertencia:
        return QMessageBox::Warning;
    case PresentadorMensajes::Icono::Ninguno:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box is a child of the active window, and that window may be destroyed while the box's own
// event loop runs (a timer closing a screen, say): the box is then gone with it, so the holder frees
// it only when it still exists and callers read its answer only then.
class CajaMensaje {
public:
    explicit CajaMensaje(QMessageBox* caja)
        : m_caja(caja)
    {
    }
    CajaMensaje(CajaMensaje&& otra) noexcept
        : m_caja(otra.m_caja)
    {
        otra.m_caja.clear();
    }
    CajaMensaje(const CajaMensaje&) = delete;
    CajaMensaje& operator=(const CajaMensaje&) = delete;
    ~CajaMensaje() { delete m_caja.data(); }
    QMessageBox* operator->() const { return m_caja.data(); }
    explicit operator bool() const { return !m_caja.isNull(); }

private:
    QPointer<QMessageBox> m_caja;
};

CajaMensaje crearCaja(QMessageBox::Icon icono, const QString& titulo, const QString& texto)
{
    CajaMensaje caja(new QMessageBox(QApplication::activeWindow()));
    caja->setIcon(icono);
    caja->setWindowTitle(titulo);
    caja->setTextFormat(Qt::PlainText);
    caja->setText(paraMostrar(texto));
    return caja;
}

QString captionEstandar(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes:
        return QStringLiteral("&Sí");
    case mbNo:
        return QStringLiteral("&No");
    case mbOK:
        return QStringLiteral("&Aceptar");
    case mbCancel:
        return QStringLiteral("&Cancelar");
    case mbAbort:
        return QStringLiteral("A&bortar");
    case mbRetry:
        return QStringLiteral("&Reintentar");
    case mbIgnore:
        return QStringLiteral("&Ignorar");
    case mbAll:
        return QStringLiteral("&Todos");
    case mbNoToAll:
        return QStringLiteral("N&o a todos");
    case mbYesToAll:
        return QStringLiteral("Sí a t&odos");
    case mbHelp:
        return QStringLiteral("A&yuda");
    case mbClose:
        return QStringLiteral("C&errar");
    }
    return QString();
}

QMessageBox::ButtonRole rolBoton(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes:
    case mbYesToAll:
    case mbAll:
        return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
        return QMessageBox::NoRole;
    case mbOK:
        return QMessageBox::AcceptRole;
    case mbCancel:
    case mbClose:
    case mbAbort:
        return QMessageBox::RejectRole;
    case mbHelp:
        return QMessageBox::HelpRole;
    case mbRetry:
    case mbIgnore:
        return QMessageBox::ActionRole;
    }
    return QMessageBox::ActionRole;
}

PresentadorMensajesQt* g_presentadorQt = nullptr;

} // namespace

TFrmMensajes::TFrmMensajes(TMsj tipo)
    : QDialog(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_tipo(tipo)
    , m_icono(new QLabel)
    , m_lblMensaje(new QLabel)
    , m_lblConfirRnd(new QLabel)
    , m_btnMsjEspera(new QPushButton(QStringLiteral("&Aceptar")))
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);

    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);
    m_icono->setFixedSize(48, 48);
    m_icono->hide();
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPixelSize(16);
    fuente.setBold(true);
    m_lblMensaje->setFont(fuente);
    m_lblMensaje->setWordWrap(true);
    m_lblMensaje->setTextFormat(Qt::PlainText);
    auto* filaPanel = new QHBoxLayout(panel);
    filaPanel->addWidget(m_icono, 0, Qt::AlignTop);
    filaPanel->addWidget(m_lblMensaje, 1);

    QFont negrita = font();
    negrita.setBold(true);
    m_lblConfirRnd->setFont(negrita);
    m_lblConfirRnd->setAlignment(Qt::AlignCenter);
    m_lblConfirRnd->hide();
    m_btnMsjEspera->hide();
    m_btnMsjEspera->setDefault(true);
    connect(m_btnMsjEspera, &QPushButton::clicked, this, &QDialog::accept);

    auto* pie = new QHBoxLayout;
    pie->addWidget(m_lblConfirRnd, 1);
    pie->addWidget(m_btnMsjEspera, 0, Qt::AlignRight);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 8);
    columna->addWidget(panel, 1);
    auto* margenPie = new QHBoxLayout;
    margenPie->setContentsMargins(8, 0, 8, 0);
    margenPie->addLayout(pie);
    columna->addLayout(margenPie);

    m_timer->setInterval(g_intervaloMs);
    connect(m_timer, &QTimer::timeout, this, &TFrmMensajes::TimerTimer);

    resize(594, 103);
    setMinimumSize(594, 103);
}

void TFrmMensajes::fijarIntervaloTimer(int ms)
{
    g_intervaloMs = qMax(1, ms);
}

int TFrmMensajes::intervaloTimer()
{
    return g_intervaloMs;
}

void TFrmMensajes::mostrarIcono(int cual)
{
    QStyle::StandardPixmap sp;
    switch (cual) {
    case ImageConfirm:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
    case ImageCritical:
    case ImageError:
        sp = QStyle::SP_MessageBoxCritical;
        break;
    case ImageInfo:
        sp = QStyle::SP_MessageBoxInformation;
        break;
    case ImgMail:
        sp = QStyle::SP_DialogSaveButton;
        break;
    case ImgWorking:
        sp = QStyle::SP_BrowserReload;
        break;
    case ImgFE:
        sp = QStyle::SP_FileDialogDetailedView;
        break;
    default:
        m_icono->hide();
        return;
    }
    m_icono->setPixmap(style()->standardIcon(sp).pixmap(48, 48));
    m_icono->show();
}

void TFrmMensajes::fijarTexto(const QString& texto)
{
    m_lblMensaje->setText(paraMostrar(texto));
}

QString TFrmMensajes::captionBoton() const
{
    return QStringLiteral("&Aceptar (") + QString::number(m_espera) + QStringLiteral(")");
}

void TFrmMensajes::prepararEspera(int segundos)
{
    m_espera = qBound(0, segundos, 255);
    m_btnMsjEspera->setText(captionBoton());
    m_btnMsjEspera->show();
    m_btnMsjEspera->setFocus();
}

void TFrmMensajes::prepararConfirmacion(int teclaVk)
{
    m_rndKey = teclaVk;
    m_lblConfirRnd->setText(QStringLiteral("(F") + QString::number(teclaVk - 111)
        + QStringLiteral(") CONFIRMAR       (N) Anular"));
    m_lblConfirRnd->show();
    resize(600, height());
    setMinimumWidth(600);
}

void TFrmMensajes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    if (m_tipo == MsjEspera)
        m_timer->start(g_intervaloMs);
}

void TFrmMensajes::keyPressEvent(QKeyEvent* event)
{
    if (m_tipo != MsjConfirmacionRandomKey) {
        QDialog::keyPressEvent(event);
        return;
    }
    const int vk = teclaVirtual(event);
    if (vk != 0 && vk == m_rndKey)
        done(QDialog::Accepted);
    else if (vk == VK_N || vk == VK_DECIMAL)
        done(QDialog::Rejected);
    event->accept();
}

void TFrmMensajes::TimerTimer()
{
    if (m_tipo == MsjConfirmacionRandomKey)
        return;
    if (m_espera > 0)
        --m_espera;
    if (m_espera > 0) {
        m_btnMsjEspera->setText(captionBoton());
        return;
    }
    m_timer->stop();
    done(QDialog::Rejected);
}

PresentadorMensajesQt::~PresentadorMensajesQt()
{
    delete m_proceso;
}

void PresentadorMensajesQt::mensaje(Icono icono, const QString& titulo, const QString& texto)
{
    auto caja = crearCaja(iconoCaja(icono), titulo, texto);
    QPushButton* ok = caja->addButton(QStringLiteral("&Aceptar"), QMessageBox::AcceptRole);
    caja->setDefaultButton(ok);
    caja->setEscapeButton(ok);
    caja->exec();
}

bool PresentadorMensajesQt::siNo(const QString& titulo, const QString& texto)
{
    auto caja = crearCaja(QMessageBox::Question, titulo, texto);
    QPushButton* si = caja->addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
    QPushButton* no = caja->addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    caja->setDefaultButton(si);
    caja->setEscapeButton(no);
    caja->exec();
    return caja && caja->clickedButton() == si;
}

int PresentadorMensajesQt::temporizado(const QString& texto, int segundos, int tipo)
{
    TFrmMensajes frm(MsjEspera);
    switch (tipo) {
    case 1:
        frm.mostrarIcono(TFrmMensajes::ImageError);
        frm.setWindowTitle(QStringLiteral("Error"));
        break;
    case 2:
        frm.mostrarIcono(TFrmMensajes::ImageInfo);
        frm.setWindowTitle(QStringLiteral("Info"));
        break;
    case 3:
        frm.mostrarIcono(TFrmMensajes::ImageConfirm);
        frm.setWindowTitle(QStringLiteral("Confirme"));
        break;
    default:
        break;
    }
    frm.fijarTexto(texto);
    frm.prepararEspera(segundos);
    return frm.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

bool PresentadorMensajesQt::confirmaConTecla(const QString& texto, int teclaVk)
{
    TFrmMensajes frm(MsjConfirmacionRandomKey);
    frm.mostrarIcono(TFrmMensajes::ImageConfirm);
    frm.setWindowTitle(QStringLiteral("Confirme"));
    frm.fijarTexto(texto);
    frm.prepararConfirmacion(teclaVk);
    return frm.exec() == QDialog::Accepted;
}

void PresentadorMensajesQt::procesoMostrar(int tipo, const QString& texto)
{
    procesoCerrar();
    m_proceso = new TFrmMensajes(MsjProcess);
    switch (tipo) {
    case 0:
        m_proceso->mostrarIcono(TFrmMensajes::ImgMail);
        break;
    case 1:
    case 2:
        m_proceso->mostrarIcono(TFrmMensajes::ImgWorking);
        break;
    case 3:
        m_proceso->mostrarIcono(TFrmMensajes::ImgFE);
        break;
    default:
        break;
    }
    m_proceso->setWindowTitle(texto);
    m_proceso->fijarTexto(texto);
    m_proceso->show();
    // The caller goes straight into its long task, so the notice must be painted now.
    QCoreApplication::processEvents();
}

void PresentadorMensajesQt::procesoCerrar()
{
    delete m_proceso;
    m_proceso = nullptr;
}

int PresentadorMensajesQt::conBotones(const QString& titulo, const QString& texto, TMsgDlgType tipo,
    const TMsgDlgButtons& botones, const QStringList& captions)
{
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    switch (tipo) {
    case mtWarning:
        icono = QMessageBox::Warning;
        break;
    case mtError:
        icono = QMessageBox::Critical;
        break;
    case mtInformation:
        icono = QMessageBox::Information;
        break;
    case mtConfirmation:
        icono = QMessageBox::Question;
        break;
    case mtCustom:
        break;
    }
    auto caja = crearCaja(icono, titulo, texto);
    caja->setLayoutDirection(Qt::RightToLeft);
    QList<std::pair<QAbstractButton*, TMsgDlgBtn>> creados;
    for (qsizetype i = 0; i < botones.size(); ++i) {
        const TMsgDlgBtn b = botones.at(i);
        const QString caption = i < captions.size() ? captions.at(i) : captionEstandar(b);
        creados.append({ caja->addButton(caption, rolBoton(b)), b });
    }
    if (creados.isEmpty())
        creados.append({ caja->addButton(captionEstandar(mbOK), QMessageBox::AcceptRole), mbOK });
    caja->setDefaultButton(qobject_cast<QPushButton*>(creados.first().first));
    caja->exec();
    if (!caja)
        return mrCancel;
    for (const auto& [boton, b] : creados) {
        if (caja->clickedButton() == boton)
            return ResultadoBoton(b);
    }
    return mrCancel;
}

void InstalarPresentadorMensajesQt()
{
    InstalarPresentadorMensajes(PresentadorQt());
}

PresentadorMensajesQt* PresentadorQt()
{
    if (!g_presentadorQt)
        g_presentadorQt = new PresentadorMensajesQt;
    return g_presentadorQt;
}
