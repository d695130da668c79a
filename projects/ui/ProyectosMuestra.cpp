#include "ProyectosMuestra.h"

#include "DlgFecha.h"
#include "DtMod.h"
#include "EmpresasMuestra.h"
#include "Proyectos.h"
#include "ProyectosABM.h"
#include "PuntosDeVentasMuestra.h"
#include "Registros.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPermisoAltaEmpresa = 13;

class TFrmProyectosMuestra : public QDialog {
public:
    explicit TFrmProyectosMuestra(const QString& caption)
    {
        setObjectName(QStringLiteral("FrmProyectosMuestra"));
        setWindowTitle(caption.isEmpty() ? QStringLiteral("Muestra Comprobantes") : caption);
        auto* cuerpo = new QVBoxLayout(this);
        m_grilla = new QTableWidget(0, 4, this);
        m_grilla->setObjectName(QStringLiteral("cxGrdProyectos"));
        m_grilla->setHorizontalHeaderLabels({ QStringLiteral("Fecha"), QStringLiteral("Número"),
            QStringLiteral("Cuenta"), QStringLiteral("Proyecto") });
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->hide();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        cuerpo->addWidget(m_grilla);
        auto* botones = new QHBoxLayout;
        auto* nuevo = new QPushButton(QStringLiteral("&Nuevo"), this);
        nuevo->setObjectName(QStringLiteral("JvXPBtnNuevo"));
        m_abrir = new QPushButton(QStringLiteral("&Abrir"), this);
        m_abrir->setObjectName(QStringLiteral("JvXPBtnAbrir"));
        auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->setObjectName(QStringLiteral("JvXPBtnSalir"));
        botones->addWidget(nuevo);
        botones->addWidget(m_abrir);
        botones->addStretch();
        botones->addWidget(salir);
        cuerpo->addLayout(botones);
        connect(nuevo, &QPushButton::clicked, this, [this] { JvXPBtnNuevoClick(); });
        connect(m_abrir, &QPushButton::clicked, this, [this] { abrir(); });
        connect(m_grilla, &QTableWidget::cellDoubleClicked, this, [this] { abrir(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        resize(720, 440);
        recargar();
    }

    // The only way a project is created: the customer, the date and the point of sale are asked,
    // then the project is stored and opened in its editor.
    void JvXPBtnNuevoClick()
    {
        if (!TienePermiso(kPermisoAltaEmpresa, true))
            return;
        TREmpresa cliente;
        QDate fecha = GetFechaHoraServidor().date();
        for (;;) {
            if (AbrirEmpresasMuestra(
                    QStringLiteral("Seleccione un Cliente"), EmpOrdXCodigo, false, cliente, { 'C' })
                != mrOk)
                return;
            if (ClienteTieneProyecto(cliente.IdEmpresa)) {
                MsjError(MsjClienteConProyecto(cliente));
                continue;
            }
            if (AbrirDlgFecha(QStringLiteral("Fecha de Proyecto"), fecha) != mrOk)
                return;
            quint16 idPtoVta = quint16(GetIdPtoVtaDefaultProyectos());
            if (TienePerfil({ 1 }, true))
                AbrirPuntosDeVentasMuestra({}, idPtoVta, GetIdEntidadActiva());
            TRComprobante comp;
            const TAltaProyecto r = CrearProyecto(cliente, idPtoVta, fecha, comp);
            if (r == TAltaProyecto::YaTieneProyecto) {
                // Another workstation gave the customer a project meanwhile.
                MsjError(MsjClienteConProyecto(cliente));
                continue;
            }
            if (r != TAltaProyecto::Creado)
                return;
            AbrirProyectosABM(comp.IdComprobante);
            recargar();
            return;
        }
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            abrir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void recargar()
    {
        m_proyectos = ProyectosVivos();
        m_grilla->setRowCount(int(m_proyectos.size()));
        for (int i = 0; i < m_proyectos.size(); ++i) {
            const TRProyectoLista& p = m_proyectos.at(i);
            m_grilla->setItem(i, 0, new QTableWidgetItem(p.FechaAlta.toString(QStringLiteral("dd/MM/yyyy"))));
            m_grilla->setItem(i, 1, new QTableWidgetItem(p.Numero));
            m_grilla->setItem(i, 2, new QTableWidgetItem(p.Codigo));
            m_grilla->setItem(i, 3, new QTableWidgetItem(p.Descripcion));
        }
        m_grilla->resizeColumnsToContents();
        m_abrir->setEnabled(!m_proyectos.isEmpty());
        if (!m_proyectos.isEmpty())
            m_grilla->selectRow(0);
    }

    void abrir()
    {
        const int fila = m_grilla->currentRow();
        if (fila < 0 || fila >= m_proyectos.size())
            return;
        AbrirProyectosABM(m_proyectos.at(fila).IdComp);
        recargar();
    }

    QTableWidget* m_grilla;
    QPushButton* m_abrir;
    QList<TRProyectoLista> m_proyectos;
};

QPointer<TFrmProyectosMuestra> g_abierta;

} // namespace

int AbrirProyectosMuestra(const QString& caption)
{
    if (g_abierta) {
        MsjInfo(g_abierta->windowTitle() + QStringLiteral(", ya se encuentra abierto"));
        return mrCancel;
    }
    auto* f = new TFrmProyectosMuestra(caption);
    g_abierta = f;
    const int r = f->exec() == QDialog::Accepted ? mrOk : mrCancel;
    delete f;
    return r;
}
