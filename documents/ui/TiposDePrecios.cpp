#include "TiposDePrecios.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesListas.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TFrmTiposDePrecios : public DialogoBase {
public:
    TFrmTiposDePrecios()
        : DialogoBase(PropietarioDialogo(), true)
    {
        setObjectName(QStringLiteral("FrmTiposDePrecios"));
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(QStringLiteral("Tipo de Precios"));
        m_tipos = new QSqlQueryModel(this);
        AbrirTiposDePreciosUsuario(m_tipos);
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("cxGridTiposDePrecios"));
        m_cuerpo->insertWidget(0, m_grilla, 1);
        RegistrarGrilla(m_grilla, false, m_tipos);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setTabKeyNavigation(false);
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        const int nombre = m_tipos->record().indexOf(QStringLiteral("Nombre"));
        for (int c = 0; c < m_tipos->columnCount(); ++c)
            m_grilla->setColumnHidden(c, c != nombre);
        m_tipos->setHeaderData(nombre, Qt::Horizontal, QStringLiteral("Tipo de Precio"));
        m_grilla->setMinimumSize(240, 220);
        connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this] { intentarAceptar(); });

        const quint8 enUso = DtMod ? DtMod->TipoPrecioActual() : 0;
        const int fila = qMax(0, FilaDeValor(m_tipos, QStringLiteral("Tipo"), enUso));
        if (m_tipos->rowCount() > 0)
            m_grilla->setCurrentIndex(m_grilla->model()->index(fila, nombre));
        m_grilla->setFocus();
        adjustSize();
        BotonesAlFinal(this);
    }

    ~TFrmTiposDePrecios() override { LiberarGrilla(m_grilla); }

    quint8 tipo() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        const int fila = static_cast<QSortFilterProxyModel*>(m_grilla->model())->mapToSource(i).row();
        return quint8(m_tipos->record(fila).value(QStringLiteral("Tipo")).toUInt());
    }

protected:
    bool validar() override { return m_grilla->currentIndex().isValid(); }

private:
    QSqlQueryModel* m_tipos;
    QTableView* m_grilla;
};

} // namespace

int AbrirTiposDePrecios(quint8& Tipo)
{
    // Enter confirms here, so it must not move the focus.
    GuardaEnterComoTab enterComoTab(false);
    auto* dlg = new TFrmTiposDePrecios;
    CentrarEnVentanaPrincipal(dlg);
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r != mrOk)
            return;
        Tipo = dlg->tipo();
        if (DtMod)
            DtMod->UbicarTipoPrecio(Tipo);
    });
}
