/*
 * Asks for currency, amount and date in a modal dialog and records the opening after it has
 * closed. The button and F2 both go through aceptar(), which closes the dialog only with an amount
 * other than zero and a date that ChkPeriodoActivo() accepts. The values reach AbrirCajaInicio()
 * through a callback, and the success message appears only if the recording worked.
 */
#include "CajaInicio.h"

#include "CajaComun.h"
#include "CajaOperaciones.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesPeriodoActivo.h"
#include "DtModDivisas.h"
#include "EditImporte.h"
#include "Registros.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmCajaInicio final : public QDialog {
public:
    TFrmCajaInicio()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmCajaInicio"));
        setWindowTitle(QStringLiteral("Inicio de Caja"));
        auto* cuerpo = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        cuerpo->addLayout(form);
        m_divisa = new QComboBox(this);
        m_divisa->setObjectName(QStringLiteral("cxLkpCboDivisa"));
        LlenarComboDivisas(m_divisa);
        form->addRow(QStringLiteral("Divisa"), m_divisa);
        m_importe = NuevoEditImporte(this, QStringLiteral("JvCalcEdtImporte"));
        form->addRow(QStringLiteral("Importe"), m_importe);
        m_fecha = new QDateEdit(GetFechaHoraServidor().date(), this);
        m_fecha->setObjectName(QStringLiteral("cxDateEdtFecha"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        form->addRow(QStringLiteral("Fecha"), m_fecha);
        auto* botones = new QHBoxLayout;
        m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        m_aceptar->setObjectName(QStringLiteral("cxBtnAceptar"));
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        cancelar->setObjectName(QStringLiteral("cxBtnCancelar"));
        // Without this, Enter in a field could press a button and close the dialog before the data
        // is complete.
        for (QPushButton* b : { m_aceptar, cancelar })
            b->setAutoDefault(false);
        botones->addStretch();
        botones->addWidget(m_aceptar);
        botones->addWidget(cancelar);
        cuerpo->addLayout(botones);
        m_aceptar->setEnabled(false);
        // The button follows the amount: 150 enables it, going back to 0 disables it again.
        connect(m_importe, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_aceptar->setEnabled(v != 0); });
        // Once the amount is finished the focus goes to the button, so that Space confirms. With a
        // zero amount the focus is left alone.
        connect(m_importe, &QDoubleSpinBox::editingFinished, this, [this] {
            if (m_aceptar->isEnabled())
                m_aceptar->setFocus();
        });
        connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    }

    QDate fecha() const { return m_fecha->date(); }
    double importe() const { return m_importe->value(); }
    QChar divisa() const { return DivisaElegida(m_divisa); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            aceptar();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void aceptar()
    {
        // F2 arrives here without passing through the button, so its enabled state is tested
        // again. A refused date leaves the dialog open for another one.
        if (m_aceptar->isEnabled() && ChkPeriodoActivo(m_fecha->date()))
            accept();
    }

    QComboBox* m_divisa;
    QDoubleSpinBox* m_importe;
    QDateEdit* m_fecha;
    QPushButton* m_aceptar;
};

} // namespace

bool AbrirCajaInicio()
{
    auto* f = new TFrmCajaInicio;
    CentrarEnVentanaPrincipal(f);
    QDate fecha;
    double importe = 0;
    QChar divisa;
    // The fields are copied inside the callback; f is not used after this call.
    if (EjecutarYLiberar(f, [&](int) {
            fecha = f->fecha();
            importe = f->importe();
            divisa = f->divisa();
        })
        != mrOk)
        return false;
    TRComprobante doc;
    // The exchange rate is looked up for the chosen currency at this point; the user neither sees
    // nor types it.
    if (!RegistrarInicioCaja(fecha, importe, divisa, CotizacionDivisa(divisa), doc))
        return false;
    AvisarOperacionRegistrada(doc);
    return true;
}
