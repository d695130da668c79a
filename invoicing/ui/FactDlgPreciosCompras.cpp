#include "FactDlgPreciosCompras.h"

#include "DlgComun.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

class TfrmFactDlgPreciosCompras : public DialogoBase {
public:
    TfrmFactDlgPreciosCompras()
        : DialogoBase(PropietarioDialogo(), false)
    {
        setWindowTitle(QStringLiteral("Actualizar Precios"));
        cxChkBxUpLstCompra = nuevaCasilla("cxChkBxUpLstCompra", QStringLiteral("Actualizar Precios de Compra"));
        cxChkBxUpLstPondCompra
            = nuevaCasilla("cxChkBxUpLstPondCompra", QStringLiteral("Actualizar ponderando precios de Compra"));
        cxChkBxUpPreciosVenta
            = nuevaCasilla("cxChkBxUpPreciosVenta", QStringLiteral("Actualizar precios de ventas por su recargo"));
        m_cuerpo->addLayout(m_filaBotones);
        cxChkBxUpLstCompra->setChecked(true);
        // The two other updates start from the new purchase price, so they bring it along.
        for (QCheckBox* c : { cxChkBxUpLstPondCompra, cxChkBxUpPreciosVenta })
            connect(c, &QCheckBox::toggled, this, [this](bool marcada) {
                if (marcada)
                    cxChkBxUpLstCompra->setChecked(true);
            });
        setMinimumWidth(360);
    }

    QCheckBox* cxChkBxUpLstCompra;
    QCheckBox* cxChkBxUpLstPondCompra;
    QCheckBox* cxChkBxUpPreciosVenta;

private:
    QCheckBox* nuevaCasilla(const char* nombre, const QString& texto)
    {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QLatin1String(nombre));
        m_cuerpo->addWidget(c);
        return c;
    }
};

} // namespace

int AbrirFactDlgPreciosCompras(bool& upCompra, bool& upCompraPonderando, bool& upPreciosVenta)
{
    upCompra = upCompraPonderando = upPreciosVenta = false;
    auto* f = new TfrmFactDlgPreciosCompras;
    f->cxChkBxUpLstCompra->setFocus();
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado != mrOk)
            return;
        upCompra = f->cxChkBxUpLstCompra->isChecked();
        upCompraPonderando = f->cxChkBxUpLstPondCompra->isChecked();
        upPreciosVenta = f->cxChkBxUpPreciosVenta->isChecked();
    });
}
