#include "UsuariosPerfiles.h"

#include "DlgComun.h"
#include "PermisosUsuarios.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TFrmUsuariosPerfiles final : public QDialog {
public:
    TFrmUsuariosPerfiles()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmUsuariosPerfiles"));
        setWindowTitle(QStringLiteral("Perfiles"));
        m_modelo = new QSqlQueryModel(this);
        AbrirPerfiles(m_modelo);
        m_lista = new QTableView;
        m_lista->setObjectName(QStringLiteral("DBGrid"));
        m_lista->setModel(m_modelo);
        m_lista->setToolTip(QStringLiteral("Seleccione perfil"));
        m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
        m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_lista->verticalHeader()->hide();
        m_lista->horizontalHeader()->hide();
        m_lista->horizontalHeader()->setStretchLastSection(true);
        m_lista->hideColumn(0);
        if (m_modelo->rowCount() > 0)
            m_lista->selectRow(0);
        connect(m_lista, &QTableView::doubleClicked, this, &TFrmUsuariosPerfiles::aceptar);

        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"));
        aceptar->setDefault(true);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"));
        connect(aceptar, &QPushButton::clicked, this, &TFrmUsuariosPerfiles::aceptar);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        auto* cuerpo = new QVBoxLayout(this);
        cuerpo->addWidget(m_lista);
        cuerpo->addLayout(botones);
        resize(300, 280);
        m_lista->setFocus();
    }

    int idPerfil() const
    {
        const QModelIndex i = m_lista->currentIndex();
        return i.isValid() ? m_modelo->record(i.row()).value(QStringLiteral("Id_Perfil")).toInt() : 0;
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
    void aceptar()
    {
        if (idPerfil() != 0)
            accept();
    }

    QSqlQueryModel* m_modelo;
    QTableView* m_lista;
};

} // namespace

int ElegirPerfil(int& idPerfil)
{
    GuardaEnterComoTab enterComoTab(false);
    auto* f = new TFrmUsuariosPerfiles;
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado == mrOk)
            idPerfil = f->idPerfil();
    });
}
