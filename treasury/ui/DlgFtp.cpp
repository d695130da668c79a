#include "DlgFtp.h"

#include "DlgComun.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>

namespace {

class TFrmDlgFtp : public DialogoBase {
public:
    TFrmDlgFtp(const QString& titulo, const TRFtp& r, bool sinTLS)
        : DialogoBase(PropietarioDialogo(), true)
    {
        setObjectName(QStringLiteral("FrmDlgFtp"));
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("FTP") : titulo);
        auto* f = new QFormLayout;
        m_servidor = edit("EdtServer", r.Server, 80);
        m_puerto = edit("EdtPuerto", r.Port == 0 ? QString() : QString::number(r.Port), 5);
        m_puerto->setValidator(new QIntValidator(0, 65535, m_puerto));
        m_usuario = edit("EdtUsuario", r.User, 40);
        m_clave = edit("EdtPassword", r.Psw, 40);
        m_clave->setEchoMode(QLineEdit::Password);
        m_sinTLS = new QCheckBox(QStringLiteral("Conexión sin cifrar (FTP sin TLS)"), this);
        m_sinTLS->setObjectName(QStringLiteral("ChkSinTLS"));
        m_sinTLS->setChecked(sinTLS);
        f->addRow(QStringLiteral("Server :"), m_servidor);
        f->addRow(QStringLiteral("Puerto :"), m_puerto);
        f->addRow(QStringLiteral("Usuario :"), m_usuario);
        f->addRow(QStringLiteral("Password :"), m_clave);
        f->addRow(QString(), m_sinTLS);
        m_cuerpo->addLayout(f);
        m_cuerpo->addLayout(m_filaBotones);
        m_servidor->setMinimumWidth(280);
    }

    void volcar(TRFtp& r, bool& sinTLS) const
    {
        r.Server = m_servidor->text().trimmed().left(80);
        r.Port = quint16(m_puerto->text().toUInt());
        r.User = m_usuario->text().left(40);
        r.Psw = m_clave->text().left(40);
        sinTLS = m_sinTLS->isChecked();
    }

protected:
    bool validar() override
    {
        if (m_servidor->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe especificar una Servidor."));
            m_servidor->setFocus();
            return false;
        }
        if (m_puerto->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe especificar un Puerto."));
            m_puerto->setFocus();
            return false;
        }
        return true;
    }

private:
    QLineEdit* edit(const char* nombre, const QString& texto, int largo)
    {
        auto* e = new QLineEdit(texto, this);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(largo);
        return e;
    }

    QLineEdit* m_servidor;
    QLineEdit* m_puerto;
    QLineEdit* m_usuario;
    QLineEdit* m_clave;
    QCheckBox* m_sinTLS;
};

} // namespace

int AbrirDlgFtp(const QString& titulo, TRFtp& r, bool& sinTLS)
{
    GuardaEnterComoTab enter(true);
    auto* d = new TFrmDlgFtp(titulo, r, sinTLS);
    return EjecutarYLiberar(d, [&](int resultado) {
        if (resultado == mrOk)
            d->volcar(r, sinTLS);
    });
}
