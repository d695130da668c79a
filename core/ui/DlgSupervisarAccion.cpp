/*
 * Runs the modal approval of a supervised action. A hidden line edit collects a code, eventFilter
 * decides which keys reach it, and Enter hands it to verificarCodigo, which looks up the
 * supervisor and picks one of three pictures through mostrarImagen. Three timers do the rest: one
 * brings the waiting picture back after a refusal, one accepts the dialog after an approval, and
 * one rejects it at the time limit. The intervals live in one shared struct that the constructor
 * reads, so they must be set before a dialog is created.
 */
#include "DlgSupervisarAccion.h"

#include "AccionesUsuario.h"
#include "DlgComun.h"
#include "Registros.h"
#include "Usuarios.h"
#include "qmkAppMessage.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Built on first use, then shared by the setter, the getter and each dialog's constructor.
TTiemposSupervisarAccion& tiempos()
{
    static TTiemposSupervisarAccion t;
    return t;
}

// One of the three pictures, drawn rather than loaded so that nothing has to be shipped beside the
// program. The waiting and approved ones move while they are shown.
class TImagenSupervision : public QWidget {
public:
    enum Clase { Espera, Aprobado, Rechazado };

    TImagenSupervision(Clase clase, QWidget* parent)
        : QWidget(parent)
        , m_clase(clase)
    {
        setFixedSize(120, 120);
        m_animacion.setInterval(40);
        // A tick only counts and asks for a repaint; paintEvent derives the whole picture from
        // m_paso.
        QObject::connect(&m_animacion, &QTimer::timeout, this, [this] {
            ++m_paso;
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override
    {
        // Starting again from 0 makes the approved tick draw itself from the beginning each time
        // it is shown. The refused cross does not move, so it gets no ticks.
        m_paso = 0;
        if (m_clase != Rechazado)
            m_animacion.start();
    }

    void hideEvent(QHideEvent*) override { m_animacion.stop(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A 100 x 100 square inside the 120 x 120 widget. The margin of 10 leaves room for half
        // the pen's width and for the ring's pulse of up to 3 pixels.
        const QRectF r = QRectF(rect()).adjusted(10, 10, -10, -10);
        switch (m_clase) {
        case Espera: {
            p.setPen(QPen(QColor(60, 60, 60), 10));
            p.drawEllipse(r);
            p.setPen(QPen(QColor(255, 190, 0), 10, Qt::SolidLine, Qt::RoundCap));
            // drawArc counts sixteenths of a degree, counterclockwise, so the minus sign turns the
            // arc clockwise. At step 5 it starts at -60 degrees, that is -960; 30 steps of 12
            // degrees make a full turn in 1.2 seconds.
            p.drawArc(r, -(m_paso * 12 % 360) * 16, 100 * 16);
            break;
        }
        case Aprobado: {
            // The tick draws itself in half a second, then the ring breathes.
            const qreal avance = qMin<qreal>(1.0, m_paso / 12.0);
            const qreal pulso = m_paso > 12 ? 3 * qSin((m_paso - 12) / 4.0) : 0;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 160, 70));
            p.drawEllipse(r.adjusted(-pulso, -pulso, pulso, pulso));
            QPainterPath tilde;
            tilde.moveTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.52);
            tilde.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.70);
            tilde.lineTo(r.left() + r.width() * 0.76, r.top() + r.height() * 0.32);
            QPen pluma(Qt::white, 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            const qreal largo = tilde.length();
            // Dash lengths are in units of the pen's width, hence the divisions by 11. The dash is
            // the part drawn so far, half the tick at step 6, and the gap is longer than the whole
            // path, so a second dash never begins.
            pluma.setDashPattern({ largo * avance / 11.0, largo / 11.0 + 1 });
            p.setPen(pluma);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tilde);
            break;
        }
        case Rechazado: {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 20, 20));
            p.drawEllipse(r);
            p.setPen(QPen(Qt::white, 11, Qt::SolidLine, Qt::RoundCap));
            // Taking 30 off each side of the 100 square leaves one of 40 x 40, whose diagonals
            // form the cross.
            const QRectF x
                = r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
            p.drawLine(x.topLeft(), x.bottomRight());
            p.drawLine(x.topRight(), x.bottomLeft());
            break;
        }
        }
    }

