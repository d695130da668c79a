/*
 * Runs a modal dialog that asks for an amount for one company and hands it back with a modal
 * result. The amount edit drives the dialog: whenever its value changes, importeCambiado() decides
 * whether Aceptar is available. The value can be typed or filled in by impagos() from the balance
 * of chosen documents. Buttons and function keys lead to the same actions.
 * AbrirEmpresaImporteAImputar() creates the dialog, runs it, reads the amount while the dialog
 * still exists and then deletes it.
 */
#include "EmpresaImporteAImputar.h"

#include "ComprobantesMuestra.h"
#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtModComprobantesConsultas.h"
#include "DtModDivisas.h"
#include "EditImporte.h"
#include "GanchosOperaciones.h"
#include "qmkAppMessage.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmEmpresaImporteAImputar final : public QDialog {
public:
    TFrmEmpresaImporteAImputar(const TREmpresa& e, double importe)
        : QDialog(PropietarioDialogo())
        , m_enterComoTab(true)
        , REmp(e)
    {
        setObjectName(QStringLiteral("FrmEmpresaImporteAImputar"));
        setWindowTitle(QStringLiteral("Importe a Imputar"));
        auto* cuerpo = new QVBoxLayout(this);
        auto* panel = new QGridLayout;
        cuerpo->addLayout(panel);
        m_cod = new QLineEdit(e.Codigo, this);
        m_cod->setObjectName(QStringLiteral("EditCod"));
        m_nom = new QLineEdit(e.Nombre, this);
        m_nom->setObjectName(QStringLiteral("EditNom"));
        // Without a focus policy these two fields are skipped by Tab and by the focusNextChild()
        // call in keyPressEvent.
        for (QLineEdit* l : { m_cod, m_nom }) {
            l->setReadOnly(true);
            l->setFocusPolicy(Qt::NoFocus);
        }
        m_cod->setMaximumWidth(110);
        m_nom->setMinimumWidth(300);
        panel->addWidget(new QLabel(QStringLiteral("Empresa :"), this), 0, 0);
        panel->addWidget(m_cod, 0, 1);
        panel->addWidget(m_nom, 0, 2, 1, 2);

        m_saldo = new QLabel(this);
        m_saldo->setObjectName(QStringLiteral("LblSaldoCtaCte"));
        m_tipoSaldo = new QLabel(this);
        m_tipoSaldo->setObjectName(QStringLiteral("LblTipoSaldo"));
        panel->addWidget(new QLabel(QStringLiteral("Saldo Cta.Cte :"), this), 1, 0);
        panel->addWidget(m_saldo, 1, 1, 1, 2);
        panel->addWidget(m_tipoSaldo, 1, 3);

        m_lblImporte = new QLabel(this);
        m_lblImporte->setObjectName(QStringLiteral("LblImpAImputar"));
        m_importe = NuevoEditImporte(this, QStringLiteral("JvCalcEdtImporte"));
        // Narrows the range given by NuevoEditImporte, which admits negatives. With 0 as the
        // minimum, a negative value set from code becomes 0.
        m_importe->setRange(0, 999999999999.99);
        panel->addWidget(m_lblImporte, 2, 0, 1, 2);
        panel->addWidget(m_importe, 2, 2);

        auto* botones = new QHBoxLayout;
        cuerpo->addLayout(botones);
        m_volver = NuevoBoton(this, QStringLiteral("&Volver"), "JvXPBtnVolver");
        m_impagos = NuevoBoton(this, QStringLiteral("C.Impagos [F4]"), "JvXPBtnImpagos");
        m_ctaCte = NuevoBoton(this, QStringLiteral("C&ta.Cte [F8]"), "JvXPBtnCtaCte");
        m_aceptar = NuevoBoton(this, QStringLiteral("&Aceptar [F2]"), "JvXPBtnAceptar");
        m_cancelar = NuevoBoton(this, QStringLiteral("&Cancelar"), "JvXPBtnCancelar");
        botones->addWidget(m_volver);
        botones->addWidget(m_impagos);
        botones->addWidget(m_ctaCte);
        botones->addStretch();
        botones->addWidget(m_aceptar);
        botones->addWidget(m_cancelar);
        // The companies' current-account view is not built yet: the button waits for it.
        m_ctaCte->setEnabled(bool(GanchosOperaciones::AbrirCuentaCorrienteMuestra));
        // A third way out, apart from accept and reject: done() closes with mrAbort, which
        // AbrirEmpresaImporteAImputar passes on unchanged.
        connect(m_volver, &QPushButton::clicked, this, [this] { done(mrAbort); });
        connect(m_impagos, &QPushButton::clicked, this, [this] { impagos(); });
        connect(m_ctaCte, &QPushButton::clicked, this, [this] {
            if (GanchosOperaciones::AbrirCuentaCorrienteMuestra)
                GanchosOperaciones::AbrirCuentaCorrienteMuestra(REmp, false);
        });
        connect(m_aceptar, &QPushButton::clicked, this, [this] {
            if (m_aceptar->isEnabled())
                accept();
        });
        connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_importe, &QDoubleSpinBox::valueChanged, this, [this] { importeCambiado(); });
        connect(m_importe, &QDoubleSpinBox::editingFinished, this, [this] {
            if (m_aceptar->isEnabled())
                m_aceptar->setFocus();
        });

        m_importe->setValue(importe);
        m_tipoSaldo->clear();
        mostrarSaldo(e);
        m_lblImporte->setText(
            QStringLiteral("Importe a Imputar en ") + NombreDivisa(DivisaSucursal()) + QStringLiteral(" :"));
        // Needed although valueChanged is already connected: an initial amount of 0 equals the
        // spin box's starting value, so no signal comes and Aceptar would stay enabled.
        importeCambiado();
        AplicarSkinEntidad(this);
        m_importe->setFocus();
    }

    double importe() const { return m_importe->value(); }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        // Only plain keys are shortcuts. Alt+F4, for instance, falls through to QDialog instead of
        // opening the unpaid documents.
        if (evento->modifiers() == Qt::NoModifier) {
            switch (evento->key()) {
            case Qt::Key_F2:
                // accept() does not look at the button, so the test is made here; F4 and F8 use
                // click(), which does nothing on a disabled button.
                if (m_aceptar->isEnabled())
                    accept();
                return;
            case Qt::Key_F4:
                m_impagos->click();
                return;
            case Qt::Key_F8:
                m_ctaCte->click();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The buttons have no auto-default (see NuevoBoton), so Enter on a focused one is
                // turned into a click here. On other controls it moves the focus on.
                if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
                    b->click();
                else
                    focusNextChild();
                return;
            default:
                break;
            }
        }
        QDialog::keyPressEvent(evento);
    }

