/*
 * Shows the balances of the bank accounts at a chosen date and opens the current account of the
 * selected one. The constructor, the date field and Enter all go through cargar(), which queries
 * only when the date has changed. verCtaCte() turns the selected grid row into a company record
 * and passes it to a hook that may be unset.
 */
#include "BancosSaldosGenerales.h"

#include "ColumnasVisibles.h"
#include "DtMod.h"
#include "DtModBancos.h"
#include "Empresas.h"
#include "GanchosOperaciones.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TFrmBancosSaldosGenerales : public QDialog {
public:
    TFrmBancosSaldosGenerales()
        : m_fecha(new QDateEdit(QDate::currentDate(), this))
        , m_grilla(new QTableView(this))
        , m_consulta(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmBancosSaldosGenerales"));
        setWindowTitle(QStringLiteral("Ctas Bancarias Saldos Generales"));
        auto* principal = new QVBoxLayout(this);
        auto* arriba = new QHBoxLayout;
        auto* etiqueta = new QLabel(QStringLiteral("Saldos Ctas. Bancarias  al   :"), this);
        m_fecha->setObjectName(QStringLiteral("EdtFecha"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        etiqueta->setBuddy(m_fecha);
        arriba->addWidget(etiqueta);
        arriba->addWidget(m_fecha);
        arriba->addStretch(1);
        principal->addLayout(arriba);
        principal->addWidget(m_grilla, 1);
        auto* botones = new QHBoxLayout;
        m_verCtaCte = new QPushButton(QStringLiteral("&VerCta.Cte"), this);
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        botones->addWidget(m_verCtaCte);
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        principal->addLayout(botones);
        // Push buttons in a QDialog are auto-default, and Enter could press one of them; here
        // Enter has to load the date.
        for (QPushButton* b : { m_verCtaCte, aceptar, cancelar })
            b->setAutoDefault(false);
        m_verCtaCte->setEnabled(bool(GanchosOperaciones::AbrirCuentaCorrienteMuestra));
        // Paired with LiberarGrilla in the destructor.
        RegistrarGrilla(m_grilla, false, m_consulta);
        m_grilla->horizontalHeader()->setStretchLastSection(true);

        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_verCtaCte, &QPushButton::clicked, this, [this] { verCtaCte(); });
        connect(m_fecha, &QDateEdit::editingFinished, this, [this] { cargar(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { verCtaCte(); });
        // m_cargada is still a null date, which differs from today, so this first load does run
        // the query.
        cargar();
        resize(720, 460);
    }
    // The destructor body runs before Qt deletes the child widgets, so the grid still exists when
    // it is released.
    ~TFrmBancosSaldosGenerales() override { LiberarGrilla(m_grilla); }

protected:
    // Enter accepts the date typed, it does not close the screen.
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
            cargar();
            return;
        }
        // Other keys keep the dialog's usual behaviour, such as Escape to cancel.
        QDialog::keyPressEvent(evento);
    }

private:
    void cargar()
    {
        // Enter and editingFinished can both arrive for one date, and this keeps the second from
        // repeating the query and losing the selected row. It also means the same date is not read
        // again while the screen stays open.
        if (m_cargada == m_fecha->date())
            return;
        m_cargada = m_fecha->date();
        AbrirBancosSaldosGenerales(m_consulta, m_cargada);
        FormateaCamposReales(*m_consulta);
        MostrarColumnas(m_grilla, m_consulta,
            { { "Codigo", "Código", 90 }, { "Nombre", "Nombre", 240 }, { "DivisaAbrev", "Divisa", 60 },
                { "SaldoActual", "Saldo a Fecha", 120 }, { "LimiteCtaCte", "Límite Cta.", 110 } });
        // Gives verCtaCte() a current row at once, without a click in the grid.
        if (m_consulta->rowCount() > 0)
            m_grilla->selectRow(0);
    }

    void verCtaCte()
    {
        const int fila = m_grilla->currentIndex().row();
        // The hook is tested here as well because a double click gets here even when the button is
        // disabled. The row is -1 when nothing is current.
        if (fila < 0 || !GanchosOperaciones::AbrirCuentaCorrienteMuestra)
            return;
        // With a companion the grid may be sorted, so a row on screen is not the same row of the
        // query. If the account in query row 7 sorts first, screen row 0 must yield record 7.
        const QSqlRecord r = CompanionDeGrilla(m_grilla) ? filaVisible(fila) : m_consulta->record(fila);
        TREmpresa e;
        // Nothing opens if the company cannot be read.
        if (LeerEmpresa(1, r.value(QStringLiteral("Id_Empresa")), e))
            GanchosOperaciones::AbrirCuentaCorrienteMuestra(e, false);
    }

    // The grid shows the rows through its companion's sorting proxy.
    QSqlRecord filaVisible(int fila) const
    {
        // Taken from the grid's own model, since mapToSource() accepts only indexes of the proxy
        // itself.
        const QModelIndex i = m_grilla->model()->index(fila, 0);
        // The companion is used without a check, so call this only when the grid has one, as
        // verCtaCte() does.
        const auto* proxy = CompanionDeGrilla(m_grilla)->proxy();
        return m_consulta->record(proxy ? proxy->mapToSource(i).row() : fila);
    }

    QDateEdit* m_fecha;
    QTableView* m_grilla;
    QSqlQueryModel* m_consulta;
    QPushButton* m_verCtaCte;
    QDate m_cargada;
};

} // namespace

int AbrirBancosSaldosGenerales()
{
    // The screen hands nothing back but how it was closed.
    TFrmBancosSaldosGenerales form;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