private:
    Clase m_clase;
    QTimer m_animacion;
    int m_paso = 0;
};

// Shift or the arrows give no text and fail on the size; Tab and space are single characters but
// fall outside the accepted sets.
bool esTeclaDeCodigo(const QString& texto)
{
    if (texto.size() != 1)
        return false;
    const QChar c = texto.at(0);
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
        || QStringLiteral("ÁÉÍÑÓÚáéíñóú").contains(c);
}

class TFrmDlgSupervisarAccion : public QDialog {
public:
    explicit TFrmDlgSupervisarAccion(const QString& accion, QWidget* propietario);

    QString ActionASupervisar;
    quint8 iTry = 1;
    quint8 CTries = 3;
    int IsUsrTmp = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void verificarCodigo();
    void mostrarImagen(TImagenSupervision* imagen);

    QLineEdit* EditPsw;
    TImagenSupervision* ImgEspera;
    TImagenSupervision* ImgOk;
    TImagenSupervision* ImgNoOk;
    QTimer TmImg;
    QTimer TmOk;
    QTimer TmLimitOut;
};

TFrmDlgSupervisarAccion::TFrmDlgSupervisarAccion(const QString& accion, QWidget* propietario)
    : QDialog(propietario, Qt::Dialog | Qt::FramelessWindowHint)
    , ActionASupervisar(accion)
{
    setWindowTitle(QStringLiteral("Codigo Supervisor"));
    setModal(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::black);
    paleta.setColor(QPalette::WindowText, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);

    // The three pictures lie on top of each other in this holder, whose fixed size keeps the
    // layout still whichever one is shown.
    auto* lugar = new QWidget(this);
    lugar->setFixedSize(120, 120);
    ImgEspera = new TImagenSupervision(TImagenSupervision::Espera, lugar);
    ImgOk = new TImagenSupervision(TImagenSupervision::Aprobado, lugar);
    ImgNoOk = new TImagenSupervision(TImagenSupervision::Rechazado, lugar);
    ImgEspera->setObjectName(QStringLiteral("ImgEspera"));
    ImgOk->setObjectName(QStringLiteral("ImgOk"));
    ImgNoOk->setObjectName(QStringLiteral("ImgNoOk"));
    ImgOk->hide();
    ImgNoOk->hide();

    QFont grande = font();
    grande.setPointSize(22);
    grande.setBold(true);
    auto* linea1 = new QLabel(QStringLiteral("Ingrese validación"), this);
    auto* linea2 = new QLabel(QStringLiteral("de un supervisor"), this);
    linea1->setFont(grande);
    linea2->setFont(grande);

    auto* textos = new QVBoxLayout;
    textos->addStretch();
    textos->addWidget(linea1);
    textos->addWidget(linea2);
    textos->addStretch();
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(24, 24, 32, 24);
    fila->setSpacing(24);
    fila->addWidget(lugar, 0, Qt::AlignVCenter);
    fila->addLayout(textos);

    // Outside the window's visible part: the code is typed without being seen. Nothing may reach
    // it but keys, so no pasting or dropping either.
    EditPsw = new QLineEdit(this);
    EditPsw->setObjectName(QStringLiteral("EditPsw"));
    EditPsw->setEchoMode(QLineEdit::Password);
    EditPsw->setMaxLength(60);
    EditPsw->setContextMenuPolicy(Qt::NoContextMenu);
    EditPsw->setAcceptDrops(false);
    EditPsw->setAttribute(Qt::WA_InputMethodEnabled, false);
    EditPsw->setGeometry(-1000, -1000, 100, 24);
    EditPsw->installEventFilter(this);
    setFocusProxy(EditPsw);

    TmImg.setInterval(tiempos().imagen);
    TmOk.setInterval(tiempos().aprobado);
    TmOk.setSingleShot(true);
    TmLimitOut.setInterval(tiempos().limite);
    TmLimitOut.setSingleShot(true);
    // TmImg keeps repeating, but a tick acts only while the refused picture is up. Bringing the
    // waiting one back also reopens the keyboard, since eventFilter drops keys while the refused
    // one is shown.
    connect(&TmImg, &QTimer::timeout, this, [this] {
        if (!ImgNoOk->isHidden() && ImgEspera->isHidden() && ImgOk->isHidden())
            mostrarImagen(ImgEspera);
    });
    connect(&TmOk, &QTimer::timeout, this, &QDialog::accept);
    connect(&TmLimitOut, &QTimer::timeout, this, &QDialog::reject);
    TmImg.start();
    TmLimitOut.start();
}

