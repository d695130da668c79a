/*
 * Lets the user pick a withholding regime and shows its rate and minimum, with the scale table
 * below for reference. One query model feeds the drop-down and the other the grid; the selected
 * index is also the row of the first model, from which mostrarRegimen and idRegimen read. The grid
 * is registered in the constructor and released in the destructor. The caller receives the modal
 * result and, through the reference, the chosen id.
 */
#include "DlgRG830.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtModComprobantesListas.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Two decimals with a point whatever the locale: 1234.5 gives "1234.50", and a null value gives
// "0.00".
QString importe(const QVariant& v)
{
    return QString::number(v.toDouble(), 'f', 2);
}

class TFrmDlgRG830 : public DialogoBase {
public:
    explicit TFrmDlgRG830(const QString& caption)
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmDlgRG830"));
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(caption.isEmpty() ? QStringLiteral("Seleccione RG830") : caption);
        AplicarSkinEntidad(this);
        m_regimenes = new QSqlQueryModel(this);
        m_escala = new QSqlQueryModel(this);

        auto* campos = new QFormLayout;
        m_cuerpo->insertLayout(0, campos);
        m_conceptos = new QComboBox(this);
        m_conceptos->setObjectName(QStringLiteral("CboConceptos"));
        m_conceptos->setMinimumWidth(460);
        // Keeps long descriptions from stretching the dialog to their full width.
        m_conceptos->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        campos->addRow(QStringLiteral("Conceptos de Retención"), m_conceptos);
        m_tasa = new QLineEdit(this);
        m_tasa->setObjectName(QStringLiteral("EdtTasa"));
        m_tasa->setMaximumWidth(120);
        campos->addRow(QStringLiteral("Tasa :"), m_tasa);
        m_minimo = new QLineEdit(this);
        m_minimo->setObjectName(QStringLiteral("EdtMinimo"));
        m_minimo->setReadOnly(true);
        m_minimo->setFocusPolicy(Qt::NoFocus);
        m_minimo->setMaximumWidth(120);
        campos->addRow(QStringLiteral("Mínimo no Imponible :"), m_minimo);

        auto* grupo = new QGroupBox(QStringLiteral("Escala"), this);
        auto* cajaEscala = new QVBoxLayout(grupo);
        m_grilla = new QTableView(grupo);
        m_grilla->setObjectName(QStringLiteral("cxGridEscala"));
        cajaEscala->addWidget(m_grilla);
        // Position 1 lies between the fields and the buttons, and the stretch of 1 gives the scale
        // the spare height.
        m_cuerpo->insertWidget(1, grupo, 1);

        AbrirRegimenesRG830(m_regimenes);
        LlenarCombo(m_conceptos, m_regimenes, QStringLiteral("CodDesc"));
        AbrirEscalaRG830(m_escala);
        RegistrarGrilla(m_grilla, false, m_escala);
        m_grilla->setTabKeyNavigation(false);
        m_grilla->setFocusPolicy(Qt::NoFocus);
        // The two lists go in pairs by position, so a column added to one needs its title at the
        // same place in the other: "Porc" at index 3 is headed "Porc.".
        const QStringList campos5 { QStringLiteral("ImportesDesde"), QStringLiteral("ImportesHasta"),
            QStringLiteral("Fijo"), QStringLiteral("Porc"), QStringLiteral("Excedente") };
        const QStringList titulos { QStringLiteral("Desde"), QStringLiteral("Hasta"), QStringLiteral("Fijo"),
            QStringLiteral("Porc."), QStringLiteral("Excedente") };
        // The record describes the columns even when the scale has no rows, but the query must
        // already be open.
        const QSqlRecord r = m_escala->record();
        for (int c = 0; c < r.count(); ++c) {
            const int i = campos5.indexOf(r.fieldName(c));
            // A column of the query that is not in the list is hidden instead of being shown under
            // its field name.
            m_grilla->setColumnHidden(c, i < 0);
            if (i >= 0) {
                m_escala->setHeaderData(c, Qt::Horizontal, titulos.at(i));
                m_grilla->setColumnWidth(c, 95);
            }
        }
        m_grilla->setMinimumSize(520, 200);

        connect(m_conceptos, &QComboBox::currentIndexChanged, this, [this](int f) { mostrarRegimen(f); });
        m_conceptos->setCurrentIndex(m_regimenes->rowCount() > 0 ? 0 : -1);
        // Adding the first entry already selects index 0, so setting it again emits no signal;
        // without this direct call the rate and minimum would start empty.
        mostrarRegimen(m_conceptos->currentIndex());
        m_conceptos->setFocus();
        adjustSize();
        BotonesAlFinal(this);
    }

    // The grid still exists at this point, because Qt deletes child widgets later, in the base
    // class destructor.
    ~TFrmDlgRG830() override { LiberarGrilla(m_grilla); }

    int idRegimen() const
    {
        const int f = m_conceptos->currentIndex();
        // 0 stands for no regime selected.
        return f < 0 ? 0 : m_regimenes->record(f).value(QStringLiteral("Id_RetGanRG830")).toInt();
    }

protected:
    // Without a selected regime, for instance when the list is empty, the dialog cannot be
    // accepted.
    bool validar() override { return m_conceptos->currentIndex() >= 0; }

private:
    // Shows the figures of one row; a negative row clears both boxes, so none are left over from
    // another regime.
    void mostrarRegimen(int fila)
    {
        if (fila < 0) {
            m_tasa->clear();
            m_minimo->clear();
            return;
        }
        const QSqlRecord r = m_regimenes->record(fila);
        m_tasa->setText(importe(r.value(QStringLiteral("PorcInscriptos"))));
        m_minimo->setText(importe(r.value(QStringLiteral("ImporteMinimo"))));
    }

    QSqlQueryModel* m_regimenes;
    QSqlQueryModel* m_escala;
    QComboBox* m_conceptos;
    QLineEdit* m_tasa;
    QLineEdit* m_minimo;
    QTableView* m_grilla;
};

} // namespace

int AbrirDlgRG830(const QString& Caption, int& IdRetGanRG830)
{
    // Cleared before the dialog opens, so any result other than OK leaves 0 and not the caller's
    // earlier id.
    IdRetGanRG830 = 0;
    GuardaEnterComoTab enterComoTab(true);
    auto* dlg = new TFrmDlgRG830(Caption);
    CentrarEnVentanaPrincipal(dlg);
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r == mrOk)
            IdRetGanRG830 = dlg->idRegimen();
    });
}
