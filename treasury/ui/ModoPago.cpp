#include "ModoPago.h"

#include "DlgComun.h"
#include "DtModDivisas.h"
#include "EditImporte.h"
#include "qmkAppMessage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

class TFrmModoPago final : public QDialog {
public:
    explicit TFrmModoPago(const Conjunto256& permitidos)
        : QDialog(PropietarioDialogo())
        , m_enterComoTab(false)
    {
        setObjectName(QStringLiteral("FrmModoPago"));
        setWindowTitle(QStringLiteral("Seleccione forma de pago"));
        // Neither a close box nor Esc: the document being saved needs a mode.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        auto* fila = new QHBoxLayout(this);
        m_ctaCte = boton(QStringLiteral("Total a C&uenta Corriente [F2]"), "BitBtnXPCtaCte", 2);
        m_combinado = boton(QStringLiteral("Pago Com&binado [F3]"), "BitBtnXPCombinado", 4);
        m_contado = boton(QStringLiteral("Pago Total C&ontado en ") + NombreDivisa(DivisaSucursal())
                + QStringLiteral(" [F4]"),
            "BitBtnXPContado", 1);
        const bool todos = permitidos.estaVacio();
        m_ctaCte->setEnabled(todos || permitidos.contiene(2));
        m_combinado->setEnabled(todos || permitidos.contiene(4) || permitidos.contiene(5));
        m_contado->setEnabled(todos || permitidos.contiene(1));
        for (QPushButton* b : { m_ctaCte, m_combinado, m_contado })
            fila->addWidget(b);
    }

    quint8 TCp = 0;

    void reject() override { }

protected:
    void showEvent(QShowEvent* evento) override
    {
        QDialog::showEvent(evento);
        QTimer::singleShot(0, this, [this] { activar(); });
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->modifiers() == Qt::NoModifier) {
            QPushButton* b = nullptr;
            switch (evento->key()) {
            case Qt::Key_F2:
                b = m_ctaCte;
                break;
            case Qt::Key_F3:
                b = m_combinado;
                break;
            case Qt::Key_F4:
                b = m_contado;
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                b = qobject_cast<QPushButton*>(focusWidget());
                break;
            default:
                break;
            }
            if (b) {
                if (b->isEnabled())
                    b->click();
                return;
            }
        }
        QDialog::keyPressEvent(evento);
    }

private:
    QPushButton* boton(const QString& texto, const char* nombre, quint8 tipo)
    {
        QPushButton* b = NuevoBoton(this, texto, nombre);
        b->setMinimumHeight(48);
        connect(b, &QPushButton::clicked, this, [this, tipo] {
            TCp = tipo;
            accept();
        });
        return b;
    }

    void activar()
    {
        if (m_ctaCte->isEnabled() && m_combinado->isEnabled() && m_contado->isEnabled())
            m_ctaCte->setFocus();
        else if (!m_ctaCte->isEnabled() && m_contado->isEnabled())
            m_contado->setFocus();
    }

    GuardaEnterComoTab m_enterComoTab;
    QPushButton* m_ctaCte;
    QPushButton* m_combinado;
    QPushButton* m_contado;
};

} // namespace

quint8 AbrirModoPago(const Conjunto256& permitidos)
{
    auto* dlg = new TFrmModoPago(permitidos);
    CentrarEnVentanaPrincipal(dlg);
    QPointer<TFrmModoPago> d = dlg;
    dlg->exec();
    if (!d)
        return 0;
    const quint8 tcp = dlg->TCp;
    delete dlg;
    return tcp;
}
