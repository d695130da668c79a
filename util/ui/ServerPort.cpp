#include "ServerPort.h"

#include "DlgComun.h"
#include "GanchosDialogos.h"
#include "qmkMensajes.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

class TFrmServerPort : public DialogoBase {
public:
    TFrmServerPort()
        : DialogoBase(nullptr, false)
    {
        setWindowTitle(QStringLiteral("Default Server Port"));
        EditServer = new QLineEdit(this);
        EditServer->setObjectName(QStringLiteral("EditServer"));
        EditServer->setMaxLength(40);
        EditServer->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-._0-9a-z]*")), EditServer));
        EditPort = new QLineEdit(this);
        EditPort->setObjectName(QStringLiteral("EditPort"));
        EditPort->setMaxLength(20);
        EditPort->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditPort));
        auto* campos = new QFormLayout;
        campos->addRow(QStringLiteral("Servidor  :"), EditServer);
        campos->addRow(QStringLiteral("Puerto  :"), EditPort);
        m_cuerpo->addLayout(campos);
        m_cuerpo->addLayout(m_filaBotones);
        setMinimumWidth(340);
        setFixedHeight(qMax(120, sizeHint().height()));
    }

    QLineEdit* EditServer;
    QLineEdit* EditPort;

    // The port as a number; false when it is missing or too long to be one.
    bool puerto(int& valor) const
    {
        bool ok = false;
        valor = EditPort->text().toInt(&ok);
        return ok;
    }

protected:
    bool validar() override
    {
        int p = 0;
        if (EditServer->text().isEmpty()) {
            MsjError(QStringLiteral("Debe especificar el Servidor."));
            EditServer->setFocus();
            return false;
        }
        if (!puerto(p)) {
            MsjError(QStringLiteral("Debe especificar el Puerto."));
            EditPort->setFocus();
            return false;
        }
        return true;
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        const int k = evento->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (focusWidget() == EditServer) {
                EditPort->setFocus();
                return;
            }
            if (focusWidget() == EditPort) {
                botonAceptar()->setFocus();
                return;
            }
        }
        DialogoBase::keyPressEvent(evento);
    }
};

} // namespace

bool AbrirServerPort()
{
    auto* f = new TFrmServerPort;
    if (GanchosDialogos::leerServidorDefecto)
        f->EditServer->setText(GanchosDialogos::leerServidorDefecto());
    if (GanchosDialogos::leerPuertoDefecto) {
        const int p = GanchosDialogos::leerPuertoDefecto();
        f->EditPort->setText(p > 0 ? QString::number(p) : QString());
    }
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado != mrOk)
            return;
        int p = 0;
        f->puerto(p);
        if (GanchosDialogos::guardarServidorDefecto)
            GanchosDialogos::guardarServidorDefecto(f->EditServer->text());
        if (GanchosDialogos::guardarPuertoDefecto)
            GanchosDialogos::guardarPuertoDefecto(p);
    }) == mrOk;
}