// Restarting TmImg gives the new picture a full interval. Without it, a refusal 1400 ms into a
// running period would be gone after 100 ms.
void TFrmDlgSupervisarAccion::mostrarImagen(TImagenSupervision* imagen)
{
    ImgEspera->hide();
    ImgOk->hide();
    ImgNoOk->hide();
    TmImg.stop();
    imagen->show();
    TmImg.start();
}

void TFrmDlgSupervisarAccion::verificarCodigo()
{
    const QString codigo = EditPsw->text();
    // Enter on an empty box costs no try.
    if (codigo.isEmpty())
        return;
    IsUsrTmp = GetIdUsuarioSupervisor(codigo);
    // 0 means refused from here on, so the session user's own code costs a try like any wrong one.
    if (IsUsrTmp != 0 && IsUsrTmp == UsuarioActivo.IdUsuario)
        IsUsrTmp = 0;
    EditPsw->clear();
    if (iTry > CTries) {
        mostrarImagen(ImgNoOk);
        reject();
        return;
    }
    if (IsUsrTmp != 0) {
        ++iTry;
        mostrarImagen(ImgOk);
        // The limit stops first: a code accepted at second 19 needs 2 more seconds for its picture
        // and would otherwise be rejected at second 20.
        TmLimitOut.stop();
        TmOk.start();
        return;
    }
    mostrarImagen(ImgNoOk);
    // iTry runs 1, 2, 3: the first two refusals raise it and leave the dialog open, the third
    // finds it equal to CTries and rejects.
    if (iTry != CTries)
        ++iTry;
    else
        reject();
}

// Returning true swallows an event before the box sees it. The order matters: Escape is tested
// before the blocked state, so it can still close the dialog while a refused or approved picture
// is up.
bool TFrmDlgSupervisarAccion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != EditPsw)
        return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::InputMethod)
        return true;
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);

    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Once approved the answer is fixed; while refused the keys are lost on purpose.
    if (!ImgNoOk->isHidden() || TmOk.isActive())
        return true;
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        verificarCodigo();
        return true;
    }
    if (tecla->key() == Qt::Key_Backspace && tecla->modifiers() == Qt::NoModifier)
        return false;
    // Shortcuts such as Ctrl+V are swallowed here, and so is Tab, which would take the focus out
    // of the box.
    const bool conControl = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return conControl || !esTeclaDeCodigo(tecla->text());
}

// The box is off-screen, so the user could not click back into it after switching windows;
// activation returns the focus.
bool TFrmDlgSupervisarAccion::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate)
        EditPsw->setFocus(Qt::ActiveWindowFocusReason);
    return QDialog::event(evento);
}

void TFrmDlgSupervisarAccion::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    EditPsw->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

// Only dialogs created afterwards use the new values, because the timers copy them in the
// constructor.
void FijarTiemposSupervisarAccion(const TTiemposSupervisarAccion& t)
{
    tiempos() = t;
}

TTiemposSupervisarAccion TiemposSupervisarAccion()
{
    return tiempos();
}

bool AbrirDlgSupervisarAccion(const QString& accion)
{
    // A named local, so it lasts until the dialog has returned.
    const GuardaEnterComoTab guarda(false);
    auto* dialogo = new TFrmDlgSupervisarAccion(accion, PropietarioDialogo());
    // Escape, the third refusal and the time limit all go through reject and come back as false.
    return EjecutarYLiberar(dialogo, [](int) {}) == mrOk;
}

void RegistrarDlgSupervisarAccion()
{
    GanchosAccionesUsuario::abrirDlgSupervisarAccion
        = [](const QString& accion) { return AbrirDlgSupervisarAccion(accion); };
}
