#include "ClaseEmpresa.h"

#include "ClasesEmpresas.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TFrmClaseEmpresa : public DialogoBase {
public:
    TFrmClaseEmpresa(bool multiple)
        : DialogoBase(PropietarioDialogo(), true)
        , m_multiple(multiple)
        , m_modelo(new QSqlQueryModel(this))
        , m_grilla(new QTableView(this))
        , m_todas(new QCheckBox(QStringLiteral("Seleccionar todas [F10]"), this))
    {
        setWindowTitle(QStringLiteral("Clase de Empresa"));
        setToolTip(QStringLiteral("Seleccione Tipo de empresa"));
        m_grilla->setModel(m_modelo);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(
            multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
        m_grilla->verticalHeader()->setVisible(false);
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_grilla->setObjectName(QStringLiteral("GrillaClases"));
        m_cuerpo->addWidget(new QLabel(QStringLiteral("Seleccione Tipo de empresa"), this));
        m_cuerpo->addWidget(m_grilla);
        m_cuerpo->addWidget(m_todas);
        m_cuerpo->addLayout(m_filaBotones);
        m_todas->setVisible(multiple);
        connect(m_todas, &QCheckBox::toggled, this, [this](bool marcada) {
            marcada ? m_grilla->selectAll() : m_grilla->clearSelection();
            m_grilla->setFocus();
        });
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { intentarAceptar(); });
        resize(300, 420);
    }

    void abrir()
    {
        AbrirClasesEmpTMP(m_modelo);
        const int columna = m_modelo->record().indexOf(QStringLiteral("Nombre"));
        for (int c = 0; c < m_modelo->columnCount(); ++c)
            m_grilla->setColumnHidden(c, c != columna);
        m_modelo->setHeaderData(columna, Qt::Horizontal, QStringLiteral("Clases de Empresas"));
        if (m_modelo->rowCount() > 0)
            m_grilla->selectionModel()->setCurrentIndex(m_modelo->index(0, columna),
                m_multiple ? QItemSelectionModel::NoUpdate
                           : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grilla->setFocus();
    }

    SetOfClasesEmpresas elegidas() const
    {
        SetOfClasesEmpresas r;
        const auto tipo = [this](int fila) {
            const QString t = m_modelo->record(fila).value(QStringLiteral("Tipo")).toString();
            return t.isEmpty() ? 0 : int(t.at(0).unicode());
        };
        const QModelIndex actual = m_grilla->currentIndex();
        if (actual.isValid())
            r.incluir(tipo(actual.row()));
        if (m_multiple) {
            const QModelIndexList filas = m_grilla->selectionModel()->selectedRows();
            for (const QModelIndex& i : filas)
                r.incluir(tipo(i.row()));
        }
        return r;
    }

protected:
    bool validar() override { return m_grilla->currentIndex().isValid(); }

    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F10 && m_multiple) {
            m_todas->setChecked(!m_todas->isChecked());
            return;
        }
        if (evento->key() == Qt::Key_F4 && evento->modifiers().testFlag(Qt::AltModifier)) {
            reject();
            return;
        }
        DialogoBase::keyPressEvent(evento);
    }

private:
    bool m_multiple;
    QSqlQueryModel* m_modelo;
    QTableView* m_grilla;
    QCheckBox* m_todas;
};

} // namespace

int AbrirClaseEmpresa(SetOfClasesEmpresas& Clases)
{
    GuardaEnterComoTab enterComoTab(false);
    const bool multiple = ConjuntoEsUnico(Clases) && Clases.contiene('*');
    auto* form = new TFrmClaseEmpresa(multiple);
    if (DtMod)
        AjustarFormASkin(form, DtMod->EntidadTexto(QStringLiteral("Skin")));
    CreaClasesEmpTMP(Clases);
    form->abrir();
    return EjecutarYLiberar(form, [&](int resultado) {
        if (resultado == mrOk)
            Clases = form->elegidas();
    });
}
