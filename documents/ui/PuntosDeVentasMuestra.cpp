#include "PuntosDeVentasMuestra.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtModComprobantesListas.h"
#include "qmkDBGrid.h"
#include "qmkString.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace {

class TFrmPuntosDeVentasMuestra : public DialogoBase {
public:
    explicit TFrmPuntosDeVentasMuestra(QSqlQueryModel* ptosVta)
        : DialogoBase(PropietarioDialogo(), true)
        , m_ptosVta(ptosVta)
    {
        setObjectName(QStringLiteral("FrmPuntosDeVentasMuestra"));
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(QStringLiteral("Puntos de ventas disponibles"));
        m_ptosVta->setParent(this);
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("cxGridPtosVtas"));
        m_cuerpo->insertWidget(0, m_grilla, 1);
        RegistrarGrilla(m_grilla, false, m_ptosVta);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setTabKeyNavigation(false);

        const QStringList campos { QStringLiteral("NroPtoVta"), QStringLiteral("Descripcion"),
            QStringLiteral("Metodo") };
        const QStringList titulos { QStringLiteral("Número"), QStringLiteral("Descripción"),
            QStringLiteral("Método") };
        const int anchos[] = { 70, 260, 260 };
        const QSqlRecord r = m_ptosVta->record();
        for (int c = 0; c < r.count(); ++c)
            m_grilla->setColumnHidden(c, !campos.contains(r.fieldName(c)));
        for (int i = 0; i < campos.size(); ++i) {
            const int c = r.indexOf(campos.at(i));
            if (c < 0)
                continue;
            m_grilla->model()->setHeaderData(c, Qt::Horizontal, titulos.at(i));
            m_grilla->setColumnWidth(c, anchos[i]);
        }
        // The columns in the order the user reads them, whatever the table's order.
        for (int i = 0; i < campos.size(); ++i) {
            const int c = r.indexOf(campos.at(i));
            if (c >= 0)
                m_grilla->horizontalHeader()->moveSection(m_grilla->horizontalHeader()->visualIndex(c), i);
        }
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_grilla->setMinimumSize(640, 240);
        connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this] { intentarAceptar(); });

        // The first row by number, never the caller's current point of sale.
        const QModelIndex primera = m_grilla->model()->index(0, r.indexOf(campos.at(0)));
        m_grilla->setCurrentIndex(primera);
        m_grilla->setFocus();
        adjustSize();
        BotonesAlFinal(this);
    }

    quint16 idPtoVta() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return 0;
        const int fila = static_cast<QSortFilterProxyModel*>(m_grilla->model())->mapToSource(i).row();
        return quint16(m_ptosVta->record(fila).value(QStringLiteral("Id_PtoVta")).toUInt());
    }

    ~TFrmPuntosDeVentasMuestra() override { LiberarGrilla(m_grilla); }

protected:
    bool validar() override { return m_grilla->currentIndex().isValid(); }

private:
    QSqlQueryModel* m_ptosVta;
    QTableView* m_grilla;
};

int mostrar(quint16& idPtoVta, const std::function<bool(QSqlQueryModel*)>& abrir)
{
    idPtoVta = 0;
    auto* ptosVta = new QSqlQueryModel;
    abrir(ptosVta);
    while (ptosVta->canFetchMore())
        ptosVta->fetchMore();
    if (ptosVta->rowCount() == 0) {
        delete ptosVta;
        MsjInfo(QStringLiteral("No se encuentran puntos de ventas disponibles."));
        return mrNone;
    }
    auto* dlg = new TFrmPuntosDeVentasMuestra(ptosVta);
    CentrarEnVentanaPrincipal(dlg);
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r == mrOk)
            idPtoVta = dlg->idPtoVta();
    });
}

} // namespace

int AbrirPuntosDeVentasMuestra(const Conjunto256& Clases, quint16& IdPtoVta, qint64 IdEntidad)
{
    return mostrar(
        IdPtoVta, [&](QSqlQueryModel* m) { return AbrirPuntosDeVentasEntidad(m, Clases, IdEntidad); });
}

int SeleccionaPuntosDeVentas(const QString& Lista, quint16& IdPtoVta)
{
    IdPtoVta = 0;
    if (ListaIds(Lista).isEmpty())
        return mrNone;
    return mostrar(IdPtoVta, [&](QSqlQueryModel* m) { return AbrirPuntosDeVentasLista(m, Lista); });
}
