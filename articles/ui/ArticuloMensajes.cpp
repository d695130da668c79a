/*
 * Shows the notes of one article, one at a time, in a modal dialog that can also add, edit and
 * delete them. The notes are read into a list, and a position and a mode say what is on screen;
 * actions change these and call mostrar(), which derives the title, text and enabled buttons from
 * them. New and edited text is written only on accepting, which then closes the dialog, while a
 * deletion is carried out at once and the list is read again.
 */
#include "ArticuloMensajes.h"

#include "ArticulosMensajes.h"
#include "GanchosDialogos.h"
#include "qmkAppMessage.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// While a note is being written or edited, the navigation, new, edit and delete buttons are
// disabled, so m_posicion still points at the edited note when aceptar() saves it.
class TFrmArticuloMensajes : public QDialog {
public:
    explicit TFrmArticuloMensajes(int idArticulo)
        : m_idArticulo(idArticulo)
        , m_fecha(new QLabel(this))
        , m_cantidad(new QLabel(this))
        , m_grupo(new QGroupBox(this))
        , m_texto(new QPlainTextEdit(m_grupo))
        , m_nuevo(new QPushButton(QStringLiteral("&Nuevo"), this))
        , m_edita(new QPushButton(QStringLiteral("&Edita"), this))
        , m_elimina(new QPushButton(QStringLiteral("&Elimina"), this))
        , m_aceptar(new QPushButton(QStringLiteral("&Aceptar [F2]"), this))
        , m_cancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
    {
        setObjectName(QStringLiteral("FrmArticuloMensajes"));
        setWindowTitle(QStringLiteral("Notas Artículo"));
        m_fecha->setObjectName(QStringLiteral("LblFecha"));
        m_cantidad->setObjectName(QStringLiteral("LblCantidad"));
        m_grupo->setObjectName(QStringLiteral("GrpMensaje"));
        m_texto->setObjectName(QStringLiteral("MemMensaje"));
        // Tab moves on to the next control instead of inserting a tab character in the note.
        m_texto->setTabChangesFocus(true);

        auto* arriba = new QHBoxLayout;
        arriba->addWidget(new QLabel(QStringLiteral("Fecha :"), this));
        arriba->addWidget(m_fecha);
        arriba->addStretch(1);
        arriba->addWidget(m_cantidad);
        auto* enGrupo = new QVBoxLayout(m_grupo);
        enGrupo->addWidget(m_texto);
        auto* navegacion = new QHBoxLayout;
        // In paso, -1 and 1 move by one note, while -2 and 2 are codes for the first and the last
        // note, not distances; mover() decodes them.
        const struct {
            const char* nombre;
            const char* texto;
            const char* ayuda;
            int paso;
        } botones[] = { { "BtnPrimero", "|<", "Primer mensaje", -2 }, { "BtnAnterior", "<", "Mensaje anterior", -1 },
            { "BtnSiguiente", ">", "Mensaje siguiente", 1 }, { "BtnUltimo", ">|", "Último mensaje", 2 } };
        for (const auto& b : botones) {
            auto* boton = new QPushButton(QString::fromUtf8(b.texto), this);
            boton->setObjectName(QLatin1String(b.nombre));
            boton->setToolTip(QString::fromUtf8(b.ayuda));
            boton->setAutoDefault(false);
            boton->setFixedWidth(40);
            navegacion->addWidget(boton);
            m_navegacion << boton;
            // Copied so that the lambda holds its own value: the array is local to the constructor
            // and is gone by the time a button is clicked.
            const int paso = b.paso;
            connect(boton, &QPushButton::clicked, this, [this, paso] { mover(paso); });
        }
        navegacion->addStretch(1);
        for (QPushButton* b : { m_nuevo, m_edita, m_elimina })
            navegacion->addWidget(b);
        auto* cierre = new QHBoxLayout;
        cierre->addStretch(1);
        cierre->addWidget(m_aceptar);
        cierre->addWidget(m_cancelar);
        auto* principal = new QVBoxLayout(this);
        principal->addLayout(arriba);
        principal->addWidget(m_grupo, 1);
        principal->addLayout(navegacion);
        principal->addLayout(cierre);
        for (QPushButton* b : { m_nuevo, m_edita, m_elimina, m_aceptar, m_cancelar })
            b->setAutoDefault(false);

        connect(m_nuevo, &QPushButton::clicked, this, [this] { nuevo(); });
        connect(m_edita, &QPushButton::clicked, this, [this] { edita(); });
        connect(m_elimina, &QPushButton::clicked, this, [this] { elimina(); });
        connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
        recargar();
        resize(520, 360);
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            aceptar();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    enum class Modo { Navegando, Nuevo, Editando };

    // Drops any unsaved mode and stands on the last note read: five notes give position 4, none
    // gives -1, which mostrar() handles without indexing the list.
    void recargar()
    {
        m_mensajes = LeerMensajesArticulo(m_idArticulo);
        m_modo = Modo::Navegando;
        m_posicion = int(m_mensajes.size()) - 1;
        mostrar();
    }

    // Redraws everything from the mode, the list and the position, so it has to be called after
    // any change to them.
    void mostrar()
    {
        const int cantidad = int(m_mensajes.size());
        m_cantidad->setText(cantidad == 0 ? QStringLiteral("No Posee Notas ")
                                          : QStringLiteral("Posee ") + QString::number(cantidad) + QStringLiteral(" Notas"));
        const bool navegando = m_modo == Modo::Navegando;
        // Tested before the empty list, so that the first note of an article can be written. The
        // text is left alone here because nuevo() has already cleared it.
        if (m_modo == Modo::Nuevo) {
            m_grupo->setTitle(QStringLiteral("Mensajes Nuevo"));
            m_fecha->setText(GanchosDialogos::FechaServidor().toString(QStringLiteral("dd/MM/yyyy")));
        } else if (cantidad == 0) {
            m_grupo->setTitle(QStringLiteral("Sin mensajes"));
            m_fecha->clear();
            m_texto->clear();
        } else {
            // The list is not empty here, so m_posicion is a valid index. The title counts from 1:
            // position 4 of five notes reads "Mensaje 5 de 5".
            const TRArticuloMensaje& m = m_mensajes.at(m_posicion);
            m_grupo->setTitle(QStringLiteral("Mensaje ") + QString::number(m_posicion + 1) + QStringLiteral(" de ")
                + QString::number(cantidad));
            m_fecha->setText(m.Fecha.toString(QStringLiteral("dd/MM/yyyy")));
            // When editing starts the note is already on screen from navigation; setting it again
            // would overwrite what the editor holds.
            if (navegando)
                m_texto->setPlainText(m.Mensaje);
        }
        m_texto->setReadOnly(navegando);
        m_nuevo->setEnabled(navegando);
        m_edita->setEnabled(navegando && cantidad > 0);
        m_elimina->setEnabled(navegando && cantidad > 0);
        // Moving needs at least two notes; with a single one all four buttons are disabled.
        for (QPushButton* b : m_navegacion)
            b->setEnabled(navegando && cantidad > 1);
    }

    void mover(int paso)
    {
        // The empty check also protects the clamp below: with no notes ultimo would be -1, and
        // std::clamp is undefined when the upper limit is under the lower one.
        if (m_modo != Modo::Navegando || m_mensajes.isEmpty())
            return;
        const int ultimo = int(m_mensajes.size()) - 1;
        // Single steps stop at the ends and do not wrap: with five notes, a step of 1 from
        // position 4 gives clamp(5, 0, 4), which stays at 4.
        m_posicion = paso == -2 ? 0 : paso == 2 ? ultimo : std::clamp(m_posicion + paso, 0, ultimo);
        mostrar();
    }

    void nuevo()
    {
        // The mode has to be set before mostrar(), which makes the editor writable and disables
        // the other actions. There is no way back to navigation from here: accepting or cancelling
        // closes the dialog.
        m_modo = Modo::Nuevo;
        m_texto->clear();
        mostrar();
        m_texto->setFocus();
    }

    void edita()
    {
        if (m_mensajes.isEmpty())
            return;
        m_modo = Modo::Editando;
        mostrar();
        m_texto->moveCursor(QTextCursor::End);
        m_texto->setFocus();
    }

    void elimina()
    {
        if (m_mensajes.isEmpty() || !ConfirmaSiNo(QStringLiteral("Eliminar Mensaje?")))
            return;
        // Takes effect at once, so Cancelar does not bring the note back. The reload then stands
        // on the last remaining note, not on the neighbour of the deleted one.
        EliminaMensajeArticulo(m_mensajes.at(m_posicion).IdArticuloMensaje);
        recargar();
    }

    // Saves according to the mode and closes. In plain navigation nothing is written and ok stays
    // true, so the button and F2 simply close the dialog.
    void aceptar()
    {
        const int usuario = Ganchos::IdUsuarioActivo();
        bool ok = true;
        // An insert returning 0 counts as failed, which keeps the dialog open with the text still
        // in it.
        if (m_modo == Modo::Nuevo)
            ok = InsertaMensajeArticulo(m_idArticulo, m_texto->toPlainText(), usuario) != 0;
        else if (m_modo == Modo::Editando)
            ok = ActualizaMensajeArticulo(m_mensajes.at(m_posicion).IdArticuloMensaje, m_texto->toPlainText(), usuario);
        // A note that could not be stored stays on the screen.
        if (ok)
            accept();
    }

    int m_idArticulo;
    QList<TRArticuloMensaje> m_mensajes;
    // Index in m_mensajes of the note on screen, or -1 when there are none.
    int m_posicion = -1;
    Modo m_modo = Modo::Navegando;
    QLabel* m_fecha;
    QLabel* m_cantidad;
    QGroupBox* m_grupo;
    QPlainTextEdit* m_texto;
    // The four movement buttons, kept together because they are enabled and disabled as one.
    QList<QPushButton*> m_navegacion;
    QPushButton* m_nuevo;
    QPushButton* m_edita;
    QPushButton* m_elimina;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
};

} // namespace

void AbrirArticuloMensajes(int IdArticulo)
{
    // Declared before the form, so it is in force during the whole exec() and is destroyed after
    // the form.
    GuardaEnterComoTab enterComoTab(false);
    TFrmArticuloMensajes form(IdArticulo);
    // The modal result is not passed on, so the caller cannot tell whether a note changed.
    form.exec();
}
