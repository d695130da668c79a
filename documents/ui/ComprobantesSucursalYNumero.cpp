/*
 * Asks for a point of sale and a document number in one modal dialog. The entry function builds
 * the dialog and runs it, and on OK its callback copies the answer into the caller's references.
 * The point of sale comes from a combo over a query model or from a typed field. Only one of the
 * two widgets is created, and the null one tells the accessors and the validation which mode is in
 * force.
 */
#include "ComprobantesSucursalYNumero.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtModComprobantesListas.h"
#include "FiltroTeclas.h"
#include "qmkAppMessage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

class TFrmComprobantesSucursalYNumero : public DialogoBase {
public:
    // `numero` prefills the number in both modes; `idPtoVta` matters only in list mode, where 0
    // leaves the combo as LlenarCombo set it.
    TFrmComprobantesSucursalYNumero(bool modoLista, quint16 idPtoVta, const QString& numero)
        : DialogoBase(PropietarioDialogo(), false)
        , m_modoLista(modoLista)
    {
        setObjectName(QStringLiteral("FrmComprobantesSucursalYNumero"));
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(QStringLiteral("Comprobante"));
        m_ptosVta = new QSqlQueryModel(this);
        auto* fila = new QHBoxLayout;
        m_cuerpo->insertLayout(0, fila);
        fila->addWidget(new QLabel(QStringLiteral("Pto.Vta.:"), this));
        if (m_modoLista) {
            m_lista = new QComboBox(this);
            m_lista->setObjectName(QStringLiteral("CboPtoVta"));
            m_lista->setMinimumWidth(220);
            AbrirPuntosDeVentasConDescripcion(m_ptosVta);
            LlenarCombo(m_lista, m_ptosVta, QStringLiteral("NroYDesc"));
            if (idPtoVta != 0)
                m_lista->setCurrentIndex(FilaDeValor(m_ptosVta, QStringLiteral("Id_PtoVta"), idPtoVta));
            fila->addWidget(m_lista);
        } else {
            m_ptoVta = new QLineEdit(QStringLiteral("0001"), this);
            m_ptoVta->setObjectName(QStringLiteral("EdtPtoVta"));
            m_ptoVta->setMaxLength(4);
            m_ptoVta->setFixedWidth(60);
            FiltrarTeclas(m_ptoVta, TCaracteresPermitidos::Digitos);
            fila->addWidget(m_ptoVta);
        }
        fila->addWidget(new QLabel(QStringLiteral("-"), this));
        fila->addWidget(new QLabel(QStringLiteral("Número :"), this));
        m_numero = new QLineEdit(numero, this);
        m_numero->setObjectName(QStringLiteral("EdtNumero"));
        m_numero->setMinimumWidth(120);
        FiltrarTeclas(m_numero, TCaracteresPermitidos::Digitos);
        fila->addWidget(m_numero);
        // Enter on the accept button accepts even while Enter moves between controls: a shortcut
        // of the button is served before the key reaches the application's key filter.
        for (const int tecla : { Qt::Key_Return, Qt::Key_Enter }) {
            auto* atajo
                = new QShortcut(QKeySequence(tecla), botonAceptar(), nullptr, nullptr, Qt::WidgetShortcut);
            connect(atajo, &QShortcut::activated, this, [this] { intentarAceptar(); });
        }
        BotonesAlFinal(this);
    }

    // Gives 0 when the point of sale is typed or no row is chosen. The combo's index is used as
    // the row of the query, so the two must keep the same order.
    int idPtoVta() const
    {
        const int f = m_lista ? m_lista->currentIndex() : -1;
        return f < 0 ? 0 : m_ptosVta->record(f).value(QStringLiteral("Id_PtoVta")).toInt();
    }
    // Gives an empty string when the list has no current row, which is what validar() tests for in
    // either mode.
    QString ptoVta() const
    {
        if (!m_lista)
            return m_ptoVta->text();
        const int f = m_lista->currentIndex();
        return f < 0 ? QString() : m_ptosVta->record(f).value(QStringLiteral("NroPtoVta")).toString();
    }
    QString numero() const { return m_numero->text(); }

protected:
    // The point of sale is checked first, so with both fields empty the user gets that message and
    // the focus goes there. Only emptiness is checked: a typed "1" is accepted and returned
    // without padding.
    bool validar() override
    {
        if (ptoVta().isEmpty()) {
            MsjError(QStringLiteral("Debe completar punto de venta."));
            if (m_lista)
                m_lista->setFocus();
            else
                m_ptoVta->setFocus();
            return false;
        }
        if (m_numero->text().isEmpty()) {
            MsjError(QStringLiteral("Debe completar número."));
            m_numero->setFocus();
            return false;
        }
        return true;
    }

private:
    bool m_modoLista;
    QSqlQueryModel* m_ptosVta;
    // Null when the point of sale is typed; m_ptoVta is null when it is chosen from the list.
    QComboBox* m_lista = nullptr;
    QLineEdit* m_ptoVta = nullptr;
    QLineEdit* m_numero;
};

} // namespace

int AbrirComprobantesSucursalYNumero(bool ModoLista, quint16& IdPtoVta, QString& PtoVta, QString& Numero)
{
    // Declared before the dialog runs and destroyed on return, so it covers the whole modal loop.
    GuardaEnterComoTab enterComoTab(true);
    auto* dlg = new TFrmComprobantesSucursalYNumero(ModoLista, IdPtoVta, Numero);
    CentrarEnVentanaPrincipal(dlg);
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r != mrOk)
            return;
        // In typed mode idPtoVta() would give 0, so the caller's value is left as it was.
        if (ModoLista)
            IdPtoVta = quint16(dlg->idPtoVta());
        PtoVta = dlg->ptoVta();
        Numero = dlg->numero();
    });
}