private:
    void mostrarSaldo(const TREmpresa& e)
    {
        // The word and the colour carry the sign, so the number is shown as an absolute value:
        // -1500.5 is formatted as 1500.5 followed by "Acreedor" in green. A zero balance gets
        // neither word nor colour.
        const double saldo = e.SaldoCtaCteTMP;
        QString palabra;
        QString color;
        if (saldo > 0) {
            palabra = QStringLiteral("Deudor");
            color = QStringLiteral("red");
        } else if (saldo < 0) {
            palabra = QStringLiteral("Acreedor");
            color = QStringLiteral("green");
        }
        m_saldo->setText(FormatFloat(NombreAbrDivisa(e.Divisa) + QStringLiteral(" 0.00"), AbsolutoDe(saldo))
            + u' ' + palabra);
        m_saldo->setStyleSheet(
            color.isEmpty() ? QString() : QStringLiteral("QLabel { color: %1; }").arg(color));
    }

    void importeCambiado() { m_aceptar->setEnabled(m_importe->value() > 0); }

    // Fills the amount from unpaid documents. The ids string gathers the company's documents, goes
    // through the selection dialog and is then used for the balance. Without permission, or when
    // the selection ends in anything but mrOk, the amount stays as it was.
    void impagos()
    {
        if (!TienePermiso(6, true))
            return;
        QString ids;
        GetIdsComprobantes(REmp.IdEmpresa, {}, SetOfEstadoComprobante { 2 }, QDate(), QDate(), ids);
        if (SeleccionaComprobantesXIds(QStringLiteral("Comprobantes Impagos de ") + REmp.Nombre, ids) != mrOk)
            return;
        // Setting the value also refreshes Aceptar through valueChanged. A negative balance, say
        // -50, is clamped to 0 and leaves the button disabled.
        m_importe->setValue(RedondearStr(2, GetSaldoComprobantes(ids)));
    }

    GuardaEnterComoTab m_enterComoTab;
    // The dialog's own copy of the company, used by the button handlers after the constructor has
    // ended.
    TREmpresa REmp;
    QLineEdit* m_cod;
    QLineEdit* m_nom;
    QLabel* m_saldo;
    QLabel* m_tipoSaldo;
    QLabel* m_lblImporte;
    QDoubleSpinBox* m_importe;
    QPushButton* m_volver;
    QPushButton* m_impagos;
    QPushButton* m_ctaCte;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
};

} // namespace

int AbrirEmpresaImporteAImputar(TREmpresa& e, double& importe)
{
    auto* dlg = new TFrmEmpresaImporteAImputar(e, importe);
    CentrarEnVentanaPrincipal(dlg);
    // The pointer turns null if the dialog is destroyed while exec() runs. In that case the result
    // is a cancel, importe keeps the caller's value and nothing is deleted twice.
    QPointer<QDialog> d = dlg;
    const int r = dlg->exec();
    if (!d)
        return mrCancel;
    importe = dlg->importe();
    delete dlg;
    // Qt's codes are translated to the mr ones; any result other than accepted or mrAbort, such as
    // closing the window, counts as cancelled.
    return r == QDialog::Accepted ? mrOk : (r == mrAbort ? mrAbort : mrCancel);
}
