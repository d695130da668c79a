/*
 * Lets the user pick a company, shows its balance up to a chosen date and, after a confirmation,
 * hands company, date, amount and concept to the routine that consolidates the account. One dialog
 * object serves the whole run: it is filled again for each company before it is executed, and its
 * values are read after it is accepted. Two nested loops steer this, the outer one over companies
 * and the inner one over attempts with the same company. The amount offered is recomputed from the
 * date, and the user may still edit it.
 */
#include "CtaCteBorrarDeEmpresa.h"

#include "CtaCteDatos.h"
#include "CtaCteEmpresa.h"
#include "DtMod.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The constructor builds the widgets without data. Company, currency, date and amounts arrive
// through preparar(), which has to run before exec(), and the getters below give the caller the
// result.
class TFrmCtaCteBorrarDeEmpresa : public QDialog {
public:
    TFrmCtaCteBorrarDeEmpresa()
    {
        setObjectName(QStringLiteral("FrmCtaCteBorrarDeEmpresa"));
        setWindowTitle(QStringLiteral("Eliminar Cuenta Corriente de Empresa"));
        auto* principal = new QVBoxLayout(this);
        auto* f = new QFormLayout;
        auto* empresa = new QHBoxLayout;
        m_codigo = new QLineEdit(this);
        m_nombre = new QLineEdit(this);
        m_codigo->setMaximumWidth(110);
        m_nombre->setMinimumWidth(280);
        for (QLineEdit* e : { m_codigo, m_nombre })
            e->setReadOnly(true);
        empresa->addWidget(m_codigo);
        empresa->addWidget(m_nombre, 1);
        auto* ver = new QPushButton(QStringLiteral("&Ver Cta.Cte. [F8]"), this);
        // Qt makes buttons in a dialog auto-default, so Enter in a field would press one of them.
        // Turning that off leaves Enter free to move between fields.
        ver->setAutoDefault(false);
        empresa->addWidget(ver);
        f->addRow(QStringLiteral("Empresa :"), empresa);
        m_rotTotal = new QLabel(QStringLiteral("Saldo Total Cta.Cte.:"), this);
        m_total = new QLineEdit(this);
        m_total->setObjectName(QStringLiteral("EdtSaldoTotal"));
        m_total->setReadOnly(true);
        m_total->setAlignment(Qt::AlignRight);
        m_total->setStyleSheet(QStringLiteral("background-color: #c8f0c8;"));
        f->addRow(m_rotTotal, m_total);
        m_fecha = new QDateTimeEdit(this);
        m_fecha->setObjectName(QStringLiteral("EdtFechaHasta"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        f->addRow(QStringLiteral("Fecha Cta.Cte. Hasta"), m_fecha);
        m_rotSaldo = new QLabel(this);
        m_saldo = new QDoubleSpinBox(this);
        m_saldo->setObjectName(QStringLiteral("EdtSaldo"));
        // The limits are symmetrical because a balance can have either sign.
        m_saldo->setRange(-999999999.99, 999999999.99);
        m_saldo->setGroupSeparatorShown(true);
        m_saldo->setButtonSymbols(QAbstractSpinBox::NoButtons);
        m_saldo->setAlignment(Qt::AlignRight);
        m_saldo->setMinimumWidth(160);
        f->addRow(m_rotSaldo, m_saldo);
        m_concepto = new QLineEdit(this);
        m_concepto->setObjectName(QStringLiteral("EdtConcepto"));
        m_concepto->setMaxLength(80);
        f->addRow(QStringLiteral("Concepto :"), m_concepto);
        principal->addLayout(f);
        auto* botones = new QHBoxLayout;
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        aceptar->setAutoDefault(false);
        cancelar->setAutoDefault(false);
        principal->addLayout(botones);
        m_estado = new QStatusBar(this);
        m_estado->setSizeGripEnabled(false);
        principal->addWidget(m_estado);

        // The button trims before testing, so a concept made of spaces is refused as if it were
        // empty, and the focus goes back to the field.
        connect(aceptar, &QPushButton::clicked, this, [this] {
            if (m_concepto->text().trimmed().isEmpty()) {
                MsjInfo(QStringLiteral("Debe completar el campo de Concepto."));
                m_concepto->setFocus();
                return;
            }
            accept();
        });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(ver, &QPushButton::clicked, this, [this] { verCtaCte(); });
        // Recomputing waits until the date has been edited completely, which avoids a balance
        // query for each half-typed date.
        connect(m_fecha, &QDateTimeEdit::editingFinished, this, [this] { refrescar(); });
    }

    // The screen for the company, amount, date and concept prepared afresh.
    void preparar(const TREmpresa& e)
    {
        m_e = e;
        const QChar d = GetDivisaDeEmpresa(e.IdEmpresa);
        // A company with no currency, null or blank, is handled as 'P', so the labels and the
        // prefix below have a currency to name.
        m_divisa = d.isNull() || d.isSpace() ? QChar(u'P') : d;
        m_codigo->setText(e.Codigo);
        m_nombre->setText(e.Nombre);
        const QDateTime ahora = GetFechaHoraServidor();
        // The server's clock is preferred, and the local one steps in when the server gives no
        // valid time.
        m_fecha->setDateTime(ahora.isValid() ? ahora : QDateTime::currentDateTime());
        m_concepto->setText(QStringLiteral("Saldo Consolidado"));
        m_rotTotal->setText(
            QStringLiteral("Saldo Total Cta.Cte. en ") + NombreDivisa(m_divisa) + QStringLiteral(" : "));
        // A setting of 0 or less falls back to two decimals, while a setting of 3 is used as it
        // is.
        const int decimales = GetDecimalesImporte() > 0 ? GetDecimalesImporte() : 2;
        SetDecimalesForm(this, decimales);
        m_saldo->setDecimals(decimales);
        m_saldo->setPrefix(NombreAbrDivisa(m_divisa) + u' ');
        m_estado->showMessage(QStringLiteral("Cantidad de Movimientos de Cta.Cte. : ")
            + QString::number(GetCantCCEmpre(e.IdEmpresa)));
        // Comes last because the spin box rounds a value to the decimals it has when the value is
        // set, and because the total needs m_divisa.
        refrescar();
    }

    QDateTime hasta() const { return m_fecha->dateTime(); }
    double importe() const { return m_saldo->value(); }
    QString concepto() const { return m_concepto->text(); }
    // The text of the spin box includes its prefix, so the confirmation question shows the
    // currency along with the amount.
    QString importeTexto() const { return m_saldo->text(); }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            accept();
            return;
        }
        if (evento->key() == Qt::Key_F8) {
            verCtaCte();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    // Takes just the date part of m_fecha for the label and the sum, so changing the hour alone
    // gives the same balance. The amount field is set again on each call, which replaces a figure
    // typed there before. The total does not depend on the date.
    void refrescar()
    {
        m_rotSaldo->setText(QStringLiteral("Saldo al ")
            + QLocale().toString(m_fecha->date(), QLocale::ShortFormat) + QStringLiteral(" : "));
        m_saldo->setValue(GetSumaCCEmpreHastaFecha(m_e.IdEmpresa, m_fecha->date()));
        m_total->setText(NombreAbrDivisa(m_divisa) + u' '
            + FormatFloat(GetFormatoImporte(), GetSaldoCtaCte(m_e.IdEmpresa)));
    }
    void verCtaCte()
    {
        // Does nothing until preparar() has brought in a company with an id.
        if (m_e.IdEmpresa != 0)
            AbrirCuentaCorrienteMuestra(m_e, false);
    }

    TREmpresa m_e;
    QChar m_divisa;
    QLineEdit* m_codigo;
    QLineEdit* m_nombre;
    QLabel* m_rotTotal;
    QLineEdit* m_total;
    QDateTimeEdit* m_fecha;
    QLabel* m_rotSaldo;
    QDoubleSpinBox* m_saldo;
    QLineEdit* m_concepto;
    QStatusBar* m_estado;
};

} // namespace

void AbrirCtaCteBorrarDeEmpresa()
{
    // Declared before the form, so it is destroyed after it and covers the pickers as well as the
    // dialog.
    GuardaEnterComoTab enterComoTab(true);
    TFrmCtaCteBorrarDeEmpresa form;
    TREmpresa e;
    for (;;) {
        if (AbrirEmpresasCodigo(QStringLiteral("Seleccione la Empresa con la Cta.Cte a eliminar"), e, true,
                SetOfClasesEmpresas { '*' })
            != mrOk)
            return;
        // A company without movements has nothing to consolidate, so the user is told and goes
        // back to the picker without seeing the dialog.
        if (EsCtaCteSinMovimientos(e.IdEmpresa)) {
            MsjInfo(QStringLiteral("La empresa ") + e.Nombre + QStringLiteral(" (") + e.Codigo
                + QStringLiteral(")\r") + QStringLiteral("no registra movimientos de Cta.Cte."));
            continue;
        }
        // Cancelling the dialog leaves this loop and returns to the picker. Answering no to the
        // question repeats it, and preparar() then puts date, amount and concept back to their
        // starting values. Answering yes consolidates and also returns to the picker.
        for (;;) {
            form.preparar(e);
            if (form.exec() != QDialog::Accepted)
                break;
            // Asked before the transaction: nothing is locked while the user reads it.
            if (!ConfirmaSiNo(QStringLiteral("Esta Operación Eliminará los Mov. de Cta.Cte. de la Empresa(")
                    + e.Codigo + QStringLiteral(")\rhasta la Fecha ")
                    + form.hasta().date().toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(" inclusive.\rGenerando un Saldo Consolidado a dicha Fecha de ")
                    + form.importeTexto()
                    + QStringLiteral("\r\rRecuerde, esta operación es IRREVERSIBLE. Continua?")))
                continue;
            ConsolidaCtaCteEmpresa(e, form.hasta(), form.importe(), form.concepto());
            break;
        }
    }
}
