#include "EmpresasEMails.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "MailCuentas.h"
#include "TAppMsg.h"
#include "qmkMensajes.h"

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

class TFrmEmpresasEMails : public DialogoBase {
public:
    TFrmEmpresasEMails(const QString& titulo, const QStringList& direcciones)
        : DialogoBase(PropietarioDialogo(), true)
    {
        setObjectName(QStringLiteral("FrmEmpresasEMails"));
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Muestra Empresas") : titulo);
        m_grilla = new QTableWidget(int(direcciones.size()), 1, this);
        m_grilla->setObjectName(QStringLiteral("GrillaEMails"));
        m_grilla->setHorizontalHeaderLabels({ QStringLiteral("E-Mails") });
        m_grilla->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_grilla->verticalHeader()->hide();
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        for (int i = 0; i < direcciones.size(); ++i)
            m_grilla->setItem(i, 0, new QTableWidgetItem(direcciones[i]));
        if (!direcciones.isEmpty())
            m_grilla->setCurrentCell(0, 0);
        connect(m_grilla, &QTableWidget::cellDoubleClicked, this, [this] { intentarAceptar(); });
        m_cuerpo->addWidget(m_grilla);
        m_cuerpo->addLayout(m_filaBotones);
        resize(420, 240);
    }

    QString elegida() const
    {
        const QTableWidgetItem* i = m_grilla->currentItem();
        return i ? i->text() : QString();
    }

protected:
    bool validar() override { return !elegida().isEmpty(); }

private:
    QTableWidget* m_grilla;
};

QPointer<TFrmEmpresasEMails> g_abierto;

} // namespace

int AbrirEmpresasEMails(const QString& titulo, qint64 idEmpresa, QString& email)
{
    if (g_abierto) {
        MsjInfo(QStringLiteral("El formulario Muestra de Empresas, ya se encuentra abierto"));
        return mrNone;
    }
    if (idEmpresa == 0)
        return mrNone;
    auto* f = new TFrmEmpresasEMails(titulo, EMailsEmpresa(idEmpresa));
    g_abierto = f;
    if (DtMod)
        AjustarFormASkin(f, DtMod->EntidadTexto(QStringLiteral("Skin")));
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado == mrOk)
            email = f->elegida();
    });
}
