/*
 * Edits the authorisation code, due date and last number of a numerator in a modal form. The
 * constructor fills the boxes from the record, validar holds the dialog open while a required text
 * is empty, and copiar writes back only after OK. On Cancel the caller's record is therefore
 * untouched.
 */
#include "DlgCAI.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "FiltroTeclas.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Limits both the typing and the text copied back to the record.
constexpr int kLargoCAI = 60;

class TFrmDlgCAI : public DialogoBase {
public:
    TFrmDlgCAI(const QString& caption, const TRCAINumerador& cai)
        : DialogoBase(PropietarioDialogo(), false, QStringLiteral("&Aceptar"))
    {
        setObjectName(QStringLiteral("FrmDlgCAI"));
        // The button row goes in first and the fields are then inserted at position 0, which puts
        // them above it.
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(caption.isEmpty() ? QStringLiteral("CAI Comprobante") : caption);
        auto* campos = new QFormLayout;
        m_cuerpo->insertLayout(0, campos);
        m_cai = new QLineEdit(cai.CAI, this);
        m_cai->setObjectName(QStringLiteral("EdtCAI"));
        m_cai->setMaxLength(kLargoCAI);
        m_cai->setMinimumWidth(300);
        FiltrarTeclas(m_cai, TCaracteresPermitidos::Digitos, true);
        campos->addRow(QStringLiteral("Nro.CAI"), m_cai);
        auto* ptoVta = new QLineEdit(cai.NroPtoVta, this);
        ptoVta->setObjectName(QStringLiteral("EdtNroPtoVta"));
        ptoVta->setReadOnly(true);
        ptoVta->setFocusPolicy(Qt::NoFocus);
        ptoVta->setMaximumWidth(80);
        campos->addRow(QStringLiteral("Pto.Vta.:"), ptoVta);
        m_vence = new QDateEdit(this);
        m_vence->setObjectName(QStringLiteral("DtPckVtoCAI"));
        m_vence->setCalendarPopup(true);
        m_vence->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // A date box cannot show "no date", so a record without a valid due date starts on today,
        // and accepting stores that date.
        m_vence->setDate(cai.CAIFechaVto.isValid() ? cai.CAIFechaVto : QDate::currentDate());
        campos->addRow(QStringLiteral("Vto. CAI:"), m_vence);
        m_hasta = new QLineEdit(QString::number(cai.CAICompHasta), this);
        m_hasta->setObjectName(QStringLiteral("EdtHasta"));
        // Nine digits give at most 999999999, which still fits the int that copiar converts to.
        m_hasta->setMaxLength(9);
        m_hasta->setMaximumWidth(120);
        FiltrarTeclas(m_hasta, TCaracteresPermitidos::Digitos);
        campos->addRow(QStringLiteral("Hasta Nro.:"), m_hasta);
        m_cai->setFocus();
        BotonesAlFinal(this);
    }

    // Call it once validar has passed: an empty last number would be read as 0.
    void copiar(TRCAINumerador& cai) const
    {
        cai.CAI = m_cai->text().left(kLargoCAI);
        cai.CAIFechaVto = m_vence->date();
        cai.CAICompHasta = m_hasta->text().toInt();
    }

protected:
    bool validar() override
    {
        if (m_cai->text().isEmpty()) {
            MsjError(QStringLiteral("Debe completar Número de CAI."));
            m_cai->setFocus();
            return false;
        }
        if (m_hasta->text().isEmpty()) {
            MsjError(QStringLiteral("Debe completar Número hasta."));
            m_cai->setFocus();
            return false;
        }
        return true;
    }

private:
    QLineEdit* m_cai;
    QDateEdit* m_vence;
    QLineEdit* m_hasta;
};

} // namespace

bool AbrirDlgCAI(const QString& Caption, TRCAINumerador& CAI)
{
    auto* dlg = new TFrmDlgCAI(Caption, CAI);
    CentrarEnVentanaPrincipal(dlg);
    // The callback reads the dialog's boxes, so the copy has to happen there and not after the
    // call returns.
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r == mrOk)
            dlg->copiar(CAI);
    }) == mrOk;
}
