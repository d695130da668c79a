/*
 * Asks for a document number in two parts, branch and number, and hands both back as text. The
 * constructor prepares the starting values, validar insists on a number, and the opening function
 * copies the two texts to the caller only on OK, so Cancel leaves the caller's strings as they
 * were.
 */
#include "DlgNroCompLegal.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "FiltroTeclas.h"
#include "qmkAppMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

class TFrmDlgNroCompLegal : public DialogoBase {
public:
    TFrmDlgNroCompLegal(
        const QString& titulo, bool sucursalEditable, const QString& sucursal, const QString& numero)
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmDlgNroCompLegal"));
        // Added before the boxes, which are then inserted at position 0 and so end up above the
        // buttons.
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Número Comprobante") : titulo);
        auto* fila = new QHBoxLayout;
        m_cuerpo->insertLayout(0, fila);
        // Branch "12" is shown as "0012". rightJustified does not shorten a longer text; the
        // maximum length set below cuts it to 4 characters.
        m_sucursal = new QLineEdit(
            sucursal.isEmpty() ? QStringLiteral("0001") : sucursal.rightJustified(4, u'0'), this);
        m_sucursal->setObjectName(QStringLiteral("EdtSucursal"));
        m_sucursal->setMaxLength(4);
        m_sucursal->setFixedWidth(60);
        m_sucursal->setEnabled(sucursalEditable);
        FiltrarTeclas(m_sucursal, TCaracteresPermitidos::CodigoLegal, true);
        m_numero = new QLineEdit(numero, this);
        m_numero->setObjectName(QStringLiteral("EdtNumero"));
        m_numero->setMaxLength(20);
        m_numero->setMinimumWidth(160);
        FiltrarTeclas(m_numero, TCaracteresPermitidos::CodigoLegal, true);
        fila->addWidget(m_sucursal);
        fila->addWidget(new QLabel(QStringLiteral("-"), this));
        fila->addWidget(m_numero);
        BotonesAlFinal(this);
    }

    QString sucursal() const { return m_sucursal->text(); }
    QString numero() const { return m_numero->text(); }

protected:
    // Returning false keeps the dialog from being accepted and puts the user back in the empty
    // box.
    bool validar() override
    {
        if (m_numero->text().isEmpty()) {
            MsjInfo(QStringLiteral("Debe completar Número de comprobante."));
            m_numero->setFocus();
            return false;
        }
        return true;
    }

private:
    QLineEdit* m_sucursal;
    QLineEdit* m_numero;
};

} // namespace

bool AbrirDlgNroCompLegal(const QString& Titulo, bool SucursalEditable, QString& Sucursal, QString& Numero)
{
    GuardaEnterComoTab enterComoTab(true);
    auto* dlg = new TFrmDlgNroCompLegal(Titulo, SucursalEditable, Sucursal, Numero);
    CentrarEnVentanaPrincipal(dlg);
    // Both strings are written together or not at all.
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r != mrOk)
            return;
        Sucursal = dlg->sucursal();
        Numero = dlg->numero();
    }) == mrOk;
}
